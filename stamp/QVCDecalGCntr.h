#pragma once

namespace ZarvicImage {

class QVCDecalGCntr {
public:
    virtual ~QVCDecalGCntr() = default;
};

} // namespace ZarvicImage
