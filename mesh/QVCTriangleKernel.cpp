/*
 * Sends vertex indices alone, so Render relies on the arrays that the render kernel has set up
 * beforehand.
 */
#include "mesh/QVCTriangleKernel.h"

#include "mesh/QVCMesh.h"

#include <GL/glew.h>

namespace QVMesh {

void QVCTriangleKernel::Update(QVCMesh&) {}

void QVCTriangleKernel::Render(QVCMesh& mesh)
{
    glPushMatrix();
    for (QVCMesh::FaceHandle f : mesh.faces()) {
        GLuint indices[3];
        int i = 0;
        for (QVCMesh::VertexHandle v : mesh.fv_range(f)) {
            // Keeps a face with more corners from writing past the array; one with fewer is not
            // drawn.
            if (i == 3)
                break;
            indices[i++] = static_cast<GLuint>(v.idx());
        }
        if (i == 3)
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, indices);
    }
    glPopMatrix();
}

} // namespace QVMesh
