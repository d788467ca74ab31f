#pragma once

#include "analysis/QVCKDtree.h"
#include "analysis/QVCShadeInput.h"
#include "mesh/QVCMesh.h"
#include "param/QVCAIOProp.h"
#include "param/QVCAnimeProp.h"
#include "utils/MathTypes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ZarvicImage {

// The mesh the pipeline works on: a QVCMesh with edge statistics, a KD-tree over the
// vertices, a tangent frame per vertex, shading and importance values per vertex, grey
// importance colours, scratch flag bytes per vertex and face, and the frames of an animation.
// Every application mesh carries vertex colours.
class QVCAppMesh : public QVMesh::QVCMesh {
public:
    // Tangent frame of one vertex. (Vect1, Vect2, normal) is right-handed.
    struct QVCCurv {
        OpenMesh::Vec3d m_Vect1{0.0, 0.0, 0.0};
        OpenMesh::Vec3d m_Vect2{0.0, 0.0, 0.0};
        OpenMesh::Vec3d& Vect1() { return m_Vect1; }
        OpenMesh::Vec3d& Vect2() { return m_Vect2; }
        const OpenMesh::Vec3d& Vect1() const { return m_Vect1; }
        const OpenMesh::Vec3d& Vect2() const { return m_Vect2; }
    };

    typedef OpenMesh::VPropHandleT<QVCCurv> VCurv_Handle;
    typedef OpenMesh::VPropHandleT<double> VDouble_Handle;

    // Importance functors for Convert_To_Gradient; each gives 1.0 while no importance exists.
    struct GetImportance { // 1 - importance: important vertices dark
        double operator()(const QVCAppMesh& mesh, VertexHandle v) const;
    };
    struct GetImportanceInv { // importance itself
        double operator()(const QVCAppMesh& mesh, VertexHandle v) const;
    };
    struct GetImportanceSmooth { // 1 - smooth importance
        double operator()(const QVCAppMesh& mesh, VertexHandle v) const;
        // A face's corner at a vertex split at a crease: from the corner's own normal, as the
        // sampler shades it, while the importance is the shading.
        double operator()(const QVCAppMesh& mesh, HalfedgeHandle h) const;
    };

    QVCAppMesh();
    // Takes ownership of the kernel (the application draws with a QVCTriStripKernel).
    explicit QVCAppMesh(QVMesh::QVCMeshKernel* kernel);
    ~QVCAppMesh() override;

    void Initialize();

    // Edge statistics over the VPoint positions. A mesh without edges gets 0 for all three.
    void Preprocess();
    double& Avg_Edge() { return m_AvgEdge; }
    double Min_Edge() const { return m_MinEdge; }
    double Max_Edge() const { return m_MaxEdge; }
    // Longest incident edge per vertex; an isolated vertex keeps -1 000 000.
    std::vector<double>& Max_VertexEdges() { return m_MaxVertexEdges; }

    // The positions of face f's corners (VPoint when set, else the points); false when the
    // face is not a triangle.
    bool Face_Corners(FaceHandle f, QVUtils::Vec3d corner[3]) const;
    // The distance from p to face f; infinite when it is not a triangle.
    double Face_Distance(FaceHandle f, const QVUtils::Vec3d& p) const;

    // A KD-tree over a copy of the current positions; later moves do not update it.
    void Request_KDTree();
    void Release_KDTree() { mp_KDTree.reset(); }
    QVUtils::QVCKDtree* get_KDTreePtr() const { return mp_KDTree.get(); }

    // Scratch bytes, 0 between stages.
    void Request_Vertex_Flags() { m_VertexFlags.assign(n_vertices(), 0); }
    void Request_Face_Flags() { m_FaceFlags.assign(n_faces(), 0); }
    void Clear_Vertex_Flags();
    bool has_Vertex_Flags() const { return !m_VertexFlags.empty(); }
    bool has_Face_Flags() const { return !m_FaceFlags.empty(); }
    std::vector<unsigned char>& Vertex_Flags() { return m_VertexFlags; }
    std::vector<unsigned char>& Face_Flags() { return m_FaceFlags; }
    void Release_Vertex_Flags() { std::vector<unsigned char>().swap(m_VertexFlags); }
    void Release_Face_Flags() { std::vector<unsigned char>().swap(m_FaceFlags); }

    // Tangent frame per vertex from its normal and its first neighbour.
    void Request_TangentPlane();
    bool has_Curvature() const { return m_VCurv.is_valid(); }
    void Release_Curvature();
    VCurv_Handle get_VCurv_Prop() const { return m_VCurv; }

    // Stepped and smooth shade per vertex; null does nothing.
    void Request_Shade(const QVCShadeInput* shade);
    // Importance = the shade when shading is enabled, else 0. Null does nothing: the caller
    // passes null unless both the silhouette and the shading parameters exist.
    void Request_Importance(const QVCShadeInput* shade);
    bool has_Shade() const { return m_Shade.is_valid(); }
    bool has_Importance() const { return m_VImptn.is_valid(); }
    void Release_Shade();
    void Release_Importance();
    VDouble_Handle get_Shade_Prop() const { return m_Shade; }
    VDouble_Handle get_SmoothShade_Prop() const { return m_SmoothShade; }
    // The smooth shade of face(h)'s corner at to_vertex(h), from its corner normal and the
    // light of the last Request_Shade (1 without shade).
    double Corner_Smooth_Shade(HalfedgeHandle h) const;
    // The same seen from behind, for the faces the camera sees from their back: the normal
    // turned to face the camera, lit by the same light (1 without shade).
    double Smooth_Shade_Behind(VertexHandle v) const;
    double Corner_Smooth_Shade_Behind(HalfedgeHandle h) const;
    VDouble_Handle get_VImptn_Prop() const { return m_VImptn; }
    VDouble_Handle get_VImptn2_Prop() const { return m_VImptn2; }
    // Whether the last Request_Importance took the shading (else every importance is 0).
    bool Importance_Shaded() const { return m_ImportanceShaded; }

    // Grey vertex colours spanning black (lowest value of f) to white (highest).
    template <class Functor>
    void Convert_To_Gradient(Functor f);
    // Vertex greys 255 x f(mesh, v), f in [0, 1] (clamped); unlike Convert_To_Gradient the
    // values are not stretched over the mesh's range, so a grey means the same on any mesh.
    // A functor that also takes a halfedge gives the corners their own greys where the mesh
    // has corner normals.
    template <class Functor>
    void Convert_To_Grey(Functor f);

    // dst = m applied to src as points (translation included), or dst = src + t. Properties
    // are vertex properties of OpenMesh::Vec3d, given by name or handle; dst may be src.
    void Apply_XForm(const QVUtils::Matrix4d& m, const std::string& dst, const std::string& src);
    void Apply_XForm(const QVUtils::Matrix4d& m, VPoint_Handle dst, VPoint_Handle src);
    void Apply_XForm(const OpenMesh::Vec3d& t, const std::string& dst, const std::string& src);
    void Apply_XForm(const OpenMesh::Vec3d& t, VPoint_Handle dst, VPoint_Handle src);
    // Moves the mesh along y so that it rests on the plane y = 0; leaves the tight box.
    void Apply_Gravity();

    // ---- animation ----
    // Progress of reading and interpolating: a text, the value and the largest value.
    using Progress = std::function<void(const std::string& text, int value, int maximum)>;

    // The repairs of a model's reading that `options` ask for, as QVCIOOption flags: every
    // keyframe must be read with the same ones as the loaded mesh.
    static int Repair_Flags(const QVCIOProp& options);
    // What reading the keyframes had to say. Notes[i] are the lines the reading of keyframe i
    // gave (a face OpenMesh added apart, say), for the caller to tell with the keyframe's name;
    // Skipped has one line per keyframe left out, naming it and the reason.
    struct Keyframe_Reports {
        std::vector<std::vector<std::string>> Notes;
        std::vector<std::string> Skipped;
    };
    // Reads the keyframes (positions only, moved by this mesh's own load transform so that they
    // line up with what was loaded). A file that cannot be read or has another vertex or face
    // count is skipped. Without `reports` every line is reported as it comes. False only for an
    // empty list or a null property object.
    bool Read_Animation(const std::vector<std::string>& files, const QVCAIOProp* prop,
                        const Progress& progress = {}, Keyframe_Reports* reports = nullptr);
    // Sets the frame count from the keyframes and the property's Inter_Frames; frames between
    // keyframes are interpolated when they are shown, so memory grows with keyframes only.
    void Interpolate_Animation(const QVCAIOProp* prop, const Progress& progress = {});
    // The positions of one frame; false for an index out of range.
    bool Frame_Positions(int index, std::vector<OpenMesh::Vec3d>& positions) const;
    // Shows a frame (-1: the current one): positions, box, normals and the vertex buffer.
    void Playback_Goto(int index);
    void Playback(const QVCAnimeProp& prop);
    void Playback_Fwd();
    void Playback_Rew();
    void Playback_Start() { Playback_Goto(0); }
    void Playback_End() { Playback_Goto(Total_Frames() - 1); }

    // The keyframe positions, in file order, one array of n_vertices() each.
    std::vector<std::vector<OpenMesh::Vec3d>>& Keyframes() { return m_Keyframes; }
    int& Inter_Frames() { return m_InterFrames; }
    int& Frame_Idx() { return m_FrameIdx; }
    int Total_Frames() const { return m_TotalFrames; }
    int Total_Keys() const { return static_cast<int>(m_Keyframes.size()); }
    // Empties the keyframes and zeroes the counters.
    void Release_Animation();
    // The y shift Apply_Gravity made (0 when it never ran).
    double Gravity_Shift() const { return m_GravityShift; }

private:
    // Releases the corner greys, then, for a functor that also takes a halfedge and a mesh
    // with corners split at a crease, gives each corner grey(f(mesh, h)).
    template <class Functor, class Grey>
    void Fill_Corner_Greys(Functor f, Grey grey);

    // The smooth shade of a normal under the light of the last Request_Shade, or of the side
    // facing the other way when `behind` (1 without shade).
    double Shade_Of(const OpenMesh::Vec3d& normal, bool behind) const;
    template <class Transform>
    void Transform_Points(VPoint_Handle dst, VPoint_Handle src, Transform transform);
    VPoint_Handle Find_Point_Property(const std::string& name) const;

    double m_MaxEdge = 0.0;
    double m_MinEdge = 0.0;
    double m_AvgEdge = 0.0;
    std::vector<double> m_MaxVertexEdges;
    std::unique_ptr<QVUtils::QVCKDtree> mp_KDTree;
    std::vector<unsigned char> m_VertexFlags;
    std::vector<unsigned char> m_FaceFlags;
    VCurv_Handle m_VCurv;
    VDouble_Handle m_Shade;
    VDouble_Handle m_SmoothShade;
    OpenMesh::Vec3d m_ShadeLight{0.0, 0.0, -1.0};
    VDouble_Handle m_VImptn;
    VDouble_Handle m_VImptn2;
    bool m_ImportanceShaded = false;
    std::vector<std::vector<OpenMesh::Vec3d>> m_Keyframes;
    int m_TotalFrames = 0;
    double m_GravityShift = 0.0;
    int m_InterFrames = 0;
    int m_FrameIdx = 0;
};

template <class Functor>
void QVCAppMesh::Convert_To_Gradient(Functor f)
{
    if (!has_vertex_colors())
        return;
    double lo = 1000000.0;
    double hi = -1000000.0;
    for (VertexHandle v : vertices()) {
        const double value = f(*this, v);
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    double range = std::abs(hi - lo);
    if (range <= 1e-6)
        range = 1.0;
    const VColor_Handle colors =
        get_VColor_Prop().is_valid() ? get_VColor_Prop() : vertex_colors_pph();
    for (VertexHandle v : vertices()) {
        const unsigned int g = static_cast<unsigned int>((f(*this, v) - lo) / range * 255.0) & 255u;
        const unsigned char grey = static_cast<unsigned char>(g);
        property(colors, v) = OpenMesh::Vec3uc(grey, grey, grey);
    }
    // Corners split at a crease get greys of their own, on the vertices' scale.
    Fill_Corner_Greys(f, [lo, range](double value) {
        const double t = std::clamp((value - lo) / range, 0.0, 1.0);
        return static_cast<unsigned char>(static_cast<unsigned int>(t * 255.0));
    });
    if (has_VBO())
        Update_VBO(VBO_COLORS);
}

template <class Functor>
void QVCAppMesh::Convert_To_Grey(Functor f)
{
    if (!has_vertex_colors())
        return;
    const VColor_Handle colors =
        get_VColor_Prop().is_valid() ? get_VColor_Prop() : vertex_colors_pph();
    for (VertexHandle v : vertices()) {
        const double value = std::clamp(f(*this, v), 0.0, 1.0);
        const auto grey = static_cast<unsigned char>(std::lround(value * 255.0));
        property(colors, v) = OpenMesh::Vec3uc(grey, grey, grey);
    }
    Fill_Corner_Greys(f, [](double value) {
        return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    });
    if (has_VBO())
        Update_VBO(VBO_COLORS);
}

template <class Functor, class Grey>
void QVCAppMesh::Fill_Corner_Greys(Functor f, Grey grey)
{
    // Corner greys of an earlier conversion would hide the vertices' new ones.
    Release_Corner_Colors();
    if constexpr (std::is_invocable_v<Functor, const QVCAppMesh&, HalfedgeHandle>) {
        if (!has_Corner_Normals())
            return;
        Request_Corner_Colors();
        for (HalfedgeHandle h : halfedges()) {
            if (is_boundary(h))
                continue;
            const unsigned char g = grey(f(*this, h));
            property(get_Corner_Colors_Prop(), h) = OpenMesh::Vec3uc(g, g, g);
        }
    }
}

} // namespace ZarvicImage
