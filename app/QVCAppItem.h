#pragma once

#include "param/QVCAppParam.h"
#include "param/QVCAppProp.h"
#include "app/QVCMeshItem.h"
#include "stamp/QVCStampGCntr.h"

#include <memory>
#include <vector>

namespace ZarvicImage {

// What the application holds for one loaded model: its mesh items, the splat textures, the
// stamp grids of the last run and the application parameters and properties.
class QVCAppItem {
public:
    QVCAppItem();
    QVCAppItem(const QVCAppItem&) = delete;
    QVCAppItem& operator=(const QVCAppItem&) = delete;
    virtual ~QVCAppItem();

    QVCMeshItem* CurMeshItem() const { return mp_CurMeshItem.get(); }
    void set_CurMeshItem(QVCMeshItem* item) { mp_CurMeshItem.reset(item); }

    // Owned pointers, emptied with Clear_Ptr_Vector.
    std::vector<QVCStampGCntr*>& StampGridCntrs() { return m_StampGridCntrs; }
    // OpenGL names of the splat textures.
    std::vector<unsigned int>& TextureIDs() { return m_TextureIDs; }

    QVCAppParam& AppParam() { return *mp_AppParam; }
    QVCAppProp& AppProp() { return *mp_AppProp; }

private:
    std::unique_ptr<QVCMeshItem> mp_CurMeshItem;
    std::vector<QVCStampGCntr*> m_StampGridCntrs;
    std::vector<unsigned int> m_TextureIDs;
    std::unique_ptr<QVCAppParam> mp_AppParam;
    std::unique_ptr<QVCAppProp> mp_AppProp;
};

} // namespace ZarvicImage
