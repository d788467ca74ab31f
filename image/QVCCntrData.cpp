/*
 * Frees the owned contours and dash lists, deleting the dashes before the outer list forgets their
 * pointers.
 */
#include "image/QVCCntrData.h"

#include "utils/Clear_Ptr_Vector.h"

namespace ZarvicImage {

void QVCCntrData::Clear()
{
    QVUtils::Clear_Ptr_Vector(m_Contours);
    Clear_Segments();
}

void QVCCntrData::Clear_Segments()
{
    for (std::vector<QVCIdxSeg*>& dashes : m_Segments)
        QVUtils::Clear_Ptr_Vector(dashes);
    m_Segments.clear();
}

} // namespace ZarvicImage
