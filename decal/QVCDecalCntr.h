#pragma once

#include "decal/QVCDecal.h"

#include <vector>

namespace ZarvicImage {

// Owns the decals of one mesh item, in the order the sampler appended them.
class QVCDecalCntr {
public:
    QVCDecalCntr() = default;
    QVCDecalCntr(const QVCDecalCntr&) = delete;
    QVCDecalCntr& operator=(const QVCDecalCntr&) = delete;
    virtual ~QVCDecalCntr();

    virtual void Clear();

    std::vector<QVCDecal*>& Decals() { return m_Decals; }

private:
    std::vector<QVCDecal*> m_Decals; // owned
};

} // namespace ZarvicImage
