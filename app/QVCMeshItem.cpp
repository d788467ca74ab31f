#include "app/QVCMeshItem.h"

#include "utils/Clear_Ptr_Vector.h"

namespace ZarvicImage {

QVCMeshItem::QVCMeshItem() : mp_MeshParam(std::make_unique<QVCMeshParam>()) {}

QVCMeshItem::~QVCMeshItem() { QVUtils::Clear_Ptr_Vector(m_WindowGridCntrs); }

} // namespace ZarvicImage
