#pragma once

#include "app/QVCMeshItem.h"
#include "param/QVCAppParam.h"
#include "param/QVCAppProp.h"
#include "stamp/QVCStampGCntr.h"

#include <memory>
#include <vector>

namespace XBImage {
class XBTexture;
}

namespace ZarvicImage {

// What the application holds for one loaded model: its mesh items, the OpenGL textures of the
// splat pictures, the stamp grids of the last run and the application-wide parameters.
// Textures are deleted on release, so release it with its OpenGL context current.
class QVCAppItem {
public:
    QVCAppItem();
    QVCAppItem(const QVCAppItem&) = delete;
    QVCAppItem& operator=(const QVCAppItem&) = delete;
    virtual ~QVCAppItem();

    // Owned mesh items, in the order they were read.
    std::vector<QVCMeshItem*>& Subjects() { return m_Subjects; }
    // One of Subjects (not owned separately): the item the pipeline works on.
    QVCMeshItem* CurMeshItem() const { return m_CurMeshItem; }
    void set_CurMeshItem(QVCMeshItem* item) { m_CurMeshItem = item; }
    QVCMeshItem* get_SubjectAt(int index) const;

    std::vector<unsigned int>& TextureIDs() { return m_TextureIDs; }
    // Owned pointers, emptied with Clear_Ptr_Vector.
    std::vector<QVCStampGCntr*>& StampGridCntrs() { return m_StampGCntrs; }

    QVCAppParam& AppParam() { return *mp_AppParam; }
    QVCAppProp& AppProp() { return *mp_AppProp; }
    bool& First_Frame() { return m_FirstFrame; }
    bool& Record() { return m_Record; }

    // Makes textures for the pictures that have none in this item yet.
    void Bind_Textures(const std::vector<std::unique_ptr<XBImage::XBTexture>>& pictures);
    void Release_Subjects();
    void Release_Textures();

private:
    std::vector<QVCMeshItem*> m_Subjects;
    QVCMeshItem* m_CurMeshItem = nullptr;
    std::vector<unsigned int> m_TextureIDs;
    std::vector<QVCStampGCntr*> m_StampGCntrs;
    std::unique_ptr<QVCAppParam> mp_AppParam;
    std::unique_ptr<QVCAppProp> mp_AppProp;
    bool m_FirstFrame = true;
    bool m_Record = false;
};

} // namespace ZarvicImage
