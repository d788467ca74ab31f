/*
 * Derives data from a base mesh (edge lengths, a KD-tree, tangent frames, shade, importance) and
 * plays keyframe animation on it. The derived sets are built on request from the position and
 * normal properties, and nothing here rebuilds them when the mesh moves. Shade feeds importance,
 * so Request_Shade has to run before Request_Importance, which copies its values. For animation,
 * Read_Animation stores positions, Interpolate_Animation derives the frame count, and the playback
 * calls then write one computed frame into the mesh. Apply_Gravity belongs before Read_Animation,
 * because the keyframes take over its shift.
 */
#include "analysis/QVCAppMesh.h"

#include "mesh/QVCIOManager.h"
#include "mesh/QVCTriangleKernel.h"
#include "utils/QVCHeldReports.h"
#include "utils/QVClosestPoint.h"
#include "utils/Throw_Debug_Msg.h"

#include <limits>

namespace ZarvicImage {

namespace {

// A zero vector comes back unchanged, since dividing by its length would give NaN; (0, 3, 4)
// becomes (0, 0.6, 0.8).
OpenMesh::Vec3d Unit_Or_Zero(const OpenMesh::Vec3d& v)
{
    const double length = v.norm();
    return length != 0.0 ? OpenMesh::Vec3d(v / length) : v;
}

// Smooth shade from s, the cosine between the normal and the way back to the light: 0 facing
// the light, 1 edge-on and beyond.
double Smooth_Shade(double s) { return s >= 0.0 ? 1.0 - s : 1.0; }

} // namespace

QVCAppMesh::QVCAppMesh() { Initialize(); }

QVCAppMesh::QVCAppMesh(QVMesh::QVCMeshKernel* kernel) : QVCMesh(kernel) { Initialize(); }

// Runs before the base destructor, so the properties are removed while the mesh that stores them
// still exists.
QVCAppMesh::~QVCAppMesh()
{
    Release_KDTree();
    Release_Vertex_Flags();
    Release_Face_Flags();
    Release_Curvature();
    Release_Shade();
    Release_Importance();
    if (has_vertex_colors())
        release_vertex_colors();
    Release_Animation();
}

// Resets the property handles without removing the properties behind them. On a mesh already in
// use the Release functions have to come first, or those properties stay in the mesh with no
// handle to reach them.
void QVCAppMesh::Initialize()
{
    m_MaxEdge = m_MinEdge = m_AvgEdge = 0.0;
    m_MaxVertexEdges.clear();
    m_VertexFlags.clear();
    m_FaceFlags.clear();
    mp_KDTree.reset();
    m_VCurv.reset();
    m_Shade.reset();
    m_SmoothShade.reset();
    m_VImptn.reset();
    m_VImptn2.reset();
    request_vertex_colors();
    m_Keyframes.clear();
    m_TotalFrames = 0;
    m_GravityShift = 0.0;
    m_InterFrames = 0;
    m_FrameIdx = 0;
}

// ---- edge statistics, KD-tree, flags ----

void QVCAppMesh::Preprocess()
{
    // Below every possible length, so the first edge at a vertex replaces it and an isolated
    // vertex remains recognisable.
    const double kUnset = -1000000.0;
    m_MaxVertexEdges.assign(n_vertices(), kUnset);
    double longest = 0.0;
    double shortest = std::numeric_limits<double>::max();
    double sum = 0.0;
    std::size_t count = 0;
    const VPoint_Handle points = get_VPoint_Prop();
    if (points.is_valid()) {
        for (EdgeHandle e : edges()) {
            const HalfedgeHandle h = halfedge_handle(e, 0);
            const VertexHandle a = from_vertex_handle(h);
            const VertexHandle b = to_vertex_handle(h);
            const double length = (property(points, b) - property(points, a)).norm();
            longest = std::max(longest, length);
            shortest = std::min(shortest, length);
            sum += length;
            ++count;
            // One edge counts for both its ends, so a single pass over the edges fills the table
            // without walking around each vertex.
            m_MaxVertexEdges[a.idx()] = std::max(m_MaxVertexEdges[a.idx()], length);
            m_MaxVertexEdges[b.idx()] = std::max(m_MaxVertexEdges[b.idx()], length);
        }
    }
    m_MaxEdge = longest;
    // Without edges the smallest length still holds the huge start value and the average would
    // divide by zero; both become 0 instead.
    m_MinEdge = count ? shortest : 0.0;
    m_AvgEdge = count ? sum / static_cast<double>(count) : 0.0;
}

void QVCAppMesh::Request_KDTree()
{
    // Dropped before the check below, so a mesh without the position property ends with no tree
    // rather than an outdated one.
    mp_KDTree.reset();
    const VPoint_Handle points = get_VPoint_Prop();
    if (!points.is_valid())
        return;
    std::vector<double> coordinates;
    coordinates.reserve(3 * n_vertices());
    // Goes over all_vertices, deleted ones included, to match n_vertices() and keep point i of the
    // tree equal to the vertex with index i.
    for (VertexHandle v : all_vertices()) {
        const OpenMesh::Vec3d& p = property(points, v);
        coordinates.insert(coordinates.end(), {p[0], p[1], p[2]});
    }
    mp_KDTree = std::make_unique<QVUtils::QVCKDtree>();
    mp_KDTree->Build_Tree(coordinates.data(), static_cast<int>(n_vertices()), 3);
}

bool QVCAppMesh::Face_Corners(FaceHandle f, QVUtils::Vec3d corner[3]) const
{
    const VPoint_Handle points = get_VPoint_Prop();
    int i = 0;
    for (VertexHandle v : fv_range(f)) {
        // A fourth vertex means a polygon; stopping here also keeps the write below inside the
        // three-element array. On false, corner may already be partly filled.
        if (i == 3)
            return false;
        const OpenMesh::Vec3d p = points.is_valid() ? property(points, v) : OpenMesh::Vec3d(point(v));
        corner[i++] = QVUtils::Vec3d(p[0], p[1], p[2]);
    }
    return i == 3;
}

double QVCAppMesh::Face_Distance(FaceHandle f, const QVUtils::Vec3d& p) const
{
    QVUtils::Vec3d c[3];
    // Infinity lets a search for the smallest distance pass over such a face without a test of its
    // own.
    if (!Face_Corners(f, c))
        return std::numeric_limits<double>::infinity();
    return (QVUtils::Closest_On_Triangle(p, c[0], c[1], c[2]) - p).Length();
}

void QVCAppMesh::Clear_Vertex_Flags()
{
    // The sizes differ when the flags were not requested or the vertex count has changed since.
    // The old bytes then stay as they are; Request_Vertex_Flags gives an array of the right size.
    if (m_VertexFlags.size() != n_vertices()) {
        Throw_Debug_Msg("QVCAppMesh", "Clear_Vertex_Flags", "Invalid size of vertex flags");
        return;
    }
    std::fill(m_VertexFlags.begin(), m_VertexFlags.end(), 0);
}

// ---- tangent frames ----

// Vect2 is the direction to the first neighbour with its normal component removed; Vect1
// completes the right-handed frame (Vect1 x Vect2 = n). A neighbour straight along the normal
// leaves both zero; so does a vertex without any edge.
void QVCAppMesh::Request_TangentPlane()
{
    if (!m_VCurv.is_valid())
        add_property(m_VCurv);
    const VPoint_Handle points = get_VPoint_Prop();
    const VPoint_Handle normals = get_VNormal_Prop();
    const OpenMesh::Vec3d zero(0.0, 0.0, 0.0);
    for (VertexHandle v : all_vertices()) {
        QVCCurv& frame = property(m_VCurv, v);
        // An isolated vertex has no outgoing halfedge, and to_vertex_handle below needs a valid
        // one.
        const HalfedgeHandle out = halfedge_handle(v);
        if (!points.is_valid() || !normals.is_valid() || !out.is_valid()) {
            frame.m_Vect1 = frame.m_Vect2 = zero;
            continue;
        }
        const OpenMesh::Vec3d& n = property(normals, v);
        const OpenMesh::Vec3d d = property(points, to_vertex_handle(out)) - property(points, v);
        // In OpenMesh % is the cross product. With n = (0, 0, 1) and d = (1, 0, 1), t1 is (0, 1,
        // 0) and t2 is (1, 0, 0), which is d without its part along n. The sign of t1 is turned
        // when stored: (0, -1, 0) x (1, 0, 0) gives n again.
        const OpenMesh::Vec3d t1 = Unit_Or_Zero(n % d);
        const OpenMesh::Vec3d t2 = Unit_Or_Zero(t1 % n);
        frame.m_Vect1 = -t1;
        frame.m_Vect2 = t2;
    }
}

void QVCAppMesh::Release_Curvature()
{
    if (m_VCurv.is_valid())
        remove_property(m_VCurv);
    m_VCurv.reset();
}

// ---- shading and importance ----

void QVCAppMesh::Request_Shade(const QVCShadeInput* shade)
{
    if (!shade)
        return;
    // Both shade properties are added and removed together, so the validity of one stands for
    // both. A repeated call reuses them and overwrites the values.
    if (!m_Shade.is_valid()) {
        add_property(m_Shade);
        add_property(m_SmoothShade);
    }
    const VPoint_Handle normals = get_VNormal_Prop();
    const OpenMesh::Vec3d light(shade->Light_Vec.x, shade->Light_Vec.y, shade->Light_Vec.z);
    // Kept for Shade_Of, which shades corner normals later, when the input is no longer at hand.
    m_ShadeLight = light;
    for (VertexHandle v : all_vertices()) {
        // The | is OpenMesh's dot product. Light (0, 0, -1) on normal (0, 0.8, 0.6) gives s = 0.6
        // and a smooth shade of 0.4. Without normals s is 0, which shades as edge-on.
        const double s = normals.is_valid() ? -(light | property(normals, v)) : 0.0;
        property(m_SmoothShade, v) = Smooth_Shade(s);
        // Three bands over s, tested from the low end: 1.0 up to Dot_Range_Minimum,
        // Dot_Value_Maximum up to Dot_Range_Maximum, and Dot_Value_Minimum above that. Each limit
        // belongs to the band below it.
        double stepped = shade->Dot_Value_Minimum;
        if (s <= shade->Dot_Range_Minimum)
            stepped = 1.0;
        else if (s <= shade->Dot_Range_Maximum)
            stepped = shade->Dot_Value_Maximum;
        property(m_Shade, v) = stepped;
    }
}

double QVCAppMesh::Shade_Of(const OpenMesh::Vec3d& normal, bool behind) const
{
    if (!has_Shade())
        return 1.0;
    const double s = -(m_ShadeLight | normal);
    // Negating s equals turning the normal round, as the dot product is linear. A side with s =
    // 0.6 has shade 0.4, and its back, at -0.6, has shade 1.
    return Smooth_Shade(behind ? -s : s);
}

double QVCAppMesh::Corner_Smooth_Shade(HalfedgeHandle h) const
{
    return get_VNormal_Prop().is_valid() ? Shade_Of(Corner_Normal(h), false) : 1.0;
}

double QVCAppMesh::Smooth_Shade_Behind(VertexHandle v) const
{
    return get_VNormal_Prop().is_valid() ? Shade_Of(property(get_VNormal_Prop(), v), true)
                                         : 1.0;
}

double QVCAppMesh::Corner_Smooth_Shade_Behind(HalfedgeHandle h) const
{
    return get_VNormal_Prop().is_valid() ? Shade_Of(Corner_Normal(h), true) : 1.0;
}

void QVCAppMesh::Request_Importance(const QVCShadeInput* shade)
{
    if (!shade)
        return;
    // As with the shade, one handle answers for both properties.
    if (!m_VImptn.is_valid()) {
        add_property(m_VImptn);
        add_property(m_VImptn2);
    }
    // Enabled alone is not enough: without a prior Request_Shade there are no values to copy, and
    // every importance becomes 0. The copies also mean that a later Request_Shade changes
    // importance only after another call here.
    const bool shaded = m_Shade.is_valid() && shade->Enabled;
    m_ImportanceShaded = shaded;
    for (VertexHandle v : all_vertices()) {
        property(m_VImptn, v) = shaded ? property(m_Shade, v) : 0.0;
        property(m_VImptn2, v) = shaded ? property(m_SmoothShade, v) : 0.0;
    }
}

// Importance holds its own copies and survives this call. Resetting the handles is what makes
// has_Shade false and lets a later Request_Shade add the properties anew.
void QVCAppMesh::Release_Shade()
{
    if (m_Shade.is_valid())
        remove_property(m_Shade);
    if (m_SmoothShade.is_valid())
        remove_property(m_SmoothShade);
    m_Shade.reset();
    m_SmoothShade.reset();
}

void QVCAppMesh::Release_Importance()
{
    if (m_VImptn.is_valid())
        remove_property(m_VImptn);
    if (m_VImptn2.is_valid())
        remove_property(m_VImptn2);
    m_VImptn.reset();
    m_VImptn2.reset();
    m_ImportanceShaded = false;
}

double QVCAppMesh::GetImportance::operator()(const QVCAppMesh& mesh, VertexHandle v) const
{
    return mesh.has_Importance() ? 1.0 - mesh.property(mesh.get_VImptn_Prop(), v) : 1.0;
}

double QVCAppMesh::GetImportanceInv::operator()(const QVCAppMesh& mesh, VertexHandle v) const
{
    // Without the property this gives 1.0, but with importance present and shading off it gives
    // 0.0, so the two states differ here while GetImportance gives 1.0 for both.
    return mesh.has_Importance() ? mesh.property(mesh.get_VImptn_Prop(), v) : 1.0;
}

double QVCAppMesh::GetImportanceSmooth::operator()(const QVCAppMesh& mesh, VertexHandle v) const
{
    // Both importance properties are created together, so one handle answers for both.
    return mesh.has_Importance() ? 1.0 - mesh.property(mesh.get_VImptn2_Prop(), v) : 1.0;
}

double QVCAppMesh::GetImportanceSmooth::operator()(const QVCAppMesh& mesh, HalfedgeHandle h) const
{
    // Unshaded importance is 0 everywhere, so the vertex value holds for its corners too. Shaded
    // importance is stored per vertex only, hence a corner's value is computed from its own normal
    // below.
    if (!mesh.has_Importance() || !mesh.Importance_Shaded())
        return (*this)(mesh, mesh.to_vertex_handle(h));
    return 1.0 - mesh.Corner_Smooth_Shade(h);
}

// ---- transforms ----

QVCAppMesh::VPoint_Handle QVCAppMesh::Find_Point_Property(const std::string& name) const
{
    VPoint_Handle handle;
    // An unknown name yields an invalid handle, which Transform_Points then reports and refuses.
    if (!get_property_handle(handle, name))
        handle.reset();
    return handle;
}

// Shared by all Apply_XForm overloads. Each vertex reads and writes only its own entry, so dst may
// be src. Box, normals and KD-tree are not touched; a caller that moves the shown positions has to
// update them.
template <class Transform>
void QVCAppMesh::Transform_Points(VPoint_Handle dst, VPoint_Handle src, Transform transform)
{
    if (!dst.is_valid() || !src.is_valid()) {
        Throw_Debug_Msg("QVCAppMesh", "Apply_XForm", "Invalid vertex property handle");
        return;
    }
    for (VertexHandle v : all_vertices())
        property(dst, v) = transform(property(src, v));
    if (has_VBO())
        Update_VBO(VBO_POINTS);
}

void QVCAppMesh::Apply_XForm(const QVUtils::Matrix4d& m, VPoint_Handle dst, VPoint_Handle src)
{
    Transform_Points(dst, src, [&m](const OpenMesh::Vec3d& p) {
        const QVUtils::Vec3d q = m.Transform_Point(QVUtils::Vec3d(p[0], p[1], p[2]));
        return OpenMesh::Vec3d(q.x, q.y, q.z);
    });
}

void QVCAppMesh::Apply_XForm(const QVUtils::Matrix4d& m, const std::string& dst,
                             const std::string& src)
{
    Apply_XForm(m, Find_Point_Property(dst), Find_Point_Property(src));
}

void QVCAppMesh::Apply_XForm(const OpenMesh::Vec3d& t, VPoint_Handle dst, VPoint_Handle src)
{
    Transform_Points(dst, src, [&t](const OpenMesh::Vec3d& p) { return OpenMesh::Vec3d(p + t); });
}

void QVCAppMesh::Apply_XForm(const OpenMesh::Vec3d& t, const std::string& dst,
                             const std::string& src)
{
    Apply_XForm(t, Find_Point_Property(dst), Find_Point_Property(src));
}

void QVCAppMesh::Apply_Gravity()
{
    // Loads with the box option have one; anything else gets one here.
    Request_AABB(false);
    if (n_vertices() == 0)
        return;
    const double low = get_AABB().MinPoint()[1];
    const double high = get_AABB().MaxPoint()[1];
    const double centre = (low + high) * 0.5;
    const double half = std::abs(high - low) * 0.5;
    // This works out to -low. For y from -2 to 4 the centre is 1 and the half height 3, so the
    // shift is 2 and the mesh then spans 0 to 6. The value is kept because Read_Animation must
    // move the keyframes by the same amount.
    m_GravityShift = half - centre;
    Apply_XForm(OpenMesh::Vec3d(0.0, m_GravityShift, 0.0), "v:points", "v:points");
    Update_AABB(false);
}

// ---- animation ----

void QVCAppMesh::Release_Animation()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do. The gravity
    // shift stays, as it describes the mesh and not the animation.
    std::vector<std::vector<OpenMesh::Vec3d>>().swap(m_Keyframes);
    m_TotalFrames = 0;
    m_InterFrames = 0;
    m_FrameIdx = 0;
}

int QVCAppMesh::Repair_Flags(const QVCIOProp& options)
{
    int flags = 0;
    if (options.Weld_Points())
        flags |= QVMesh::QVCIOOption::IO_Weld_Points;
    if (options.Drop_Repeated_Faces())
        flags |= QVMesh::QVCIOOption::IO_Drop_Repeated;
    if (options.Wind_Alike())
        flags |= QVMesh::QVCIOOption::IO_Wind_Alike;
    return flags;
}

bool QVCAppMesh::Read_Animation(const std::vector<std::string>& files, const QVCAIOProp* prop,
                                const Progress& progress, Keyframe_Reports* reports)
{
    if (files.empty() || !prop)
        return false;
    const int last = static_cast<int>(files.size()) - 1;
    if (progress)
        progress("Reading keyframe files...", 0, last);
    // The old animation goes before any file is read, so it is lost even when every new file is
    // skipped. The frame count stays 0, and playback idle, until Interpolate_Animation runs.
    Release_Animation();

    // Keyframes take the first keyframe's load transform: the object must not jump away from
    // the camera when the first frame replaces the loaded positions.
    const Normalize_Record load = Last_Normalize();
    const OpenMesh::Vec3d shift(0.0, m_GravityShift, 0.0);
    Keyframe_Reports told;
    // The loop writes through one reference, either to the caller's reports or to the local ones
    // that are told at the end. Clearing it keeps lines of an earlier call out.
    Keyframe_Reports& said = reports ? *reports : told;
    said = Keyframe_Reports();
    // Notes has a slot for every file, while m_Keyframes holds only those accepted. If the second
    // of three files is skipped, the third file has Notes[2] but is keyframe 1.
    said.Notes.resize(files.size());
    for (int i = 0; i <= last; ++i) {
        QVMesh::QVCMesh keyframe(new QVMesh::QVCTriangleKernel());
        // Repaired as the first keyframe was, or the counts could differ (a face the mesh
        // cannot hold comes with vertices of its own).
        QVMesh::QVCIOOption option(Repair_Flags(*prop), 0.0f);
        // Has to exist before Read_Mesh, as the lines it hands over afterwards are those of this
        // one read.
        QVUtils::QVCHeldReports reading;
        const bool read = keyframe.Read_Mesh(files[i], option);
        said.Notes[i] = reading.Hand_Over();
        std::string skipped;
        if (!read)
            skipped = QVMesh::QVCIOManager::Read_Problem("keyframe", files[i],
                                                         keyframe.get_IOManager()->Last_Error());
        else if (keyframe.n_vertices() != n_vertices() || keyframe.n_faces() != n_faces())
            skipped = "keyframe " + files[i] + ": Invalid size of vertex/face";
        if (!skipped.empty()) {
            // The reason is in the line; what the reader said on the way there is not news.
            said.Notes[i].clear();
            said.Skipped.push_back(skipped);
            continue;
        }
        const VPoint_Handle points = keyframe.get_VPoint_Prop();
        // Only the counts were compared, so the files must also list their vertices in the same
        // order: vertex i of a keyframe becomes the position of vertex i here.
        std::vector<OpenMesh::Vec3d> positions(n_vertices());
        for (VertexHandle v : keyframe.vertices()) {
            // The load transform comes first and the gravity shift second, the order in which this
            // mesh went through them.
            OpenMesh::Vec3d p = load.Apply(keyframe.property(points, v));
            if (m_GravityShift != 0.0)
                p += shift;
            positions[v.idx()] = p;
        }
        m_Keyframes.push_back(std::move(positions));
        if (progress)
            progress("Reading keyframe files...", i, last);
    }
    if (progress)
        progress("Read keyframe files done", last, last);
    if (!reports) {
        for (const std::vector<std::string>& notes : told.Notes)
            QVUtils::QVCHeldReports::Pass_On(notes);
        for (const std::string& line : told.Skipped)
            Throw_Debug_Msg("QVCAppMesh", "Read_Animation", line);
    }
    // True even if every file was skipped; Total_Keys tells how many were taken.
    return true;
}

// Has to run again after the keyframes or the in-between count change, as both are open to writing
// through references and m_TotalFrames is derived from them.
void QVCAppMesh::Interpolate_Animation(const QVCAIOProp* prop, const Progress& progress)
{
    if (!prop)
        return;
    const int keys = Total_Keys();
    if (progress)
        progress("Interpolating animation...", 0, std::max(keys - 1, 0));
    m_InterFrames = prop->Inter_Frames();
    m_FrameIdx = 0;
    // Each gap between keyframes gives the in-between frames plus its opening keyframe, and the
    // last keyframe closes the sequence. Three keyframes with 4 in between make 2 * 5 + 1 = 11
    // frames.
    if (keys == 0)
        m_TotalFrames = 0;
    else if (m_InterFrames <= 0)
        m_TotalFrames = keys;
    else // counted wide: a large in-between count must not wrap the int around
        m_TotalFrames = static_cast<int>(std::min<long long>(
            (keys - 1) * (m_InterFrames + 1LL) + 1, std::numeric_limits<int>::max()));
    if (progress)
        progress("Interpolate animation done", std::max(keys - 1, 0), std::max(keys - 1, 0));
}

bool QVCAppMesh::Frame_Positions(int index, std::vector<OpenMesh::Vec3d>& positions) const
{
    if (index < 0 || index >= m_TotalFrames)
        return false;
    // Wide: the largest in-between count plus one does not fit an int.
    const long long span = m_InterFrames > 0 ? m_InterFrames + 1LL : 1;
    // With 4 in-between frames span is 5, so frame 7 lies in gap 1 at step 2: t is 0.4, and the
    // result is 0.6 of keyframe 1 plus 0.4 of keyframe 2.
    const int key = static_cast<int>(index / span);
    const long long k = index % span;
    const std::vector<OpenMesh::Vec3d>& a = m_Keyframes[key];
    // Must come before keyframe key + 1 is read: the last frame falls exactly on the last
    // keyframe, which has no successor.
    if (k == 0) {
        positions = a;
        return true;
    }
    const std::vector<OpenMesh::Vec3d>& b = m_Keyframes[key + 1];
    // The same arithmetic as a list of frames made in advance would hold.
    const double t = static_cast<double>(k) * (1.0 / static_cast<double>(span));
    positions.resize(a.size());
    for (std::size_t v = 0; v < a.size(); ++v)
        positions[v] = a[v] * (1.0 - t) + b[v] * t;
    return true;
}

void QVCAppMesh::Playback_Goto(int index)
{
    // Comes before the -1 case, so Playback_End on an empty animation, which passes -1, does
    // nothing.
    if (m_TotalFrames == 0)
        return;
    if (index == -1)
        index = m_FrameIdx;
    // Also catches a current index set out of range through Frame_Idx(). Past this test
    // Frame_Positions cannot refuse the index.
    if (index < 0 || index >= m_TotalFrames) {
        Throw_Debug_Msg("QVCAppMesh", "Playback_Goto", "Index is out of range");
        return;
    }
    m_FrameIdx = index;
    std::vector<OpenMesh::Vec3d> positions;
    Frame_Positions(index, positions);
    const VPoint_Handle points = get_VPoint_Prop();
    for (VertexHandle v : vertices())
        property(points, v) = positions[v.idx()];
    // Box and normals are derived from the positions just written, and the buffer takes both
    // positions and normals, so it comes last.
    Update_AABB(false);
    Update_Normals();
    if (has_VBO())
        Update_VBO(VBO_POINTS | VBO_NORMALS);
}

void QVCAppMesh::Playback(const QVCAnimeProp& prop)
{
    const int total = m_TotalFrames;
    if (total == 0)
        return;
    if (prop.Loop()) {
        // The remainder wraps the last frame to the first: with 11 frames, 10 is followed by 0.
        Playback_Goto((m_FrameIdx + 1) % total);
    } else if (m_FrameIdx + 1 < total) {
        Playback_Goto(m_FrameIdx + 1);
    } else {
        // At the end without a loop the shown frame stays; this also pulls back an index that lies
        // beyond the last frame.
        m_FrameIdx = total - 1;
    }
}

void QVCAppMesh::Playback_Fwd()
{
    QVCAnimeProp no_loop;
    no_loop.set_Loop(false);
    Playback(no_loop);
}

void QVCAppMesh::Playback_Rew()
{
    if (m_TotalFrames == 0)
        return;
    // Stops at frame 0 without wrapping to the end, and does not show that frame again.
    if (m_FrameIdx - 1 >= 0)
        Playback_Goto(m_FrameIdx - 1);
    else
        m_FrameIdx = 0;
}

} // namespace ZarvicImage
