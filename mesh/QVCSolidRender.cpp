/*
 * Sets the OpenGL state for a filled mesh, passes the drawing to the render kernel and restores
 * the state afterwards.
 */
#include "mesh/QVCSolidRender.h"

#include "mesh/QVCMesh.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCRenderKernel.h"

#include <GL/glew.h>

namespace QVMesh {

void QVCSolidRender::Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel,
                            QVCRenderKernel* render_kernel, QVCRenderInfo* info)
{
    if (!render_kernel || !info)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
    glShadeModel(info->get_Shade_Mode());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    // Without this, lighting would ignore the colours that the render kernel sends.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Stored before the call because the kernel reads it when it has no vertex colours.
    info->set_Internal_Color(info->get_Mesh_Color());
    render_kernel->Render(mesh, mesh_kernel, info);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glPopAttrib();
}

} // namespace QVMesh
