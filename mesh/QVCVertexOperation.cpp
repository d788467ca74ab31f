/*
 * Measures the distance to each vertex not marked deleted and keeps the smallest, so the cost
 * grows with the mesh.
 */
#include "mesh/QVCVertexOperation.h"

#include "mesh/QVCMesh.h"

namespace QVMesh {

int QVCVertexOperation::Find(QVCMesh& mesh, const OpenMesh::Vec3d& point)
{
    if (!mesh.is_Valid() || !mesh.get_VPoint_Prop().is_valid())
        return -1;
    const bool status = mesh.has_vertex_status();
    double best = 99999.0;
    int found = -1;
    for (QVCMesh::VertexHandle v : mesh.all_vertices()) {
        if (status && mesh.status(v).deleted())
            continue;
        const double d = (mesh.property(mesh.get_VPoint_Prop(), v) - point).norm();
        if (d < best) {
            best = d;
            found = v.idx();
        }
    }
    // An empty mesh leaves best at 99999 and gives -1; a distance of exactly 0.01 still counts.
    return best > 0.01 ? -1 : found;
}

} // namespace QVMesh
