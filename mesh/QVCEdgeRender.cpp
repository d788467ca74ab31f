/*
 * Turns an edge index into a primitive of two vertices and one edge, and hands it to the shared
 * Draw.
 */
#include "mesh/QVCEdgeRender.h"

#include "mesh/QVCMesh.h"

namespace QVMesh {

void QVCEdgeRender::Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a,
                           bool flag_b, bool flag_c)
{
    if (!info || index < 0 || index >= static_cast<int>(mesh.n_edges()))
        return;
    QVCMesh::EdgeHandle e = mesh.edge_handle(index);
    // A deleted edge keeps its index until garbage collection, so passing the range test is not
    // enough.
    if (mesh.has_edge_status() && mesh.status(e).deleted())
        return;
    Primitive primitive;
    QVCMesh::HalfedgeHandle h = mesh.halfedge_handle(e, 0);
    primitive.vertices = {mesh.from_vertex_handle(h), mesh.to_vertex_handle(h)};
    primitive.edges.push_back(e);
    Draw(mesh, *info, primitive, flag_a, flag_b, flag_c, 4.0f);
}

} // namespace QVMesh
