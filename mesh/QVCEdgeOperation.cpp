/*
 * Looks up an edge by testing the point against the segment between each edge's two end positions,
 * and gives -1 when none matches.
 */
#include "mesh/QVCEdgeOperation.h"

#include "mesh/QVCMesh.h"

namespace QVMesh {

int QVCEdgeOperation::Find(QVCMesh& mesh, const OpenMesh::Vec3d& point)
{
    if (!mesh.is_Valid() || !mesh.get_VPoint_Prop().is_valid())
        return -1;
    const bool status = mesh.has_edge_status();
    for (QVCMesh::EdgeHandle e : mesh.all_edges()) {
        // all_edges also visits edges marked deleted, and their status can be read only if the
        // mesh carries that property.
        if (status && mesh.status(e).deleted())
            continue;
        QVCMesh::HalfedgeHandle h = mesh.halfedge_handle(e, 0);
        const auto& a = mesh.property(mesh.get_VPoint_Prop(), mesh.from_vertex_handle(h));
        const auto& b = mesh.property(mesh.get_VPoint_Prop(), mesh.to_vertex_handle(h));
        if (IfPointOnEdge(point, a, b))
            return e.idx();
    }
    return -1;
}

} // namespace QVMesh
