#pragma once

namespace ZarvicImage {

class QVCWndGCntr {
public:
    virtual ~QVCWndGCntr() = default;
};

} // namespace ZarvicImage
