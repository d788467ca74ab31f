/*
 * Keeps a copy of the OpenGL camera and runs the GLU projections on that copy, so later matrix
 * changes do not affect results until the next capture. Either Init call refreshes whatever is not
 * locked, and needs a current context. Init_UnProject also copies the depth buffer, which the
 * UnProject overloads without a window depth look up.
 */
#include "utils/QVCOGLProjector.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace QVUtils {

void QVCOGLProjector::Capture()
{
    if (!m_ProjectLocked) {
        glGetIntegerv(GL_VIEWPORT, m_Viewport);
        glGetDoublev(GL_PROJECTION_MATRIX, m_Projection);
    }
    // The two locks are independent: a locked projection keeps its viewport too, while the
    // modelview may still follow the context.
    if (!m_ViewLocked)
        glGetDoublev(GL_MODELVIEW_MATRIX, m_Modelview);
}

void QVCOGLProjector::Init_Project() { Capture(); }

void QVCOGLProjector::Init_UnProject()
{
    Capture();
    int w = m_Viewport[2] > 0 ? m_Viewport[2] : 0;
    int h = m_Viewport[3] > 0 ? m_Viewport[3] : 0;
    // The depths are read anew even when both locks hold; a viewport without area leaves the
    // buffer empty, and Depth then gives 0.
    m_DepthBuffer.assign(static_cast<std::size_t>(w) * h, 0.0f);
    if (m_DepthBuffer.empty())
        return;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Row length 0 packs rows exactly w floats apart, as the index in Depth expects.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(m_Viewport[0], m_Viewport[1], w, h, GL_DEPTH_COMPONENT, GL_FLOAT,
                 m_DepthBuffer.data());
    glPopClientAttrib();
}

float QVCOGLProjector::Depth(int x, int y) const
{
    if (m_DepthBuffer.empty())
        return 0.0f;
    // Rows start at the bottom: with viewport (10, 20, 100, 50), pixel (12, 21) has index 1 * 100
    // + 2 = 102.
    long index = static_cast<long>(y - m_Viewport[1]) * m_Viewport[2] + (x - m_Viewport[0]);
    if (index < 0 || index >= static_cast<long>(m_DepthBuffer.size()))
        return 0.0f; // outside the captured viewport: callers pass pixels inside it
    return m_DepthBuffer[static_cast<std::size_t>(index)];
}

void QVCOGLProjector::Project(double x, double y, double z, double* win) const
{
    gluProject(x, y, z, m_Modelview, m_Projection, m_Viewport, &win[0], &win[1], &win[2]);
}

void QVCOGLProjector::Project(double x, double y, double z, double& wx, double& wy,
                              double& wz) const
{
    gluProject(x, y, z, m_Modelview, m_Projection, m_Viewport, &wx, &wy, &wz);
}

double QVCOGLProjector::Clip_W(double x, double y, double z) const
{
    double eye[4];
    for (int i = 0; i < 4; ++i)
        eye[i] = m_Modelview[i] * x + m_Modelview[4 + i] * y + m_Modelview[8 + i] * z +
                 m_Modelview[12 + i];
    // Only the fourth row of the column-major projection is needed; for a usual perspective it is
    // (0, 0, -1, 0), so eye z = -5 gives w = 5.
    return m_Projection[3] * eye[0] + m_Projection[7] * eye[1] + m_Projection[11] * eye[2] +
           m_Projection[15] * eye[3];
}

void QVCOGLProjector::UnProject(double wx, double wy, double* obj) const
{
    UnProject(wx, wy, obj[0], obj[1], obj[2]);
}

void QVCOGLProjector::UnProject(double wx, double wy, double& ox, double& oy, double& oz) const
{
    double wz = Depth(static_cast<int>(wx), static_cast<int>(wy));
    UnProject(wx, wy, wz, ox, oy, oz);
}

void QVCOGLProjector::UnProject(double wx, double wy, double wz, double* obj) const
{
    UnProject(wx, wy, wz, obj[0], obj[1], obj[2]);
}

void QVCOGLProjector::UnProject(double wx, double wy, double wz, double& ox, double& oy,
                                double& oz) const
{
    gluUnProject(wx, wy, wz, m_Modelview, m_Projection, m_Viewport, &ox, &oy, &oz);
}

} // namespace QVUtils
