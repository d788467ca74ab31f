/*
 * Draws the wrapped component first, then the twelve edges of the mesh's bounding box as two loops
 * and four uprights.
 */
#include "mesh/QVCAABBDecorator.h"

#include "mesh/QVCMesh.h"

#include <GL/glew.h>

namespace QVMesh {

void QVCAABBDecorator::Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel,
                              QVCRenderKernel* render_kernel, QVCRenderInfo* info)
{
    QVCRenderDec::Render(mesh, mesh_kernel, render_kernel, info);
    Render_AABB(mesh);
}

void QVCAABBDecorator::Render_AABB(const QVCMesh& mesh)
{
    const QVCMesh::AABB* box = mesh.get_AABBPtr();
    // A null box still has the corners of a unit cube, which would otherwise be drawn about the
    // origin.
    if (!box || box->is_Null() || box->Corners().size() < 8)
        return;
    const auto& c = box->Corners();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glLineWidth(4.0f);
    glColor3ub(255, 0, 0);
    glBegin(GL_LINE_LOOP);
    for (int i : {0, 1, 2, 3})
        glVertex3dv(c[i].data());
    glEnd();
    glBegin(GL_LINE_LOOP);
    for (int i : {4, 5, 6, 7})
        glVertex3dv(c[i].data());
    glEnd();
    // The top loop starts above corner 2, so the uprights are 1-5, 0-6, 2-4 and 3-7; joining 0 to
    // 4 would draw a diagonal.
    glBegin(GL_LINES);
    for (int i : {1, 5, 0, 6, 2, 4, 3, 7})
        glVertex3dv(c[i].data());
    glEnd();
    glPopAttrib();
}

} // namespace QVMesh
