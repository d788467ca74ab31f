/*
 * Gathers a face with its surrounding vertices and edges into one primitive and hands it to the
 * shared Draw.
 */
#include "mesh/QVCFaceRender.h"

#include "mesh/QVCMesh.h"

namespace QVMesh {

void QVCFaceRender::Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a,
                           bool flag_b, bool flag_c)
{
    // The range is tested before the index becomes a handle, since the status lookup below needs
    // an existing face.
    if (!info || index < 0 || index >= static_cast<int>(mesh.n_faces()))
        return;
    QVCMesh::FaceHandle f = mesh.face_handle(index);
    if (mesh.has_face_status() && mesh.status(f).deleted())
        return;
    Primitive primitive;
    for (QVCMesh::VertexHandle v : mesh.fv_range(f))
        primitive.vertices.push_back(v);
    for (QVCMesh::EdgeHandle e : mesh.fe_range(f))
        primitive.edges.push_back(e);
    primitive.faces.push_back(f);
    Draw(mesh, *info, primitive, flag_a, flag_b, flag_c, 4.0f);
}

} // namespace QVMesh
