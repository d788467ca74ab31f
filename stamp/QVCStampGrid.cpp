/*
 * Frees the decal-grid copies a tile owns and drops its unowned window pointer, both on Clear and
 * on destruction.
 */
#include "stamp/QVCStampGrid.h"

#include "stamp/QVCDecalGrid.h"
#include "utils/Clear_Ptr_Vector.h"

namespace ZarvicImage {

QVCStampGrid::~QVCStampGrid() { Clear_Local(); }

void QVCStampGrid::Clear()
{
    QVCGrid::Clear();
    Clear_Local();
}

void QVCStampGrid::Clear_Local()
{
    QVUtils::Clear_Ptr_Vector(m_DecalGrids);
    m_WindowGrid = nullptr;
}

} // namespace ZarvicImage
