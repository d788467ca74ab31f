#pragma once

namespace ZarvicImage {

class QVCStampGCntr {
public:
    virtual ~QVCStampGCntr() = default;
};

} // namespace ZarvicImage
