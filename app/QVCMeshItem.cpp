/*
 * Keeps one mesh, its stage results and its display settings together, and moves settings both
 * ways between the property objects and the mesh's render info. Update_Mesh pushes the properties
 * out, rebuilds the render chain, then applies the vertex colours and the selection mode.
 * Update_MeshProp and Update_AnimeProp go the other way and read from the mesh. The public update
 * functions do nothing while no mesh is held.
 */
#include "app/QVCMeshItem.h"

#include "mesh/QVCAABBDecorator.h"
#include "mesh/QVCEdgeOperation.h"
#include "mesh/QVCEdgeRender.h"
#include "mesh/QVCFaceOperation.h"
#include "mesh/QVCFaceRender.h"
#include "mesh/QVCPointDecorator.h"
#include "mesh/QVCPointRender.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCSolidRender.h"
#include "mesh/QVCVertexOperation.h"
#include "mesh/QVCVertexRender.h"
#include "mesh/QVCWireDecorator.h"
#include "mesh/QVCWireRender.h"
#include "utils/Clear_Ptr_Vector.h"

namespace ZarvicImage {

namespace {

// Replaces an owned object; handing back the object already held keeps it.
template <class T>
void Replace(std::unique_ptr<T>& owner, T* object)
{
    // Calling reset with the pointer already held would delete the object and keep its dangling
    // address, so that case is skipped. A null object frees the current one and leaves the owner
    // empty.
    if (owner.get() != object)
        owner.reset(object);
}

// The render info stores red, green, blue, alpha, while the colour constructor takes alpha first.
// The bytes 10, 20, 30, 255 become QVCColor(255, 10, 20, 30).
QVCColor From_Bytes(const unsigned char* rgba)
{
    return QVCColor(rgba[3], rgba[0], rgba[1], rgba[2]);
}

} // namespace

// Takes ownership of the mesh, which may be null. The parameter and property objects are created
// here and are not replaced later, so their getters can return references without a check.
QVCMeshItem::QVCMeshItem(QVCAppMesh* mesh)
    : mp_Mesh(mesh),
      mp_MeshParam(std::make_unique<QVCMeshParam>()),
      mp_MeshProp(std::make_unique<QVCMeshProp>()),
      mp_AnimeProp(std::make_unique<QVCAnimeProp>())
{
}

QVCMeshItem::~QVCMeshItem()
{
    // Release order: the mesh, then the stage results, then parameters and properties.
    mp_Mesh.reset();
    // The decorators outlive the mesh because the mesh may hold a raw pointer to the outermost
    // one.
    m_Decorators.clear();
    mp_SampleMask.reset();
    mp_DecalCntr.reset();
    mp_DecalGCntr.reset();
    mp_DecalGCntr2.reset();
    // The vector holds raw pointers, so its own destructor would free none of the grids.
    QVUtils::Clear_Ptr_Vector(m_WndGCntrs);
}

void QVCMeshItem::set_Mesh(QVCAppMesh* mesh) { Replace(mp_Mesh, mesh); }
void QVCMeshItem::set_SampleMask(QVCSampleMask* mask) { Replace(mp_SampleMask, mask); }
void QVCMeshItem::set_DecalCntr(QVCDecalCntr* decals) { Replace(mp_DecalCntr, decals); }
void QVCMeshItem::set_DecalGridCntr(QVCDecalGCntr* grids) { Replace(mp_DecalGCntr, grids); }
void QVCMeshItem::set_DecalGridCntr2(QVCDecalGCntr* grids) { Replace(mp_DecalGCntr2, grids); }

void QVCMeshItem::Update_Mesh()
{
    QVCAppMesh* mesh = mp_Mesh.get();
    if (!mesh)
        return;
    QVMesh::QVCRenderInfo* info = mesh->get_RenderInfo();
    const QVCRenderColorProp& colors = mp_MeshProp->Render_Color();
    const QVCRenderModeProp& mode = mp_MeshProp->Render_Mode();
    // Only the low byte is kept, so 256 becomes 0. This one alpha goes to the mesh, line and point
    // colours alike, and their own alpha values are not used.
    const auto alpha = static_cast<unsigned char>(colors.Alpha() & 0xFFu);
    const QVCColor m = colors.Mesh_Color(), l = colors.Line_Color(), p = colors.Point_Color();
    info->set_Mesh_Color(m.R, m.G, m.B, alpha);
    info->set_Wire_Color(l.R, l.G, l.B, alpha);
    info->set_Vertex_Color(p.R, p.G, p.B, alpha);
    info->set_Line_Size(mode.Line_Width());
    info->set_Point_Size(mode.Point_Size());
    info->set_Light_Mode(mode.Light());

    // Build the new chain before dropping the old one: the mesh must never point at a freed
    // decorator.
    std::vector<std::unique_ptr<QVMesh::QVCRender>> old;
    // Leaves m_Decorators empty, so Build_Render_Method adds to an empty list and the vector ends
    // up holding just the current chain.
    old.swap(m_Decorators);
    QVMesh::QVCRender* method = Build_Render_Method();
    mesh->set_RenderMethod(method);
    old.clear();

    // Has to follow set_Light_Mode above, because an importance mode switches the light off again.
    Update_VtxColor();
    Update_Primitives();
}

// Returns either a shared renderer or a decorator owned by m_Decorators, so the caller must not
// delete the result. Decorators are added from the inside out: Add_Wireframe with AABB on gives a
// box around a wire around the solid renderer, with two entries in the vector, and the last one is
// returned.
QVMesh::QVCRender* QVCMeshItem::Build_Render_Method()
{
    const QVCRenderModeProp& mode = mp_MeshProp->Render_Mode();
    QVMesh::QVCRender* method = nullptr;
    switch (mode.Render_Mode()) {
    case QVEnumRenderMode::Wireframe:
        method = QVMesh::QVCWireRender::InstancePtr();
        break;
    case QVEnumRenderMode::Point:
        method = QVMesh::QVCPointRender::InstancePtr();
        break;
    case QVEnumRenderMode::Add_Wireframe:
        m_Decorators.push_back(
            std::make_unique<QVMesh::QVCWireDecorator>(QVMesh::QVCSolidRender::InstancePtr()));
        method = m_Decorators.back().get();
        break;
    case QVEnumRenderMode::Add_Point:
        m_Decorators.push_back(
            std::make_unique<QVMesh::QVCPointDecorator>(QVMesh::QVCSolidRender::InstancePtr()));
        method = m_Decorators.back().get();
        break;
    case QVEnumRenderMode::Solid:
    default:
        method = QVMesh::QVCSolidRender::InstancePtr();
        break;
    }
    // Comes after the switch so that the box can wrap whichever renderer was chosen, decorated or
    // not.
    if (mode.AABB()) {
        m_Decorators.push_back(std::make_unique<QVMesh::QVCAABBDecorator>(method));
        method = m_Decorators.back().get();
    }
    return method;
}

// Needs a mesh; Update_Mesh returns before this call when there is none. The renderer and the
// operation are set as a pair so that what is drawn and what is edited are the same kind of
// primitive.
void QVCMeshItem::Update_Primitives()
{
    QVCAppMesh* mesh = mp_Mesh.get();
    switch (mp_MeshProp->Select_Mode()) {
    case QVEnumSelectMode::Vertex:
        mesh->set_PrimitiveRender(QVMesh::QVCVertexRender::InstancePtr());
        mesh->set_PrimitiveOperation(QVMesh::QVCVertexOperation::InstancePtr());
        break;
    case QVEnumSelectMode::Face:
        mesh->set_PrimitiveRender(QVMesh::QVCFaceRender::InstancePtr());
        mesh->set_PrimitiveOperation(QVMesh::QVCFaceOperation::InstancePtr());
        break;
    case QVEnumSelectMode::Edge:
        mesh->set_PrimitiveRender(QVMesh::QVCEdgeRender::InstancePtr());
        mesh->set_PrimitiveOperation(QVMesh::QVCEdgeOperation::InstancePtr());
        break;
    case QVEnumSelectMode::None:
    default:
        mesh->set_PrimitiveRender(nullptr);
        mesh->set_PrimitiveOperation(nullptr);
        break;
    }
}

// The importance modes change the stored light property as well as the render info, so a later
// Update_Mesh does not turn the shading back on. The None case returns before that and leaves the
// light as it is.
void QVCMeshItem::Update_VtxColor()
{
    QVCAppMesh* mesh = mp_Mesh.get();
    if (!mesh)
        return;
    QVMesh::QVCRenderInfo* info = mesh->get_RenderInfo();
    QVCRenderModeProp& mode = mp_MeshProp->Render_Mode();
    switch (mode.VtxColor_Mode()) {
    case QVEnumVColorMode::Importance:
        info->set_Color_Mode(1);
        mesh->Convert_To_Gradient(QVCAppMesh::GetImportance());
        break;
    case QVEnumVColorMode::Importance_Smooth:
        info->set_Color_Mode(1);
        mesh->Convert_To_Gradient(QVCAppMesh::GetImportanceSmooth());
        break;
    case QVEnumVColorMode::None:
    default:
        info->set_Color_Mode(0);
        return;
    }
    // Importance colours are shown as they are, without shading.
    mode.set_Light(false);
    info->set_Light_Mode(false);
}

void QVCMeshItem::Update_MeshProp()
{
    QVCAppMesh* mesh = mp_Mesh.get();
    if (!mesh)
        return;
    mp_MeshProp->set_Face_Number(static_cast<int>(mesh->n_faces()));
    mp_MeshProp->set_Vertex_Number(static_cast<int>(mesh->n_vertices()));
    mp_MeshProp->set_Edge_Number(static_cast<int>(mesh->n_edges()));
    const QVMesh::QVCRenderInfo* info = mesh->get_RenderInfo();
    QVCRenderColorProp& colors = mp_MeshProp->Render_Color();
    colors.set_Mesh_Color(From_Bytes(info->get_Mesh_Color()));
    colors.set_Line_Color(From_Bytes(info->get_Wire_Color()));
    colors.set_Point_Color(From_Bytes(info->get_Vertex_Color()));
    // Update_Mesh writes the same alpha into all three colours, so the mesh colour's fourth byte
    // can stand for them all.
    colors.set_Alpha(info->get_Mesh_Color()[3]);
    QVCRenderModeProp& mode = mp_MeshProp->Render_Mode();
    mode.set_Line_Width(info->get_Line_Size());
    mode.set_Point_Size(info->get_Point_Size());
    mode.set_Light(info->get_Light_Mode());
}

void QVCMeshItem::Update_AnimeProp()
{
    QVCAppMesh* mesh = mp_Mesh.get();
    if (!mesh)
        return;
    mp_AnimeProp->set_Total_Keys(mesh->Total_Keys());
    mp_AnimeProp->set_Total_Frames(mesh->Total_Frames());
    mp_AnimeProp->set_Inter_Frames(mesh->Inter_Frames());
}

} // namespace ZarvicImage
