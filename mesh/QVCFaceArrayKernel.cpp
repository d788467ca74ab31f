/*
 * Update flattens the faces into vertex indices and Render draws from that copy, so Update must
 * run again after the faces change. The indices are mesh vertex numbers, so the vertex arrays in
 * use must follow the same order.
 */
#include "mesh/QVCFaceArrayKernel.h"

#include "mesh/QVCMesh.h"

#include <GL/glew.h>

namespace QVMesh {

void QVCFaceArrayKernel::Update(QVCMesh& mesh)
{
    if (!mesh.is_Valid())
        return;
    if (!mp_Indices)
        mp_Indices = std::make_unique<std::vector<unsigned int>>();
    mp_Indices->clear();
    mp_Indices->reserve(3 * mesh.n_faces());
    const bool status = mesh.has_face_status();
    for (QVCMesh::FaceHandle f : mesh.faces()) {
        if (status && mesh.status(f).deleted())
            continue;
        int i = 0;
        for (QVCMesh::VertexHandle v : mesh.fv_range(f)) {
            // Three indices per face keep the triangles aligned; a face with more corners adds
            // only its first three.
            if (i++ == 3)
                break;
            mp_Indices->push_back(static_cast<unsigned int>(v.idx()));
        }
    }
}

void QVCFaceArrayKernel::Render(QVCMesh&)
{
    if (!mp_Indices || mp_Indices->empty())
        return;
    glPushMatrix();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mp_Indices->size()), GL_UNSIGNED_INT,
                   mp_Indices->data());
    glPopMatrix();
}

} // namespace QVMesh
