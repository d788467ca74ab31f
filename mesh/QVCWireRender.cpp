/*
 * Draws the mesh through the render kernel with its polygons rasterised as outlines, then restores
 * the OpenGL state.
 */
#include "mesh/QVCWireRender.h"

#include "mesh/QVCMesh.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCRenderKernel.h"

#include <GL/glew.h>

namespace QVMesh {

void QVCWireRender::Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel,
                           QVCRenderKernel* render_kernel, QVCRenderInfo* info)
{
    if (!render_kernel || !info)
        return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Edges of faces turned away from the viewer are to be drawn too.
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_COLOR_MATERIAL);
    glLineWidth(info->get_Line_Size());
    // The render kernel uses this colour when it sends no vertex colours.
    info->set_Internal_Color(info->get_Wire_Color());
    render_kernel->Render(mesh, mesh_kernel, info);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_CULL_FACE);
    glPopAttrib();
}

} // namespace QVMesh
