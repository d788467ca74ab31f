#pragma once

#include "param/QVCMeshParam.h"
#include "decal/QVCDecalCntr.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCWndGCntr.h"

#include <memory>
#include <vector>

namespace ZarvicImage {

class QVCAppMesh;

// One loaded mesh with the results of the stages that ran on it. Setters delete what they
// replace, so each run replaces the previous run's results.
class QVCMeshItem {
public:
    QVCMeshItem();
    QVCMeshItem(const QVCMeshItem&) = delete;
    QVCMeshItem& operator=(const QVCMeshItem&) = delete;
    virtual ~QVCMeshItem();

    // Not owned yet: the caller keeps the mesh alive while the item uses it.
    QVCAppMesh* AppMesh() const { return m_AppMesh; }
    void set_AppMesh(QVCAppMesh* mesh) { m_AppMesh = mesh; }

    QVCSampleMask* SampleMask() const { return mp_SampleMask.get(); }
    void set_SampleMask(QVCSampleMask* mask) { mp_SampleMask.reset(mask); }
    QVCDecalCntr* DecalCntr() const { return mp_DecalCntr.get(); }
    void set_DecalCntr(QVCDecalCntr* decals) { mp_DecalCntr.reset(decals); }
    QVCDecalGCntr* DecalGridCntr() const { return mp_DecalGridCntr.get(); }
    void set_DecalGridCntr(QVCDecalGCntr* grids) { mp_DecalGridCntr.reset(grids); }
    QVCDecalGCntr* DecalGridCntr2() const { return mp_DecalGridCntr2.get(); }
    void set_DecalGridCntr2(QVCDecalGCntr* grids) { mp_DecalGridCntr2.reset(grids); }
    // Owned pointers, emptied with Clear_Ptr_Vector.
    std::vector<QVCWndGCntr*>& WindowGridCntrs() { return m_WindowGridCntrs; }

    QVCMeshParam& MeshParam() { return *mp_MeshParam; }

private:
    QVCAppMesh* m_AppMesh = nullptr;
    std::unique_ptr<QVCSampleMask> mp_SampleMask;
    std::unique_ptr<QVCDecalCntr> mp_DecalCntr;
    std::unique_ptr<QVCDecalGCntr> mp_DecalGridCntr;
    std::unique_ptr<QVCDecalGCntr> mp_DecalGridCntr2;
    std::vector<QVCWndGCntr*> m_WindowGridCntrs;
    std::unique_ptr<QVCMeshParam> mp_MeshParam;
};

} // namespace ZarvicImage
