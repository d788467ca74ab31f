#include "decal/QVCGEMap.h"

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecal.h"
#include "param/QVCDecalParam.h"
#include "utils/MathTypes.h"
#include "utils/QVClosestPoint.h"
#include "utils/QVCOGLProjector.h"
#include "utils/Throw_Debug_Msg.h"

#include <opencv2/core.hpp>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace ZarvicImage {

namespace {

typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                              boost::property<boost::edge_weight_t, double>, boost::no_property,
                              boost::listS>
    Patch_Graph;
typedef boost::graph_traits<Patch_Graph>::vertex_descriptor Graph_Vertex;
typedef boost::property_map<Patch_Graph, boost::vertex_index_t>::type Graph_Index_Map;

// Vertex marks while one decal is built; faces use kTaken and kOutside.
enum Mark : unsigned char { kUntouched = 0, kTaken = 1, kQueued = 2, kOutside = 3 };

// A fitted splat plane within 25 degrees of the surface under the point is kept (cosine).
constexpr double kPlaneAgrees = 0.90630778703665;

QVUtils::Vec3d To_Vec3d(const OpenMesh::Vec3d& v) { return {v[0], v[1], v[2]}; }

// The unfolding: as Dijkstra finishes each vertex (in order of edge-path distance), its
// coordinates are those of its predecessor plus the connecting edge laid into the tangent
// plane at the predecessor, read in the centre's frame carried over to that plane.
class gemap_trick_visitor : public boost::default_dijkstra_visitor {
public:
    gemap_trick_visitor(QVCAppMesh& mesh, QVCDecal& decal, const std::vector<unsigned int>& pred,
                        const std::vector<double>& dist, Graph_Index_Map index,
                        std::vector<int>& removal, double reach)
        : m_Mesh(&mesh), m_Decal(&decal), m_VertexMap(&decal.VertexIndices()), m_Pred(&pred),
          m_Dist(&dist), m_Index(index), m_Removal(&removal), m_Centre(decal.VertexIdx()),
          m_Reach(reach)
    {
        const QVCAppMesh::VertexHandle c = mesh.vertex_handle(m_Centre);
        m_N0 = To_Vec3d(mesh.property(mesh.get_VNormal_Prop(), c));
        const QVCAppMesh::QVCCurv& frame = mesh.property(mesh.get_VCurv_Prop(), c);
        m_E1 = To_Vec3d(frame.Vect1());
        m_E2 = To_Vec3d(frame.Vect2());
        if (decal.View_Sized())
            Orthonormal_Frame(m_N0, m_E1, m_E2);
    }

    // A right-handed orthonormal frame in the plane with normal n, e1 as close to the given
    // e1 as the plane allows. Curvature directions can be nearly parallel or off the plane on
    // noisy meshes, which would flatten the splat into stripes.
    static void Orthonormal_Frame(const QVUtils::Vec3d& n, QVUtils::Vec3d& e1, QVUtils::Vec3d& e2)
    {
        QVUtils::Vec3d t = e1 - n * n.Dot(e1);
        if (t.Length() < 1e-6) {
            const QVUtils::Vec3d axis = std::abs(n.x) < 0.9 ? QVUtils::Vec3d(1.0, 0.0, 0.0)
                                                              : QVUtils::Vec3d(0.0, 1.0, 0.0);
            t = axis - n * n.Dot(axis);
        }
        e1 = t.Normalized();
        e2 = n.Cross(e1).Normalized();
    }

    void finish_vertex(Graph_Vertex u, const Patch_Graph&) const
    {
        const std::size_t i = get(m_Index, u);
        const int g_u = (*m_VertexMap)[i];
        std::vector<OpenMesh::Vec2d>& params = m_Decal->ParameterArray();
        if (g_u == m_Centre) {
            params[i] = OpenMesh::Vec2d(0.0, 0.0);
            return;
        }
        if ((*m_Dist)[i] > m_Reach) {
            m_Removal->push_back(g_u);
            return;
        }
        const std::size_t p = (*m_Pred)[i];
        const int g_p = (*m_VertexMap)[p];
        const QVUtils::Vec3d n_p = Normal(g_p);
        const QVUtils::Vec3d t = Tangent_Edge(Position(g_u) - Position(g_p), n_p);
        if (g_p == m_Centre) {
            params[i] = OpenMesh::Vec2d(t.Dot(m_E1), t.Dot(m_E2));
            return;
        }
        params[i] = params[p] + Seed_Frame_Step(t, n_p);
    }

private:
    QVUtils::Vec3d Position(int v) const
    {
        return To_Vec3d(m_Mesh->property(m_Mesh->get_VPoint_Prop(), m_Mesh->vertex_handle(v)));
    }
    QVUtils::Vec3d Normal(int v) const
    {
        return To_Vec3d(m_Mesh->property(m_Mesh->get_VNormal_Prop(), m_Mesh->vertex_handle(v)));
    }

    // The edge laid into the plane with normal n, keeping its length.
    static QVUtils::Vec3d Tangent_Edge(const QVUtils::Vec3d& e, const QVUtils::Vec3d& n)
    {
        const double length = e.Length();
        QVUtils::Vec3d t = e - n * n.Dot(e);
        const double t_length = t.Length();
        if (t_length > 0.0)
            t *= length / t_length;
        return t;
    }

    // The step t read in the centre's frame rotated onto the plane with normal n_p. Parallel
    // normals give a near-zero axis and hence no rotation.
    OpenMesh::Vec2d Seed_Frame_Step(const QVUtils::Vec3d& t, const QVUtils::Vec3d& n_p) const
    {
        const QVUtils::Vec3d axis = m_N0.Cross(n_p).Normalized();
        // Rounding can push the cosine of unit normals just past 1.
        const double angle = std::acos(std::clamp(m_N0.Dot(n_p), -1.0, 1.0));
        const QVUtils::Quaterniond q(axis, angle);
        const QVUtils::Vec3d e1 = q.Rotate(m_E1).Normalized();
        const QVUtils::Vec3d e2 = q.Rotate(m_E2).Normalized();
        return OpenMesh::Vec2d(t.Dot(e1), t.Dot(e2));
    }

    QVCAppMesh* m_Mesh;
    QVCDecal* m_Decal;
    const std::vector<int>* m_VertexMap;
    const std::vector<unsigned int>* m_Pred;
    const std::vector<double>* m_Dist;
    Graph_Index_Map m_Index;
    std::vector<int>* m_Removal;
    int m_Centre;
    double m_Reach; // vertices farther along edges leave the patch
    QVUtils::Vec3d m_N0, m_E1, m_E2;
};

// The camera of the projector's view in model coordinates: the eye (w = 1) of a perspective
// projection, the direction towards the viewer (w = 0) of a parallel one.
cv::Vec4d Eye_Of(QVUtils::QVCOGLProjector& projector)
{
    const cv::Matx44d modelview = cv::Matx44d(projector.ModelviewMatrix()).t(); // column-major
    const bool parallel = projector.ProjectionMatrix()[15] != 0.0;
    const cv::Vec4d eye = parallel ? cv::Vec4d(0.0, 0.0, 1.0, 0.0) : cv::Vec4d(0.0, 0.0, 0.0, 1.0);
    return modelview.inv() * eye;
}

// Builds the patch of one decal at a time. The lists are kept between decals only to reuse
// their storage; the position map covers the whole mesh and is -1 outside the current patch.
class Patch_Builder {
public:
    Patch_Builder(QVCAppMesh& mesh, QVUtils::QVCOGLProjector& projector, bool surface_plane,
                  double patch_reach)
        : m_Mesh(mesh), m_VFlags(mesh.Vertex_Flags()), m_FFlags(mesh.Face_Flags()),
          m_Position(mesh.n_vertices(), -1), m_Eye(Eye_Of(projector)),
          m_Surface_Plane(surface_plane), m_Patch_Reach(patch_reach)
    {
        std::copy(projector.Viewport(), projector.Viewport() + 4, m_Viewport);
    }

    void Build(QVCDecal& decal)
    {
        decal.Parameterize_Init();
        const int c = decal.VertexIdx();
        if (c < 0 || c >= static_cast<int>(m_Mesh.n_vertices()))
            return; // no such vertex: the decal keeps an empty patch and is never drawn
        Grow_Region(decal);
        if (decal.View_Sized())
            Project_Onto_Tangent_Plane(decal);
        else
            Unfold(decal);
        Remove_Far_Vertices(decal);
        Fill_Vertices_And_Rectangle(decal);
        Fill_Texture_Coordinates(decal);
        Fill_Faces(decal);
        Reset_Marks();
    }

private:
    typedef QVCAppMesh::VertexHandle VH;

    const OpenMesh::Vec3d& Point(int v) const
    {
        return m_Mesh.property(m_Mesh.get_VPoint_Prop(), m_Mesh.vertex_handle(v));
    }

    // Depth-first growth over the vertices within the Euclidean radius, recording every
    // mesh edge between two of them once and sorting faces into patch and outside.
    void Grow_Region(QVCDecal& decal)
    {
        const int c = decal.VertexIdx();
        const OpenMesh::Vec3d p0 = Point(c);
        const double radius = Growth_Radius(decal);
        std::vector<int>& patch = decal.VertexIndices();
        m_Edges.clear();
        m_Weights.clear();
        m_Stack.assign(1, c);
        while (!m_Stack.empty()) {
            const int v = m_Stack.back();
            m_Stack.pop_back();
            m_Position[v] = static_cast<int>(patch.size());
            patch.push_back(v);
            m_TouchedVertices.push_back(v);
            m_VFlags[v] = kTaken;
            const OpenMesh::Vec3d& pv = Point(v);
            for (VH wh : m_Mesh.vv_range(m_Mesh.vertex_handle(v))) {
                const int w = wh.idx();
                if (m_VFlags[w] == kUntouched) {
                    if ((Point(w) - p0).norm() <= radius) {
                        m_Stack.push_back(w);
                        m_VFlags[w] = kQueued;
                        Record_Edge(v, w, pv);
                    } else if (decal.View_Sized()) {
                        Add_Leaf(w, patch);
                    } else {
                        m_VFlags[w] = kOutside;
                        m_TouchedVertices.push_back(w);
                    }
                } else if (m_VFlags[w] == kQueued) {
                    Record_Edge(v, w, pv);
                }
            }
            Sort_Faces_Around(v, decal.FaceIndices());
        }
    }

    // A view-sized splat may be smaller than a triangle and sit off its centre vertex: its
    // patch reaches an average edge past the texture circle, so the faces under the whole
    // circle are drawn.
    double Growth_Radius(QVCDecal& decal) const
    {
        if (!decal.View_Sized())
            return decal.Radius();
        const double offset = (decal.Point3D() - Point(decal.VertexIdx())).norm();
        return decal.Radius() + offset + m_Mesh.Avg_Edge();
    }

    // Edge paths are longer than straight lines; a view-sized patch keeps what its Euclidean
    // growth reached unless the path is much longer (the far side of a thin part).
    double Reach(QVCDecal& decal) const
    {
        return decal.View_Sized() ? 1.6 * Growth_Radius(decal) : decal.Radius();
    }

    // A vertex just beyond the radius joins the patch without growing it further, so every
    // face around a vertex inside is drawn whole: long thin faces would otherwise leave
    // stripes of the splat undrawn.
    void Add_Leaf(int w, std::vector<int>& patch)
    {
        m_Position[w] = static_cast<int>(patch.size());
        patch.push_back(w);
        m_TouchedVertices.push_back(w);
        m_VFlags[w] = kTaken;
    }

    void Record_Edge(int v, int w, const OpenMesh::Vec3d& pv)
    {
        m_Edges.emplace_back(v, w);
        m_Weights.push_back((Point(w) - pv).norm());
    }

    void Sort_Faces_Around(int v, std::vector<int>& faces)
    {
        for (QVCAppMesh::FaceHandle fh : m_Mesh.vf_range(m_Mesh.vertex_handle(v))) {
            const int f = fh.idx();
            if (m_FFlags[f] != kUntouched)
                continue;
            bool outside = false;
            for (VH u : m_Mesh.fv_range(fh))
                outside = outside || m_VFlags[u.idx()] == kOutside;
            if (outside) {
                m_FFlags[f] = kOutside;
            } else {
                faces.push_back(f);
                m_FFlags[f] = kTaken;
            }
            m_TouchedFaces.push_back(f);
        }
    }

    // Shortest edge paths from the centre over the patch graph; the visitor fills the
    // parameter coordinates and lists the vertices beyond the radius.
    void Unfold(QVCDecal& decal)
    {
        const std::size_t n = decal.VertexIndices().size();
        decal.ParameterArray().resize(n);
        for (std::pair<int, int>& e : m_Edges)
            e = {m_Position[e.first], m_Position[e.second]};
        Patch_Graph graph(m_Edges.begin(), m_Edges.end(), m_Weights.begin(), n);
        m_Pred.assign(n, 0);
        m_Dist.assign(n, 0.0);
        m_Removal.clear();
        const Graph_Index_Map index = get(boost::vertex_index, graph);
        const double inf = std::numeric_limits<double>::max();
        gemap_trick_visitor visitor(m_Mesh, decal, m_Pred, m_Dist, index, m_Removal,
                                    Reach(decal));
        boost::dijkstra_shortest_paths(
            graph, Graph_Vertex(0), boost::make_iterator_property_map(m_Pred.begin(), index),
            boost::make_iterator_property_map(m_Dist.begin(), index),
            get(boost::edge_weight, graph), index, std::less<double>(),
            boost::closed_plus<double>(inf), inf, 0.0, visitor);
    }

    // A view-sized splat spans a few triangles at most: its patch is laid flat by projecting
    // it onto the plane that fits the surface around Point3D. The plane comes from the
    // positions, not the vertex normals, which on meshes with flipped or folded faces can
    // stand across the surface and squash the splat into a stripe. Vertices far off the
    // plane (the other side of a thin part) leave the patch.
    void Project_Onto_Tangent_Plane(QVCDecal& decal)
    {
        const std::vector<int>& patch = decal.VertexIndices();
        const OpenMesh::Vec3d q = decal.Point3D();
        const QVUtils::Vec3d n = Splat_Normal(decal);
        QVCAppMesh::QVCCurv& frame = m_Mesh.property(m_Mesh.get_VCurv_Prop(),
                                                     m_Mesh.vertex_handle(decal.VertexIdx()));
        QVUtils::Vec3d e1 = To_Vec3d(frame.Vect1()), e2;
        gemap_trick_visitor::Orthonormal_Frame(n, e1, e2);
        const double thickness = 0.5 * Growth_Radius(decal);
        std::vector<OpenMesh::Vec2d>& params = decal.ParameterArray();
        params.resize(patch.size());
        m_Removal.clear();
        for (std::size_t i = 0; i < patch.size(); ++i) {
            const QVUtils::Vec3d d = To_Vec3d(Point(patch[i]) - q);
            params[i] = OpenMesh::Vec2d(d.Dot(e1), d.Dot(e2));
            if (i > 0 && std::abs(d.Dot(n)) > thickness)
                m_Removal.push_back(patch[i]);
        }
    }

    // The plane a view-sized splat is laid into: the plane fitted to the patch vertices near
    // Point3D, which follows the surface on smooth meshes, noisy ones included. On coarse,
    // boxy or thin parts those vertices also lie on the part's next sides or its far side,
    // and the fit can stand across the surface and turn the splat edge-on. With
    // m_Surface_Plane a fit turned more than 25 degrees from the surface the camera sees
    // under the splat gives way to that surface's normal.
    QVUtils::Vec3d Splat_Normal(QVCDecal& decal)
    {
        const std::vector<int> near = Near_Vertices(decal);
        const QVUtils::Vec3d fitted = Fitted_Normal(decal, near);
        QVUtils::Vec3d seen;
        if (!m_Surface_Plane || !Seen_Normal(decal, seen) ||
            std::abs(fitted.Dot(seen)) >= kPlaneAgrees)
            return fitted;
        return seen.Dot(Vertex_Normal(decal)) < 0.0 ? -seen : seen;
    }

    // The normal of the surface the camera sees under the splat: the patch faces that come
    // within the splat's radius of Point3D, each weighted by its area and by how squarely it
    // faces the camera, so the sides of a part seen edge-on and its far side do not count.
    // False when no such face faces the camera.
    bool Seen_Normal(QVCDecal& decal, QVUtils::Vec3d& normal) const
    {
        const QVUtils::Vec3d q = To_Vec3d(decal.Point3D());
        const QVUtils::Vec3d eye = Toward_Eye(q);
        const double r2 = decal.Radius() * decal.Radius();
        QVUtils::Vec3d sum;
        for (int f : decal.FaceIndices()) {
            QVUtils::Vec3d corner[3];
            Face_Corners(f, corner);
            const QVUtils::Vec3d n = (corner[1] - corner[0]).Cross(corner[2] - corner[0]);
            const double facing = n.Dot(eye);
            if (!(facing > 0.0))
                continue;
            const QVUtils::Vec3d d =
                QVUtils::Closest_On_Triangle(q, corner[0], corner[1], corner[2]) - q;
            if (d.Dot(d) <= r2)
                sum += n * (facing / n.Length());
        }
        if (!(sum.Length() > 0.0))
            return false;
        normal = sum * (1.0 / sum.Length());
        return true;
    }

    // The unit direction from p towards the camera.
    QVUtils::Vec3d Toward_Eye(const QVUtils::Vec3d& p) const
    {
        QVUtils::Vec3d t(m_Eye[0], m_Eye[1], m_Eye[2]);
        if (m_Eye[3] != 0.0)
            t = t * (1.0 / m_Eye[3]) - p;
        const double length = t.Length();
        return length > 0.0 ? t * (1.0 / length) : t;
    }

    QVUtils::Vec3d Vertex_Normal(QVCDecal& decal) const
    {
        return To_Vec3d(m_Mesh.property(m_Mesh.get_VNormal_Prop(),
                                        m_Mesh.vertex_handle(decal.VertexIdx())));
    }

    // The patch vertices within the splat's radius and an average edge of Point3D, in patch
    // order.
    std::vector<int> Near_Vertices(QVCDecal& decal) const
    {
        const OpenMesh::Vec3d q = decal.Point3D();
        const double reach = decal.Radius() + m_Mesh.Avg_Edge();
        std::vector<int> near;
        for (int v : decal.VertexIndices())
            if ((Point(v) - q).norm() <= reach)
                near.push_back(v);
        return near;
    }

    // The normal of the plane fitted to the given vertices (least squares), on the side of
    // the centre vertex's normal; that normal itself when they fix no plane.
    QVUtils::Vec3d Fitted_Normal(QVCDecal& decal, const std::vector<int>& near) const
    {
        const QVUtils::Vec3d vertex_normal = Vertex_Normal(decal);
        if (near.size() < 3)
            return vertex_normal;
        OpenMesh::Vec3d mean(0.0, 0.0, 0.0);
        for (int v : near)
            mean += Point(v);
        mean /= static_cast<double>(near.size());
        cv::Matx33d cov = cv::Matx33d::zeros();
        for (int v : near) {
            const OpenMesh::Vec3d d = Point(v) - mean;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    cov(r, c) += d[r] * d[c];
        }
        cv::Matx31d values;
        cv::Matx33d vectors;
        if (!cv::eigen(cov, values, vectors))
            return vertex_normal;
        // Eigenvalues come largest first; the last vector is the plane's normal.
        QVUtils::Vec3d n(vectors(2, 0), vectors(2, 1), vectors(2, 2));
        if (n.Length() < 1e-9)
            return vertex_normal;
        n.Normalize();
        return n.Dot(vertex_normal) < 0.0 ? -n : n;
    }

    void Face_Corners(int f, QVUtils::Vec3d corner[3]) const
    {
        m_Mesh.Face_Corners(m_Mesh.face_handle(f), corner);
    }

    void Remove_Far_Vertices(QVCDecal& decal)
    {
        if (m_Removal.empty())
            return;
        for (int v : m_Removal)
            m_VFlags[v] = kOutside;
        std::vector<int>& patch = decal.VertexIndices();
        std::vector<OpenMesh::Vec2d>& params = decal.ParameterArray();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < patch.size(); ++i) {
            if (m_VFlags[patch[i]] == kOutside)
                continue;
            patch[kept] = patch[i];
            params[kept] = params[i];
            m_Position[patch[kept]] = static_cast<int>(kept);
            ++kept;
        }
        patch.resize(kept);
        params.resize(kept);
    }

    void Fill_Vertices_And_Rectangle(QVCDecal& decal)
    {
        const std::vector<int>& patch = decal.VertexIndices();
        std::vector<OpenMesh::Vec3d>& points = decal.VertexArray();
        points.resize(patch.size());
        QVUtils::Pnt2d lo(1000000.0, 1000000.0), hi(-1000000.0, -1000000.0);
        const QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
        for (std::size_t i = 0; i < patch.size(); ++i) {
            points[i] = Point(patch[i]);
            double wx = 0.0, wy = 0.0, wz = 0.0;
            projector->Project(points[i][0], points[i][1], points[i][2], wx, wy, wz);
            lo = QVUtils::Pnt2d(std::min(lo.x, wx), std::min(lo.y, wy));
            hi = QVUtils::Pnt2d(std::max(hi.x, wx), std::max(hi.y, wy));
        }
        const double x0 = m_Viewport[0], x1 = m_Viewport[0] + m_Viewport[2] - 1;
        const double y0 = m_Viewport[1], y1 = m_Viewport[1] + m_Viewport[3] - 1;
        lo = QVUtils::Pnt2d(Clamp_Whole(lo.x, x0, x1), Clamp_Whole(lo.y, y0, y1));
        hi = QVUtils::Pnt2d(Clamp_Whole(hi.x, x0, x1), Clamp_Whole(hi.y, y0, y1));
        decal.Rectangle().Create(lo, hi);
    }

    // Written out rather than std::clamp, which has no answer for an empty viewport.
    static double Clamp_Whole(double x, double lo, double hi)
    {
        return std::trunc(std::max(lo, std::min(x, hi)));
    }

    // One scale for both axes puts the farthest vertex on the circle through the corners of
    // the unit texture square. A patch whose coordinates are all zero (every edge at the
    // centre has length 0) has no such scale: it gets no texture coordinates, so it is never
    // drawn, rather than coordinates of infinity.
    void Fill_Texture_Coordinates(QVCDecal& decal)
    {
        std::vector<OpenMesh::Vec2d>& params = decal.ParameterArray();
        double g = -1000000.0;
        for (const OpenMesh::Vec2d& p : params)
            g = std::max(g, p.norm());
        if (!(g > 0.0)) {
            decal.Scale() = 1.0;
            return;
        }
        const bool sized = decal.View_Sized() && decal.Radius() > 0.0;
        const double held = sized ? 0.0 : decal.Held_Scale();
        const double s = held > 0.0 ? held : std::sqrt(2.0) / (2.0 * (sized ? decal.Radius() : g));
        decal.Scale() = s;
        std::vector<OpenMesh::Vec2d>& tex = decal.TexCoordArray();
        tex.resize(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            params[i] *= s;
            tex[i] = params[i] + OpenMesh::Vec2d(0.5, 0.5);
        }
    }

    // Whether a face of a view-sized splat's patch comes near enough its point to belong to
    // it (within Patch_Reach radii); always, for other splats or with Patch_Reach 0.
    bool Near_Point(QVCDecal& decal, const unsigned int tri[3]) const
    {
        if (!(m_Patch_Reach > 0.0) || !decal.View_Sized() || !(decal.Radius() > 0.0))
            return true;
        const std::vector<OpenMesh::Vec3d>& points = decal.VertexArray();
        const QVUtils::Vec3d centre = To_Vec3d(decal.Point3D());
        const QVUtils::Vec3d nearest = QVUtils::Closest_On_Triangle(
            centre, To_Vec3d(points[tri[0]]), To_Vec3d(points[tri[1]]), To_Vec3d(points[tri[2]]));
        return (nearest - centre).Length() <= m_Patch_Reach * decal.Radius();
    }

    // Keeps the faces whose three vertices all stayed in the patch, and that come near the
    // splat's point (Near_Point).
    void Fill_Faces(QVCDecal& decal)
    {
        m_Faces.swap(decal.FaceIndices());
        decal.FaceIndices().clear();
        std::vector<unsigned int>& corners = decal.FaceArray();
        for (int f : m_Faces) {
            const QVCAppMesh::FaceHandle fh = m_Mesh.face_handle(f);
            int k = 0;
            unsigned int tri[3] = {0, 0, 0};
            bool outside = false;
            for (VH u : m_Mesh.fv_range(fh)) {
                if (k >= 3 || m_VFlags[u.idx()] == kOutside) {
                    outside = true;
                    break;
                }
                tri[k++] = static_cast<unsigned int>(m_Position[u.idx()]);
            }
            if (outside || k != 3 || !Near_Point(decal, tri))
                continue;
            decal.FaceIndices().push_back(f);
            corners.insert(corners.end(), tri, tri + 3);
        }
        m_Faces.clear();
    }

    void Reset_Marks()
    {
        for (int v : m_TouchedVertices) {
            m_VFlags[v] = kUntouched;
            m_Position[v] = -1;
        }
        for (int f : m_TouchedFaces)
            m_FFlags[f] = kUntouched;
        m_TouchedVertices.clear();
        m_TouchedFaces.clear();
    }

    QVCAppMesh& m_Mesh;
    std::vector<unsigned char>& m_VFlags;
    std::vector<unsigned char>& m_FFlags;
    std::vector<int> m_Position; // mesh vertex -> position in the patch, -1 outside it
    int m_Viewport[4] = {0, 0, 0, 0};
    std::vector<int> m_Stack;
    std::vector<int> m_TouchedVertices;
    std::vector<int> m_TouchedFaces;
    std::vector<std::pair<int, int>> m_Edges; // mesh indices while growing, then positions
    std::vector<double> m_Weights;
    std::vector<unsigned int> m_Pred;
    std::vector<double> m_Dist;
    std::vector<int> m_Removal; // mesh indices of vertices beyond the radius along edges
    std::vector<int> m_Faces;
    // The camera in model coordinates: a point (w != 0) when the view is in perspective, a
    // direction (w = 0) when it is parallel.
    cv::Vec4d m_Eye;
    bool m_Surface_Plane; // a view-sized splat lies in the plane of the surface it is seen on
    double m_Patch_Reach; // faces farther than this many radii from a view-sized splat's point
};

} // namespace

bool QVCGEMap::Parameterize(QVCAppMesh* mesh, std::vector<QVCDecal*>& decals,
                            QVCDecalParam* param)
{
    if (!mesh || decals.empty() || !param) {
        Throw_Debug_Msg("QVCGEMap", "Parameterize", "Invalid inputs");
        return false;
    }
    if (!mesh->has_Curvature() || !mesh->has_Vertex_Flags() || !mesh->has_Face_Flags()) {
        Throw_Debug_Msg("QVCGEMap", "Parameterize",
                        "No curvature/vertex flags/face flags information");
        return false;
    }
    Patch_Builder builder(*mesh, *QVUtils::QVCOGLProjector::InstancePtr(),
                          param->Surface_Plane(), param->Patch_Reach());
    for (QVCDecal* decal : decals)
        if (decal && decal->Visible())
            builder.Build(*decal);
    return true;
}

} // namespace ZarvicImage
