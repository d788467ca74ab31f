#pragma once

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "param/QVCAnimeProp.h"
#include "param/QVCMeshParam.h"
#include "param/QVCMeshProp.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCWndGCntr.h"

#include <memory>
#include <vector>

namespace QVMesh {
class QVCRender;
}

namespace ZarvicImage {

// One loaded mesh with the results of the stages that ran on it. The item owns everything it
// points to; a setter deletes what it replaces (unless given the same object again), so each
// run replaces the previous run's results.
class QVCMeshItem {
public:
    explicit QVCMeshItem(QVCAppMesh* mesh = nullptr);
    QVCMeshItem(const QVCMeshItem&) = delete;
    QVCMeshItem& operator=(const QVCMeshItem&) = delete;
    virtual ~QVCMeshItem();

    QVCAppMesh* Mesh() const { return mp_Mesh.get(); }
    void set_Mesh(QVCAppMesh* mesh);
    QVCSampleMask* SampleMask() const { return mp_SampleMask.get(); }
    void set_SampleMask(QVCSampleMask* mask);
    QVCDecalCntr* DecalCntr() const { return mp_DecalCntr.get(); }
    void set_DecalCntr(QVCDecalCntr* decals);
    QVCDecalGCntr* DecalGridCntr() const { return mp_DecalGCntr.get(); }
    void set_DecalGridCntr(QVCDecalGCntr* grids);
    QVCDecalGCntr* DecalGridCntr2() const { return mp_DecalGCntr2.get(); }
    void set_DecalGridCntr2(QVCDecalGCntr* grids);
    // Owned pointers, emptied with Clear_Ptr_Vector.
    std::vector<QVCWndGCntr*>& WindowGridCntrs() { return m_WndGCntrs; }

    QVCMeshParam& MeshParam() { return *mp_MeshParam; }
    QVCMeshProp& MeshProp() { return *mp_MeshProp; }
    QVCAnimeProp& AnimeProp() { return *mp_AnimeProp; }

    // Mesh properties into the mesh's render settings. The render method is rebuilt from the
    // mode's plain renderer every time; decorators it needs are owned by the item.
    void Update_Mesh();
    // Counts and render settings of the mesh into the mesh properties.
    void Update_MeshProp();
    void Update_VtxColor();
    void Update_AnimeProp();

private:
    QVMesh::QVCRender* Build_Render_Method();
    void Update_Primitives();

    std::unique_ptr<QVCAppMesh> mp_Mesh;
    std::unique_ptr<QVCSampleMask> mp_SampleMask;
    std::unique_ptr<QVCDecalCntr> mp_DecalCntr;
    std::unique_ptr<QVCDecalGCntr> mp_DecalGCntr;
    std::unique_ptr<QVCDecalGCntr> mp_DecalGCntr2;
    std::vector<QVCWndGCntr*> m_WndGCntrs;
    std::unique_ptr<QVCMeshParam> mp_MeshParam;
    std::unique_ptr<QVCMeshProp> mp_MeshProp;
    std::unique_ptr<QVCAnimeProp> mp_AnimeProp;
    std::vector<std::unique_ptr<QVMesh::QVCRender>> m_Decorators; // the current render chain
};

} // namespace ZarvicImage
