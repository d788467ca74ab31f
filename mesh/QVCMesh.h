#pragma once

#include "mesh/QVCAxisAlignedBox.h"
#include "mesh/QVCIOOption.h"
#include "mesh/QVMeshTraits.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QVOGLExt {
class QVCVBO;
}

namespace QVMesh {

class QVCIOManager;
class QVCMeshKernel;
class QVCRenderInfo;
class QVCRenderKernel;
class QVCRender;
class QVCPrimitiveRender;
class QVCPrimitiveOperation;

// The triangle mesh the system works on. The system's own code reaches positions, normals and
// colours through named property handles (bound by set_Default_Property after every read), so
// positions may live in a property other than OpenMesh's standard one. The mesh owns its mesh
// kernel, render info, bounding box and vertex buffer; the I/O manager, render kernel, render
// method and primitive render/operation are shared instances it only points to.
class QVCMesh : public QVCMeshBase {
public:
    typedef OpenMesh::VPropHandleT<OpenMesh::Vec3d> VPoint_Handle;
    typedef OpenMesh::VPropHandleT<OpenMesh::Vec3uc> VColor_Handle;
    typedef OpenMesh::FPropHandleT<OpenMesh::Vec3d> FNormal_Handle;
    typedef OpenMesh::FPropHandleT<OpenMesh::Vec3uc> FColor_Handle;
    typedef OpenMesh::HPropHandleT<OpenMesh::Vec3d> HNormal_Handle;
    typedef OpenMesh::HPropHandleT<OpenMesh::Vec3uc> HColor_Handle;
    typedef QVCAxisAlignedBox<double> AABB;

    // Block masks of Update_VBO.
    enum VBO_Block { VBO_POINTS = 1, VBO_NORMALS = 2, VBO_COLORS = 4 };

    // Draws with a triangle kernel.
    QVCMesh();
    // Takes ownership of the kernel; null leaves the mesh without one.
    explicit QVCMesh(QVCMeshKernel* kernel);
    virtual ~QVCMesh();
    QVCMesh(const QVCMesh&) = delete;
    QVCMesh& operator=(const QVCMesh&) = delete;

    size_t n_vertices() const override { return QVCMeshBase::n_vertices(); }
    size_t n_halfedges() const override { return QVCMeshBase::n_halfedges(); }
    size_t n_edges() const override { return QVCMeshBase::n_edges(); }
    size_t n_faces() const override { return QVCMeshBase::n_faces(); }

    virtual bool Read_Mesh(const std::string& file_name, QVCIOOption& option);
    virtual bool Save_Mesh(const std::string& file_name, QVCIOOption& option);
    virtual void Render();
    virtual void Render_Primitive(int index, bool flag_a, bool flag_b, bool flag_c);
    virtual bool Find_Primitive(const OpenMesh::Vec3d& point);
    virtual void set_Default_Property();

    void Mesh_Initialize();
    void Mesh_Release();

    // Wiring.
    void set_MeshKernel(QVCMeshKernel* kernel);
    QVCMeshKernel* get_MeshKernel() const { return mp_MeshKernel.get(); }
    void Update_Kernel();
    void set_RenderInfo(QVCRenderInfo* info);
    QVCRenderInfo* get_RenderInfo() const { return mp_RenderInfo.get(); }
    void set_IOManager(QVCIOManager* manager);
    QVCIOManager* get_IOManager() const { return m_IOManager; }
    void set_RenderKernel(QVCRenderKernel* kernel) { m_RenderKernel = kernel; }
    QVCRenderKernel* get_RenderKernel() const { return m_RenderKernel; }
    void set_RenderMethod(QVCRender* method) { m_RenderMethod = method; }
    QVCRender* get_RenderMethod() const { return m_RenderMethod; }
    void set_PrimitiveRender(QVCPrimitiveRender* render) { m_PrimitiveRender = render; }
    void set_PrimitiveOperation(QVCPrimitiveOperation* operation);
    int Selected_Primitive() const { return m_SelectedPrimitive; }

    // Named properties. A name that no property of the right type bears keeps the handle of
    // the previously accepted name and writes a message.
    VPoint_Handle set_VPoint_Name(const std::string& name);
    VPoint_Handle set_VNormal_Name(const std::string& name);
    VColor_Handle set_VColor_Name(const std::string& name);
    FNormal_Handle set_FNormal_Name(const std::string& name);
    FColor_Handle set_FColor_Name(const std::string& name);
    std::string get_VPoint_Name() const { return m_VPointName; }
    VPoint_Handle get_VPoint_Prop() const { return m_VPoint; }
    VPoint_Handle get_VNormal_Prop() const { return m_VNormal; }
    VColor_Handle get_VColor_Prop() const { return m_VColor; }
    FNormal_Handle get_FNormal_Prop() const { return m_FNormal; }
    FColor_Handle get_FColor_Prop() const { return m_FColor; }

    // At least one vertex and one face.
    bool is_Valid() const { return n_vertices() > 0 && n_faces() > 0; }

    // Geometry. Normals are the system's own: unweighted averages of unit face normals.
    void Normalize(double size, bool centred);
    void Update_Normals();
    void Update_Face_Normals(VPoint_Handle points, FNormal_Handle face_normals);
    void Update_Vertex_Normals(VPoint_Handle vertex_normals, FNormal_Handle face_normals);
    OpenMesh::Vec3d Cal_Face_Normal(VPoint_Handle points, FaceHandle f) const;
    OpenMesh::Vec3d Cal_Vertex_Normal(FNormal_Handle face_normals, VertexHandle v) const;
    const OpenMesh::Vec3d& Centroid() const { return m_Centroid; }

    // Corner normals that keep the edges sharper than `degrees` hard (QVCCornerNormals), kept
    // up to date by Update_Normals. 180 or more, the default, gives every corner its vertex
    // normal; so do normals the model file brought, which are the author's own.
    void set_Crease_Angle(double degrees);
    double get_Crease_Angle() const { return m_CreaseAngle; }
    // Whether some vertex's corners were split at a crease.
    bool has_Corner_Normals() const { return m_CornerNormal.is_valid(); }
    // The normal of face(h) at to_vertex(h).
    const OpenMesh::Vec3d& Corner_Normal(HalfedgeHandle h) const;
    // Colours per face corner, for greys that follow the corner normals; the render kernel
    // prefers them to the vertex colours while they exist.
    void Request_Corner_Colors();
    void Release_Corner_Colors();
    bool has_Corner_Colors() const { return m_CornerColor.is_valid(); }
    HColor_Handle get_Corner_Colors_Prop() const { return m_CornerColor; }
    // What the last Normalize did, so that other positions of the same object (keyframes of an
    // animation) can be moved exactly as the loaded ones were.
    struct Normalize_Record {
        bool Moved = false;            // false: the positions were left as they were
        bool Centred = false;
        double Scale = 1.0;
        OpenMesh::Vec3d Centre{0.0, 0.0, 0.0};
        OpenMesh::Vec3d Apply(const OpenMesh::Vec3d& p) const
        {
            if (!Moved)
                return p;
            OpenMesh::Vec3d q = (p - Centre) * Scale;
            if (!Centred)
                q += Centre;
            return q;
        }
    };
    const Normalize_Record& Last_Normalize() const { return m_LastNormalize; }

    // The box and the centroid of the vertices the faces use (of every vertex when no face
    // uses one), grown by 1 % on each axis when `enlarge`.
    void Request_AABB(bool enlarge);
    void Update_AABB(bool enlarge);
    // Whether some face uses some vertex.
    bool Has_Surface_Vertex() const;
    // Whether an edge has a face on one side only: an open surface, whose back can be seen.
    bool Has_Border() const;
    // The share of the surface's area whose faces stand square to `axis` or along it (normal
    // within a degree of the axis or of a right angle to it): 1 for a model of boxes whose
    // sides face along the axis, near 0 for a curved one.
    double Square_Share(const OpenMesh::Vec3d& axis) const;
    // How well the model stands on its lowest end along each axis (x, y, z): by how much the
    // centroid of its surface, seen along the axis, lies inside the hull of the points within
    // 2 % of its extent of the lowest, as a share of its largest extent across the axis.
    // Negative when it lies outside (the model would tip over) or the hull has no area; -1
    // without a face of some area.
    OpenMesh::Vec3d Support_Margins() const;
    void Release_AABB() { mp_AABB.reset(); }
    const AABB& get_AABB() const { return *mp_AABB; }
    AABB* get_AABBPtr() const { return mp_AABB.get(); }

    // Vertex buffer: positions, then normals, then byte colours, in vertex order.
    void Request_VBO();
    void Update_VBO(int mask);
    void Release_VBO();
    bool has_VBO() const;
    QVOGLExt::QVCVBO* get_VBOPtr() const { return mp_VBO.get(); }
    unsigned int Scalar_Type() const;
    // Byte offsets of the normal and colour blocks and the whole size for the current mesh.
    std::size_t VBO_Normals_Offset() const { return n_vertices() * kVec3dBytes; }
    std::size_t VBO_Colors_Offset() const;
    std::size_t VBO_Size() const;

    // Calls f(p0, p1, p2) for each triangle of the face's fan about its first corner, so that
    // polygons count as the triangles they are drawn as.
    template <class F>
    void For_Fan_Triangles(FaceHandle face, F f) const;

private:
    static constexpr std::size_t kVec3dBytes = 3 * sizeof(double);

    void Update_Corner_Normals();

    QVCIOManager* m_IOManager = nullptr;
    std::unique_ptr<QVCMeshKernel> mp_MeshKernel;
    std::unique_ptr<QVCRenderInfo> mp_RenderInfo;
    QVCRenderKernel* m_RenderKernel = nullptr;
    QVCRender* m_RenderMethod = nullptr;
    QVCPrimitiveRender* m_PrimitiveRender = nullptr;
    QVCPrimitiveOperation* m_PrimitiveOperation = nullptr;
    std::string m_VPointName;
    std::string m_VNormalName;
    std::string m_VColorName;
    std::string m_FNormalName;
    std::string m_FColorName;
    VPoint_Handle m_VPoint;
    VPoint_Handle m_VNormal;
    Normalize_Record m_LastNormalize;
    VColor_Handle m_VColor;
    FNormal_Handle m_FNormal;
    FColor_Handle m_FColor;
    HNormal_Handle m_CornerNormal;
    HColor_Handle m_CornerColor;
    double m_CreaseAngle = 180.0;
    bool m_FileNormals = false;
    int m_SelectedPrimitive = -1;
    OpenMesh::Vec3d m_Centroid{0.0, 0.0, 0.0};
    std::unique_ptr<AABB> mp_AABB;
    std::unique_ptr<QVOGLExt::QVCVBO> mp_VBO;
};

template <class F>
void QVCMesh::For_Fan_Triangles(FaceHandle face, F f) const
{
    auto v = cfv_begin(face);
    const OpenMesh::Vec3d p0 = point(*v);
    OpenMesh::Vec3d previous = point(*++v);
    for (++v; v.is_valid(); ++v) {
        const OpenMesh::Vec3d p = point(*v);
        f(p0, previous, p);
        previous = p;
    }
}

} // namespace QVMesh
