#include "decal/QVCDecalCntr.h"

#include "utils/Clear_Ptr_Vector.h"

namespace ZarvicImage {

QVCDecalCntr::~QVCDecalCntr() { Clear(); }

void QVCDecalCntr::Clear() { QVUtils::Clear_Ptr_Vector(m_Decals); }

} // namespace ZarvicImage
