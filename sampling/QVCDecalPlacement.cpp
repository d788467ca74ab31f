/*
 * Puts decals on a mesh, at a vertex or at a weighted point of a face, and derives their window
 * position, radius and visibility. Set_Vertex and Set_Surface_Point record what the decal rides,
 * and Follow_Surface replays that record once the mesh has moved. Placement comes before
 * Set_Radius, which reads VertexIdx, and before the visibility test, which reads Point2D and
 * Point3D. Projection goes through the shared projector, so its camera must be the one the mask's
 * depth map was made with.
 */
#include "sampling/QVCDecalPlacement.h"

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecal.h"
#include "param/QVCDecalParam.h"
#include "sampling/QVCSampleMask.h"
#include "utils/QVCOGLProjector.h"

#include <algorithm>
#include <limits>

namespace ZarvicImage {

void QVCDecalPlacement::Prepare_Mesh(QVCAppMesh& mesh)
{
    // The size comparison is the only test for stale data: moving vertices without changing their
    // number does not recompute the edge lengths.
    if (mesh.Max_VertexEdges().size() != mesh.n_vertices())
        mesh.Preprocess();
}

OpenMesh::Vec3d QVCDecalPlacement::Position(QVCAppMesh& mesh, int v)
{
    const QVCAppMesh::VertexHandle vh = mesh.vertex_handle(static_cast<unsigned int>(v));
    const QVCAppMesh::VPoint_Handle points = mesh.get_VPoint_Prop();
    // Without the position property the mesh's own stored point serves. v is not range-checked
    // here.
    return points.is_valid() ? mesh.property(points, vh) : OpenMesh::Vec3d(mesh.point(vh));
}

double QVCDecalPlacement::Floor_At_Longest_Edge(QVCAppMesh& mesh, int v, double r)
{
    const std::vector<double>& longest = mesh.Max_VertexEdges();
    // An index outside the table leaves r alone. With a longest edge of 0.8, r = 0.5 becomes 0.8
    // and r = 1.2 stays.
    if (v >= 0 && static_cast<std::size_t>(v) < longest.size() && r < longest[v])
        return longest[v];
    return r;
}

void QVCDecalPlacement::Set_Radius(QVCDecal& decal, QVCAppMesh& mesh,
                                   const QVCDecalParam& param, double base)
{
    // A view-sized decal's patch reaches past its circle (see the patch builder), so it needs
    // no floor to keep a triangle around its centre.
    const double jittered = param.Jitter_Scale() * base;
    // The jitter is drawn before this choice, so both kinds of decal advance the random sequence
    // alike.
    const double r =
        decal.View_Sized() ? jittered : Floor_At_Longest_Edge(mesh, decal.VertexIdx(), jittered);
    decal.Radius() = r;
    decal.Radius2() = r;
}

void QVCDecalPlacement::Project_Centre(QVCDecal& decal)
{
    const OpenMesh::Vec3d& p = decal.Point3D();
    double win[3];
    QVUtils::QVCOGLProjector::InstancePtr()->Project(p[0], p[1], p[2], win);
    decal.Point2D() = OpenMesh::Vec3d(win[0], win[1], win[2]);
}

void QVCDecalPlacement::Set_Vertex(QVCDecal& decal, QVCAppMesh& mesh, int v)
{
    // A negative face marks a vertex rider. Follow_Surface tests this sign, so a leftover face
    // index would pull the decal back to that face.
    decal.Ride_Face() = -1;
    decal.VertexIdx() = v;
    decal.Point3D() = Position(mesh, v);
    Project_Centre(decal);
}

OpenMesh::Vec3d QVCDecalPlacement::Surface_Position(QVCAppMesh& mesh, int f,
                                                    const OpenMesh::Vec3d& w)
{
    OpenMesh::Vec3d p(0, 0, 0);
    int corner = 0;
    // Weights pair with corners by circulation order, so they must have been made in that order.
    // Weights (0.5, 0.5, 0) give the midpoint of the first two corners.
    for (QVCAppMesh::VertexHandle v : mesh.fv_range(mesh.face_handle(f)))
        if (corner < 3)
            p += w[corner++] * Position(mesh, v.idx());
    return p;
}

void QVCDecalPlacement::Set_Surface_Point(QVCDecal& decal, QVCAppMesh& mesh, int f,
                                          const OpenMesh::Vec3d& w)
{
    decal.Ride_Face() = f;
    decal.Ride_Weights() = w;
    int corner = 0, nearest = -1;
    double most = -1.0;
    // The corner counter advances inside the condition, hence the corner - 1 below. The strict
    // comparison keeps the first corner on a tie: (0.4, 0.4, 0.2) picks the first.
    for (QVCAppMesh::VertexHandle v : mesh.fv_range(mesh.face_handle(f)))
        if (corner < 3 && w[corner++] > most) {
            most = w[corner - 1];
            nearest = v.idx();
        }
    decal.VertexIdx() = nearest;
    decal.Point3D() = Surface_Position(mesh, f, w);
    Project_Centre(decal);
}

void QVCDecalPlacement::Follow_Surface(QVCDecal& decal, QVCAppMesh& mesh)
{
    if (decal.Ride_Face() >= 0)
        Set_Surface_Point(decal, mesh, decal.Ride_Face(), decal.Ride_Weights());
    else
        Set_Vertex(decal, mesh, decal.VertexIdx());
}

double QVCDecalPlacement::Surface_Gap(const QVCDecal& decal, const QVCSampleMask& mask,
                                      int reach)
{
    QVCDecal& d = const_cast<QVCDecal&>(decal); // the accessors are not const
    const OpenMesh::Vec3d& win = d.Point2D();
    // Stays infinite when no pixel yields a depth, which no finite tolerance accepts.
    double gap = std::numeric_limits<double>::infinity();
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const double x = win[0] + dx, y = win[1] + dy;
            float depth = 0.0f;
            if (!mask.get_Depth(x, y, depth))
                continue;
            OpenMesh::Vec3d seen;
            // Gaps are measured in mesh space rather than in window depth, so the tolerance is a
            // plain length. A reach of 1 tries 9 pixels and keeps the smallest gap.
            QVUtils::QVCOGLProjector::InstancePtr()->UnProject(x, y, depth, seen[0], seen[1],
                                                               seen[2]);
            gap = std::min(gap, (d.Point3D() - seen).norm());
        }
    return gap;
}

void QVCDecalPlacement::Set_Visibility(QVCDecal& decal, const QVCSampleMask& mask,
                                       double tolerance)
{
    decal.Visible() = Surface_Gap(decal, mask, 0) <= tolerance;
}

double QVCDecalPlacement::Depth_Tolerance(QVCAppMesh& mesh, double ratio)
{
    const QVCAppMesh::AABB* box = mesh.get_AABBPtr();
    return box ? ratio * box->Diagonal().norm() : 0.0;
}

} // namespace ZarvicImage
