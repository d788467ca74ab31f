/*
 * Draws all vertices of a mesh with a single array call, placed between the render kernel's Begin
 * and End, with the GL state saved before and restored after.
 */
#include "mesh/QVCPointRender.h"

#include "mesh/QVCMesh.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCRenderKernel.h"

#include <GL/glew.h>

namespace QVMesh {

void QVCPointRender::Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel,
                            QVCRenderKernel* render_kernel, QVCRenderInfo* info)
{
    if (!render_kernel || !info)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glPointSize(info->get_Point_Size());
    // Set before Begin, which receives the same info. glPopAttrib does not undo it, so the
    // internal colour stays changed after the call.
    info->set_Internal_Color(info->get_Vertex_Color());
    // Without positions Begin sets up no arrays, and drawing would read whatever was bound.
    if (mesh.n_vertices() > 0 && (mesh.get_VPoint_Prop().is_valid() || mesh.has_VBO())) {
        render_kernel->Begin(mesh, mesh_kernel, info);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(mesh.n_vertices()));
        render_kernel->End(mesh, mesh_kernel, info);
    }
    glPopAttrib();
}

} // namespace QVMesh
