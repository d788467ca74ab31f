#include "app/QVCAppItem.h"

#include "utils/Clear_Ptr_Vector.h"

namespace ZarvicImage {

QVCAppItem::QVCAppItem()
    : mp_AppParam(std::make_unique<QVCAppParam>()), mp_AppProp(std::make_unique<QVCAppProp>())
{
}

QVCAppItem::~QVCAppItem() { QVUtils::Clear_Ptr_Vector(m_StampGridCntrs); }

} // namespace ZarvicImage
