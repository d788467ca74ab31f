#include "mesh/QVCCornerNormals.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QVMesh {

namespace {

using Mesh = QVCMeshBase;

// The fans of one vertex: faces around it labelled by the fan they belong to.
struct Vertex_Fans {
    std::vector<Mesh::FaceHandle> faces;
    std::vector<int> label;

    int Index(Mesh::FaceHandle f) const
    {
        const auto it = std::find(faces.begin(), faces.end(), f);
        return it == faces.end() ? -1 : static_cast<int>(it - faces.begin());
    }
    // Joins the fans of the faces at i and j: every face labelled as j's becomes i's.
    void Join(int i, int j)
    {
        const int from = label[static_cast<std::size_t>(j)];
        const int to = label[static_cast<std::size_t>(i)];
        if (from == to)
            return;
        for (int& l : label)
            if (l == from)
                l = to;
    }
    bool Split() const
    {
        return std::any_of(label.begin(), label.end(), [&](int l) { return l != label.front(); });
    }
};

// Joins the faces around v across every edge of v that is neither a crease nor a border.
// Faces joined by an edge are found by handle, so a vertex whose faces do not form one disc
// (a pinch, a non-manifold fan) is handled as well as a regular one.
Vertex_Fans Fans_Of(const Mesh& mesh, QVCCornerNormals::FNormals faces, Mesh::VertexHandle v,
                    double cos_crease)
{
    Vertex_Fans fans;
    for (Mesh::FaceHandle f : mesh.vf_range(v)) {
        fans.label.push_back(static_cast<int>(fans.faces.size()));
        fans.faces.push_back(f);
    }
    for (Mesh::HalfedgeHandle h : mesh.voh_range(v)) {
        const Mesh::FaceHandle a = mesh.face_handle(h);
        const Mesh::FaceHandle b = mesh.opposite_face_handle(h);
        if (!a.is_valid() || !b.is_valid() ||
            QVCCornerNormals::Is_Crease(mesh, faces, mesh.edge_handle(h), cos_crease))
            continue;
        const int i = fans.Index(a), j = fans.Index(b);
        if (i >= 0 && j >= 0)
            fans.Join(i, j);
    }
    return fans;
}

OpenMesh::Vec3d Unit(const OpenMesh::Vec3d& sum)
{
    const double length = sum.norm();
    return length != 0.0 ? OpenMesh::Vec3d(sum / length) : sum;
}

} // namespace

bool QVCCornerNormals::Is_Crease(const QVCMeshBase& mesh, FNormals faces,
                                 QVCMeshBase::EdgeHandle e, double cos_crease)
{
    const Mesh::HalfedgeHandle h = mesh.halfedge_handle(e, 0);
    const Mesh::FaceHandle a = mesh.face_handle(h);
    const Mesh::FaceHandle b = mesh.opposite_face_handle(h);
    if (!a.is_valid() || !b.is_valid())
        return false;
    const OpenMesh::Vec3d& na = mesh.property(faces, a);
    const OpenMesh::Vec3d& nb = mesh.property(faces, b);
    // A degenerate face has no direction to turn from.
    if (na.sqrnorm() == 0.0 || nb.sqrnorm() == 0.0)
        return false;
    return (na | nb) < cos_crease;
}

std::size_t QVCCornerNormals::Compute(QVCMeshBase& mesh, FNormals faces, VNormals vertices,
                                      double crease_degrees, HNormals corners)
{
    // Beyond 180 degrees no two faces can turn far enough apart: every vertex is one fan.
    const double cos_crease = crease_degrees >= 180.0
                                  ? -2.0
                                  : std::cos(std::max(crease_degrees, 0.0) * M_PI / 180.0);
    std::size_t split = 0;
    for (Mesh::VertexHandle v : mesh.vertices()) {
        const Vertex_Fans fans = Fans_Of(mesh, faces, v, cos_crease);
        const bool is_split = fans.Split();
        split += is_split ? 1 : 0;
        for (Mesh::HalfedgeHandle h : mesh.vih_range(v)) {
            const Mesh::FaceHandle f = mesh.face_handle(h);
            if (!f.is_valid())
                continue;
            if (!is_split) {
                mesh.property(corners, h) = mesh.property(vertices, v);
                continue;
            }
            const int fan = fans.label[static_cast<std::size_t>(fans.Index(f))];
            OpenMesh::Vec3d sum(0.0, 0.0, 0.0);
            for (std::size_t k = 0; k < fans.faces.size(); ++k)
                if (fans.label[k] == fan)
                    sum += mesh.property(faces, fans.faces[k]);
            mesh.property(corners, h) = Unit(sum);
        }
    }
    return split;
}

} // namespace QVMesh
