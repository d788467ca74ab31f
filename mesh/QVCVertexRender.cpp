/*
 * Checks that the index names a live vertex, then wraps it in a one-vertex primitive for Draw.
 */
#include "mesh/QVCVertexRender.h"

#include "mesh/QVCMesh.h"

namespace QVMesh {

void QVCVertexRender::Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a,
                             bool flag_b, bool flag_c)
{
    if (!info || index < 0 || index >= static_cast<int>(mesh.n_vertices()))
        return;
    QVCMesh::VertexHandle v = mesh.vertex_handle(index);
    // The status may be read just when the mesh has that property, so this is tested first.
    if (mesh.has_vertex_status() && mesh.status(v).deleted())
        return;
    Primitive primitive;
    primitive.vertices.push_back(v);
    Draw(mesh, *info, primitive, flag_a, flag_b, flag_c, 7.0f);
}

} // namespace QVMesh
