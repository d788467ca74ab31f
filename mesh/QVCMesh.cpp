// OpenMesh default-constructs its vectors uninitialised on purpose when a property grows;
// GCC flags that inside the standard allocator. Clang (the fuzzing build) has no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "mesh/QVCMesh.h"
#include "mesh/QVCCornerNormals.h"
#include "mesh/QVCMeshSimplifier.h"

#include "mesh/QVCIOManager.h"
#include "mesh/QVCMeshKernel.h"
#include "mesh/QVCPrimitiveOperation.h"
#include "mesh/QVCPrimitiveRender.h"
#include "mesh/QVCRender.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCRenderKernel.h"
#include "mesh/QVCSolidRender.h"
#include "mesh/QVCTriangleKernel.h"
#include "mesh/QVCVBO.h"
#include "utils/QVCHeldReports.h"
#include "utils/QVCSingleton.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>

// Holds a mesh's working state around the OpenMesh data: named property handles, normals, bounding
// box, vertex buffer and the helpers that read, draw and search it. Loading runs in a fixed order,
// from the reader through simplifying, binding properties, scaling and normals to the box and the
// buffer, and later steps use what earlier ones left. Geometry code mostly reaches positions and
// normals through the bound handles, so these must be valid first. The box and the centroid come
// from one pass and are refreshed together. Corner normals exist only while a crease splits some
// vertex; otherwise the vertex normals serve.
template class OpenMesh::PropertyT<OpenMesh::Vec2f>;
template class OpenMesh::PropertyT<OpenMesh::Vec2d>;
template class OpenMesh::PropertyT<OpenMesh::Vec3f>;
template class OpenMesh::PropertyT<OpenMesh::Vec3d>;
template class OpenMesh::PropertyT<OpenMesh::Vec3uc>;
template class OpenMesh::PropertyT<OpenMesh::Vec4uc>;

namespace QVMesh {

using QVUtils::QVCSingleton;

namespace {

// Binds a handle to the property of that name; an unknown name keeps the previous binding.
template <class Handle>
Handle Bind_Property(const QVCMesh& mesh, Handle& handle, std::string& stored,
                     const std::string& name, const char* message)
{
    // The lookup goes into a separate handle, so a failed search cannot overwrite the binding
    // still in use.
    Handle found;
    if (mesh.get_property_handle(found, name)) {
        handle = found;
        stored = name;
    } else {
        // The old name is looked up again because its property may have been removed or added anew
        // since it was bound. If that fails too, the handle is reset, so that is_valid() tells
        // callers there is nothing to read.
        if (!mesh.get_property_handle(handle, stored))
            handle.reset();
        std::cerr << message << "\n";
    }
    return handle;
}

} // namespace

QVCMesh::QVCMesh()
{
    // The members are set up first because the kernel's Update receives this mesh and may look at
    // them.
    Mesh_Initialize();
    mp_MeshKernel = std::make_unique<QVCTriangleKernel>();
    mp_MeshKernel->Update(*this);
}

QVCMesh::QVCMesh(QVCMeshKernel* kernel)
{
    Mesh_Initialize();
    // The mesh takes ownership of the kernel. With null the mesh simply has none: Update_Kernel
    // then does nothing and Render passes the null on.
    if (kernel) {
        mp_MeshKernel.reset(kernel);
        mp_MeshKernel->Update(*this);
    }
}

QVCMesh::~QVCMesh() { Mesh_Release(); }

void QVCMesh::Mesh_Initialize()
{
    // The manager and the render objects fetched here are shared instances held by plain pointer;
    // the render info, kernel, box and buffer belong to this mesh alone.
    m_IOManager = QVCSingleton<QVCIOManager>::InstancePtr();
    mp_RenderInfo = std::make_unique<QVCRenderInfo>();
    m_RenderKernel = QVCSingleton<QVCRenderKernel>::InstancePtr();
    m_RenderMethod = QVCSolidRender::InstancePtr();
    m_PrimitiveRender = nullptr;
    m_PrimitiveOperation = nullptr;
    m_SelectedPrimitive = -1;
    mp_AABB.reset();
    mp_VBO.reset();
}

void QVCMesh::Mesh_Release()
{
    // Shared helpers are only forgotten, while the owned objects are destroyed by their reset().
    m_IOManager = nullptr;
    mp_MeshKernel.reset();
    mp_RenderInfo.reset();
    m_RenderKernel = nullptr;
    m_RenderMethod = nullptr;
    m_PrimitiveRender = nullptr;
    m_PrimitiveOperation = nullptr;
    m_SelectedPrimitive = -1;
    mp_AABB.reset();
    mp_VBO.reset();
}

// ---- wiring ----

void QVCMesh::set_MeshKernel(QVCMeshKernel* kernel)
{
    // Passing the kernel already held must do nothing: reset() with the same pointer would delete
    // the object and keep a dangling pointer to it.
    if (!kernel || kernel == mp_MeshKernel.get())
        return;
    mp_MeshKernel.reset(kernel);
    mp_MeshKernel->Update(*this);
}

void QVCMesh::Update_Kernel()
{
    if (mp_MeshKernel)
        mp_MeshKernel->Update(*this);
}

void QVCMesh::set_RenderInfo(QVCRenderInfo* info)
{
    // As with the kernel, the mesh owns the info it is given, and setting the same one again must
    // not delete it.
    if (!info || info == mp_RenderInfo.get())
        return;
    mp_RenderInfo.reset(info);
}

void QVCMesh::set_IOManager(QVCIOManager* manager)
{
    if (manager)
        m_IOManager = manager;
}

void QVCMesh::set_PrimitiveOperation(QVCPrimitiveOperation* operation)
{
    // A selected index has meaning only for the operation that found it, so a different operation
    // starts with no selection (-1).
    if (operation != m_PrimitiveOperation)
        m_SelectedPrimitive = -1;
    m_PrimitiveOperation = operation;
}

void QVCMesh::Render()
{
    if (m_RenderMethod)
        m_RenderMethod->Render(*this, mp_MeshKernel.get(), m_RenderKernel, mp_RenderInfo.get());
}

void QVCMesh::Render_Primitive(int index, bool flag_a, bool flag_b, bool flag_c)
{
    // Index -1 stands for the primitive last found by Find_Primitive, which may itself be -1 when
    // nothing is selected.
    if (m_PrimitiveRender)
        m_PrimitiveRender->Render(*this, mp_RenderInfo.get(),
                                  index == -1 ? m_SelectedPrimitive : index, flag_a, flag_b,
                                  flag_c);
}

bool QVCMesh::Find_Primitive(const OpenMesh::Vec3d& point)
{
    if (!m_PrimitiveOperation)
        return false;
    // The result is stored even when nothing was found, so a failed search clears the earlier
    // selection.
    m_SelectedPrimitive = m_PrimitiveOperation->Find(*this, point);
    return m_SelectedPrimitive != -1;
}

// ---- named properties ----

QVCMesh::VPoint_Handle QVCMesh::set_VPoint_Name(const std::string& name)
{
    return Bind_Property(*this, m_VPoint, m_VPointName, name,
                         "QVCMesh::set_VPoint_Name : Invalid name of the vertex property");
}

QVCMesh::VPoint_Handle QVCMesh::set_VNormal_Name(const std::string& name)
{
    return Bind_Property(*this, m_VNormal, m_VNormalName, name,
                         "QVCMesh::set_VNormal_Name : Invalid name of the vertex property");
}

QVCMesh::VColor_Handle QVCMesh::set_VColor_Name(const std::string& name)
{
    return Bind_Property(*this, m_VColor, m_VColorName, name,
                         "QVCMesh::set_VColor_Name : Invalid name of the vertex property");
}

QVCMesh::FNormal_Handle QVCMesh::set_FNormal_Name(const std::string& name)
{
    return Bind_Property(*this, m_FNormal, m_FNormalName, name,
                         "QVCMesh::set_FNormal_Name : Invalid name of the face property");
}

QVCMesh::FColor_Handle QVCMesh::set_FColor_Name(const std::string& name)
{
    return Bind_Property(*this, m_FColor, m_FColorName, name,
                         "QVCMesh::set_FColor_Name : Invalid name of the face property");
}

void QVCMesh::set_Default_Property()
{
    // The positions are part of every mesh of this kind, but the other properties exist only once
    // requested. They are bound only when present, which avoids error lines for attributes the
    // mesh does not carry.
    set_VPoint_Name("v:points");
    if (has_vertex_normals())
        set_VNormal_Name("v:normals");
    if (has_vertex_colors())
        set_VColor_Name("v:colors");
    if (has_face_normals())
        set_FNormal_Name("f:normals");
    if (has_face_colors())
        set_FColor_Name("f:colors");
}

// ---- I/O ----

bool QVCMesh::Read_Mesh(const std::string& file_name, QVCIOOption& option)
{
    // The option is both input and output: the manager rewrites some of its flags to tell what the
    // file had, and the steps below rely on those new values.
    if (!m_IOManager)
        return false;
    if (!m_IOManager->Read_Mesh(*this, file_name, option))
        return false;
    std::string note;
    // Simplifying comes before anything is derived from the geometry, so that normals, box and
    // buffer describe the reduced mesh.
    if (QVCMeshSimplifier::Simplify(*this, option.get_Max_Faces(), note))
        QVUtils::QVCHeldReports::Report("QVCMesh::Read_Mesh: note: " + note);
    // Handles are bound before Normalize, whose box and centroid are read through m_VPoint.
    set_Default_Property();
    Update_Kernel();
    Normalize(option.get_ScaleFactor(), option.has_Flag(QVCIOOption::IO_Centerize));
    // The VertexNormal flag now tells what the read delivered, not what the caller asked for. When
    // it is unset, the normals are computed below.
    m_FileNormals = has_vertex_normals() && option.has_Flag(OpenMesh::IO::Options::VertexNormal);
    if (has_vertex_normals() && !m_FileNormals) {
        // OpenMesh derives vertex normals from face normals, so these are requested for the
        // computation and released again if the mesh did not have them.
        const bool temporary = !has_face_normals();
        if (temporary)
            request_face_normals();
        update_normals();
        if (temporary)
            release_face_normals();
    } else if (has_face_normals()) {
        // The file's vertex normals stay; face normals would otherwise be left unset.
        update_face_normals();
    }
    // Runs after m_FileNormals and the face normals are settled, since both decide whether corners
    // are split at all.
    Update_Corner_Normals();
    // Normalize dropped its own box, so this one is built from the final coordinates, with the
    // margin added.
    if (option.has_Flag(QVCIOOption::IO_AABB))
        Request_AABB(true);
    // The upload comes last because it copies positions and normals as they stand now; later
    // changes need Update_VBO.
    if (option.has_Flag(QVCIOOption::IO_VBO))
        Request_VBO();
    return true;
}

bool QVCMesh::Save_Mesh(const std::string& file_name, QVCIOOption& option)
{
    return m_IOManager && m_IOManager->Save_Mesh(*this, file_name, option);
}

// ---- geometry ----

void QVCMesh::Normalize(double size, bool centred)
{
    // Called for its side effect on m_Centroid as well as for the box. The box is not enlarged, so
    // that the longest side comes out at exactly the requested size: sides 4, 2 and 1 with size 2
    // give a scale of 2 / 4 = 0.5.
    Request_AABB(false);
    if (n_vertices() > 0) {
        const OpenMesh::Vec3d extent = mp_AABB->Diagonal();
        const double largest = std::max({extent[0], extent[1], extent[2]});
        // A mesh without extent (one point) cannot be scaled to a size; it is only moved.
        const double scale = (std::abs(size) <= 1e-6 || largest <= 0.0) ? 1.0 : size / largest;
        const OpenMesh::Vec3d centroid = m_Centroid;
        // Moving away from the centroid and back would only add rounding to the file's values.
        m_LastNormalize = Normalize_Record();
        // When neither scaling nor centring is wanted, the record stays at its default and the
        // coordinates are left untouched.
        if (scale != 1.0 || centred) {
            m_LastNormalize.Moved = true;
            m_LastNormalize.Centred = centred;
            m_LastNormalize.Scale = scale;
            m_LastNormalize.Centre = centroid;
            for (VertexHandle v : vertices())
                set_point(v, m_LastNormalize.Apply(point(v)));
        }
    }
    // The box still describes the coordinates before the move, so it is dropped; a later
    // Request_AABB measures again.
    mp_AABB.reset();
}

OpenMesh::Vec3d QVCMesh::Cal_Face_Normal(VPoint_Handle points, FaceHandle f) const
{
    // Only the first three corners are used, so for a face with more of them the result is the
    // normal of that one triangle.
    OpenMesh::Vec3d corner[3];
    int i = 0;
    for (VertexHandle v : fv_range(f)) {
        if (i == 3)
            break;
        corner[i++] = property(points, v);
    }
    // A face with fewer than three corners gets a zero normal, as does one without area below.
    // Such normals add nothing to the vertex sums.
    if (i < 3)
        return OpenMesh::Vec3d(0.0, 0.0, 0.0);
    const OpenMesh::Vec3d& a = corner[0];
    const OpenMesh::Vec3d& b = corner[1];
    const OpenMesh::Vec3d& c = corner[2];
    // Counter-clockwise corners give a normal towards the viewer: a (0,0,0), b (1,0,0), c (0,1,0)
    // make (-1,1,0) % (-1,0,0) = (0,0,1).
    OpenMesh::Vec3d n = (c - b) % (a - b);
    const double length = n.norm();
    return length > 0.0 ? OpenMesh::Vec3d(n / length) : OpenMesh::Vec3d(0.0, 0.0, 0.0);
}

OpenMesh::Vec3d QVCMesh::Cal_Vertex_Normal(FNormal_Handle face_normals, VertexHandle v) const
{
    // Face normals are summed without weights, so a sliver counts as much as a large face. A
    // vertex without faces, or one whose normals cancel out, keeps the zero sum instead of being
    // divided by zero.
    OpenMesh::Vec3d sum(0.0, 0.0, 0.0);
    for (FaceHandle f : vf_range(v))
        sum += property(face_normals, f);
    const double length = sum.norm();
    return length != 0.0 ? OpenMesh::Vec3d(sum / length) : sum;
}

void QVCMesh::Update_Face_Normals(VPoint_Handle points, FNormal_Handle face_normals)
{
    if (!points.is_valid() || !face_normals.is_valid()) {
        std::cerr << "QVCMesh::Update_Face_Normals : Invalid vertex or face property handle\n";
        return;
    }
    for (FaceHandle f : faces())
        property(face_normals, f) = Cal_Face_Normal(points, f);
}

void QVCMesh::Update_Vertex_Normals(VPoint_Handle vertex_normals, FNormal_Handle face_normals)
{
    if (!vertex_normals.is_valid() || !face_normals.is_valid()) {
        std::cerr << "QVCMesh::Update_Vertex_Normals : Invalid vertex or face property handle\n";
        return;
    }
    // Reads the face normals as they are, so Update_Face_Normals has to run first when points have
    // moved.
    for (VertexHandle v : vertices())
        property(vertex_normals, v) = Cal_Vertex_Normal(face_normals, v);
}

void QVCMesh::Update_Normals()
{
    const bool temporary = !has_face_normals();
    if (temporary)
        request_face_normals();
    // m_FNormal may not be bound when the mesh has no face normals of its own, so the temporary
    // ones are reached through OpenMesh's own handle.
    const FNormal_Handle face_normals = temporary ? face_normals_pph() : m_FNormal;
    Update_Face_Normals(m_VPoint, face_normals);
    Update_Vertex_Normals(m_VNormal, face_normals);
    if (temporary)
        release_face_normals();
    // Corner normals need lasting face normals. If those were only temporary they are gone by now,
    // and this call drops the corner normals too.
    Update_Corner_Normals();
}

void QVCMesh::set_Crease_Angle(double degrees)
{
    // An unchanged angle skips the walk over the whole mesh.
    if (degrees == m_CreaseAngle)
        return;
    m_CreaseAngle = degrees;
    Update_Corner_Normals();
}

void QVCMesh::Update_Corner_Normals()
{
    // An angle of 180 degrees or more turns splitting off, and normals that came with the file are
    // never replaced by split ones.
    const bool wanted = m_CreaseAngle < 180.0 && !m_FileNormals && m_VNormal.is_valid() &&
                        m_FNormal.is_valid() && has_face_normals();
    // The property has to exist before Compute can fill it. If no vertex turns out to be split, it
    // is removed again below.
    if (wanted && !m_CornerNormal.is_valid())
        add_property(m_CornerNormal);
    if (wanted &&
        QVCCornerNormals::Compute(*this, m_FNormal, m_VNormal, m_CreaseAngle, m_CornerNormal) > 0)
        return;
    // No vertex split: the vertex normals say it all, and every drawing keeps its fast path.
    if (m_CornerNormal.is_valid())
        remove_property(m_CornerNormal);
    m_CornerNormal.reset();
    Release_Corner_Colors();
}

const OpenMesh::Vec3d& QVCMesh::Corner_Normal(HalfedgeHandle h) const
{
    // A halfedge stands for the corner at the vertex it points to, hence to_vertex_handle in the
    // fallback. Without corner normals, m_VNormal must be bound.
    if (m_CornerNormal.is_valid())
        return property(m_CornerNormal, h);
    return property(m_VNormal, to_vertex_handle(h));
}

void QVCMesh::Request_Corner_Colors()
{
    // Repeated requests keep the existing property and its colours.
    if (!m_CornerColor.is_valid())
        add_property(m_CornerColor);
}

void QVCMesh::Release_Corner_Colors()
{
    if (m_CornerColor.is_valid())
        remove_property(m_CornerColor);
    m_CornerColor.reset();
}

void QVCMesh::Request_AABB(bool enlarge)
{
    // An existing box object is reused and only its extents are measured again.
    if (!mp_AABB)
        mp_AABB = std::make_unique<AABB>();
    Update_AABB(enlarge);
}

bool QVCMesh::Has_Surface_Vertex() const
{
    // Tells Update_AABB whether stray vertices may be skipped: in a pure point cloud every vertex
    // is isolated, and all of them must count.
    for (VertexHandle v : vertices())
        if (!is_isolated(v))
            return true;
    return false;
}

bool QVCMesh::Has_Border() const
{
    // A boundary halfedge is one without a face on its side. A mesh without edges therefore
    // reports no border.
    for (HalfedgeHandle h : halfedges())
        if (is_boundary(h))
            return true;
    return false;
}

double QVCMesh::Square_Share(const OpenMesh::Vec3d& axis) const
{
    // The comparison is written negated so that a NaN length is refused along with a zero one.
    const double length = axis.norm();
    if (!(length > 0.0))
        return 0.0;
    const OpenMesh::Vec3d unit = axis / length;
    // Cosines of one degree and of 89 degrees.
    constexpr double kAlong = 0.99984769515639, kAcross = 0.01745240643728;
    double square = 0.0, total = 0.0;
    for (FaceHandle f : faces()) {
        // Twice the area vector, summed over the face's fan.
        OpenMesh::Vec3d n(0.0, 0.0, 0.0);
        For_Fan_Triangles(f, [&](const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b,
                                 const OpenMesh::Vec3d& c) { n += OpenMesh::cross(b - a, c - a); });
        const double area = n.norm();
        if (!(area > 0.0))
            continue;
        total += area;
        // The absolute value makes a face count the same whether it looks along the axis or
        // against it. For a cube and axis (0,0,1) all six faces count and the share is 1. For axis
        // (1,1,0) the four sides give 0.707 and fail, while top and bottom give 0, so the share is
        // 2 / 6.
        const double c = std::abs(OpenMesh::dot(n, unit)) / area;
        if (c >= kAlong || c <= kAcross)
            square += area;
    }
    // Both sums hold doubled areas, so the factor cancels. A mesh without area gives 0.
    return total > 0.0 ? square / total : 0.0;
}

namespace {

using Point2 = std::array<double, 2>;

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, zero when the three are in line. For (0,0), (1,0), (0,1) it is 1.
double Cross2(const Point2& o, const Point2& a, const Point2& b)
{
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Counter-clockwise hull of the points (Andrew's monotone chain), without repeated or
// collinear points.
std::vector<Point2> Convex_Hull(std::vector<Point2> points)
{
    // Sorting serves both steps: unique removes only neighbouring duplicates, and the chains below
    // need the points in order of their first coordinate, then their second.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return points;
    std::vector<Point2> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point2& p : points) {
        // Drops the last point while it does not make a left turn. Including zero is what removes
        // collinear points: with (0,0), (1,0), (2,0) the middle one goes.
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0.0)
            --k;
        hull[k++] = p;
    }
    // The way back starts at the second-last point, as the last one already ends the lower chain.
    // The bound `lower` keeps the loop from removing points of that finished chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point, which is now stored twice, so the final entry is
    // cut off. Points all in one line leave just two.
    hull.resize(k - 1);
    return hull;
}

// The least distance of p from the lines of the hull's edges, counted inwards: positive
// inside the hull, negative outside; -inf for a hull of fewer than three points.
double Inside_Depth(const std::vector<Point2>& hull, const Point2& p)
{
    if (hull.size() < 3)
        return -std::numeric_limits<double>::infinity();
    double depth = std::numeric_limits<double>::infinity();
    // The hull must run counter-clockwise for the sign to hold. For the unit square, (0.5,0.5)
    // gives 0.5 and (1.5,0.5) gives -0.5. The modulo closes the last edge to the first point, and
    // no edge has zero length because the hull has no repeated points.
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
        depth = std::min(depth, Cross2(a, b, p) / length);
    }
    return depth;
}

} // namespace

OpenMesh::Vec3d QVCMesh::Support_Margins() const
{
    // For each axis, the vertices in the lowest 2 % of the extent are taken as the footprint the
    // shape would stand on. The margin tells how far inside that footprint the surface's centroid
    // falls, relative to the larger side across; -1 is the lowest value and also the answer when
    // nothing can be measured.
    constexpr double kBand = 0.02;
    OpenMesh::Vec3d margins(-1.0, -1.0, -1.0);
    OpenMesh::Vec3d centroid(0.0, 0.0, 0.0);
    double total = 0.0;
    for (FaceHandle f : faces())
        For_Fan_Triangles(f, [&](const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b,
                                 const OpenMesh::Vec3d& c) {
            const double area = OpenMesh::cross(b - a, c - a).norm();
            // Weighting by area keeps finely divided regions from pulling the centroid, unlike the
            // vertex mean in m_Centroid. The areas are doubled here and in the total, so the
            // division cancels it.
            centroid += area * (a + b + c) / 3.0;
            total += area;
        });
    if (!(total > 0.0))
        return margins;
    centroid /= total;
    OpenMesh::Vec3d lo(std::numeric_limits<double>::max()), hi(-lo);
    for (VertexHandle v : vertices())
        if (!is_isolated(v)) {
            lo.minimize(point(v));
            hi.maximize(point(v));
        }
    const OpenMesh::Vec3d extent = hi - lo;
    std::array<std::vector<Point2>, 3> bands;
    for (VertexHandle v : vertices()) {
        if (is_isolated(v))
            continue;
        const OpenMesh::Vec3d& p = point(v);
        // A vertex can belong to several bands. Each point is stored without the axis' own
        // coordinate: for axis 2 the pair is coordinates 0 and 1, the same order used for the
        // centroid below.
        for (int axis = 0; axis < 3; ++axis)
            if (p[axis] <= lo[axis] + kBand * extent[axis])
                bands[axis].push_back({p[(axis + 1) % 3], p[(axis + 2) % 3]});
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        const double across = std::max(extent[u], extent[w]);
        // Without any width across the axis there is no footprint to divide by, and the margin
        // stays at -1.
        if (!(across > 0.0))
            continue;
        const double depth =
            Inside_Depth(Convex_Hull(std::move(bands[axis])), {centroid[u], centroid[w]});
        // A unit cube has depth 0.5 over width 1, so 0.5 on each axis. A shape standing on a
        // single point has no hull, and its depth of minus infinity is raised to -1.
        margins[axis] = std::max(depth / across, -1.0);
    }
    return margins;
}

void QVCMesh::Update_AABB(bool enlarge)
{
    if (!mp_AABB)
        return;
    if (!m_VPoint.is_valid()) {
        std::cerr << "QVCMesh::Update_AABB : Invalid vertex property handle\n";
        return;
    }
    // Set before the early return, so an empty mesh has a centroid of zero and not the one of
    // earlier contents.
    m_Centroid = OpenMesh::Vec3d(0.0, 0.0, 0.0);
    if (n_vertices() == 0)
        return;
    // Start from the extremes of double, so that coordinates of any magnitude are bounded.
    const double big = std::numeric_limits<double>::max();
    OpenMesh::Vec3d lo(big, big, big);
    OpenMesh::Vec3d hi(-big, -big, -big);
    OpenMesh::Vec3d sum(0.0, 0.0, 0.0);
    // Vertices no face uses (stray points files often carry) are no part of the surface: one
    // far away would shrink the model to a speck when it is scaled and framed.
    const bool surface_only = Has_Surface_Vertex();
    // The mean must divide by the vertices actually used, not by n_vertices(). With surface_only
    // set at least one vertex has a face, so the filter alone cannot leave this at zero.
    std::size_t counted = 0;
    for (VertexHandle v : vertices()) {
        if (surface_only && is_isolated(v))
            continue;
        const OpenMesh::Vec3d& p = property(m_VPoint, v);
        lo.minimize(p);
        hi.maximize(p);
        sum += p;
        ++counted;
    }
    m_Centroid = sum / static_cast<double>(counted);
    if (enlarge) {
        // The margin is added on both ends: a side of 10 grows by 0.1 each way to 10.2, while a
        // flat side stays flat. The centroid is not affected.
        const OpenMesh::Vec3d d = (hi - lo) * 0.01;
        lo -= d;
        hi += d;
    }
    mp_AABB->Extents(lo, hi);
}

// ---- vertex buffer ----

std::size_t QVCMesh::VBO_Colors_Offset() const
{
    // The buffer holds whole blocks one after another: all points, then all normals if present,
    // then all colours. With 100 vertices and normals, the colours start at 200 * kVec3dBytes.
    return n_vertices() * kVec3dBytes * (has_vertex_normals() ? 2 : 1);
}

std::size_t QVCMesh::VBO_Size() const
{
    // Colours take three bytes per vertex, so 100 coloured vertices add 300.
    return VBO_Colors_Offset() + (has_vertex_colors() ? n_vertices() * 3 : 0);
}

// Positions and normals are uploaded as the doubles they are stored in, so drawing calls must name
// this type.
unsigned int QVCMesh::Scalar_Type() const { return GL_DOUBLE; }

bool QVCMesh::has_VBO() const { return mp_VBO && mp_VBO->is_Valid(); }

void QVCMesh::Release_VBO() { mp_VBO.reset(); }

void QVCMesh::Request_VBO()
{
    int mask = VBO_POINTS;
    if (has_vertex_normals())
        mask |= VBO_NORMALS;
    if (has_vertex_colors())
        mask |= VBO_COLORS;
    if (!mp_VBO)
        mp_VBO = std::make_unique<QVOGLExt::QVCVBO>();
    // The null pointer only reserves storage; Update_VBO fills it afterwards. On failure the
    // object is dropped, so that has_VBO() answers false.
    if (!mp_VBO->Create(nullptr, VBO_Size(), GL_ARRAY_BUFFER, GL_STATIC_DRAW)) {
        mp_VBO.reset();
        std::cerr << "QVCMesh::Request_VBO : create VBO failed\n";
        return;
    }
    mp_VBO->Switch() = true;
    Update_VBO(mask);
}

void QVCMesh::Update_VBO(int mask)
{
    if (!is_Valid() || !has_VBO())
        return;
    const unsigned int target = mp_VBO->Target();
    glBindBufferARB(target, mp_VBO->ID());
    GLint stored = 0;
    glGetBufferParameterivARB(target, GL_BUFFER_SIZE_ARB, &stored);
    // The mesh may have gained or lost vertices or attributes since the buffer was made. Writing
    // at the new offsets could then run past its end, so storage of the right size is created.
    if (static_cast<std::size_t>(stored) != VBO_Size()) {
        if (!mp_VBO->Create(nullptr, VBO_Size(), target, mp_VBO->Usage())) {
            mp_VBO.reset();
            std::cerr << "QVCMesh::Update_VBO : create VBO failed\n";
            return;
        }
        // New storage has no contents and the blocks may have shifted, so everything is uploaded,
        // whatever the caller asked for.
        mask = VBO_POINTS | VBO_NORMALS | VBO_COLORS;
        glBindBufferARB(target, mp_VBO->ID());
    }
    const std::size_t n = n_vertices();
    if ((mask & VBO_POINTS) && m_VPoint.is_valid())
        glBufferSubDataARB(target, 0, n * kVec3dBytes, property(m_VPoint).data());
    if ((mask & VBO_NORMALS) && has_vertex_normals() && m_VNormal.is_valid())
        glBufferSubDataARB(target, VBO_Normals_Offset(), n * kVec3dBytes,
                           property(m_VNormal).data());
    if ((mask & VBO_COLORS) && has_vertex_colors() && m_VColor.is_valid())
        glBufferSubDataARB(target, VBO_Colors_Offset(), n * 3, property(m_VColor).data());
    // Unbinding matters because, while a buffer is bound to GL_ARRAY_BUFFER, OpenGL takes vertex
    // array pointers as offsets into it.
    glBindBufferARB(target, 0);
}

} // namespace QVMesh
