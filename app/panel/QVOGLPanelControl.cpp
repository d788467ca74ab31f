/*
 * Holds the view logic that does not depend on where the panel draws: saving and restoring the
 * camera, turning drags into camera motion, and drawing a frame. A frame goes from viewport and
 * clearing through the camera matrices and the optional grid to the Paint callback. Changing the
 * camera here does not request a repaint; that is left to the caller.
 */
#include "app/panel/QVOGLPanelControl.h"

#include "app/panel/QVCViewFile.h"

#include <GL/glew.h>

namespace QVOGLPanel {

bool QVOGLPanelControl::Read_Modelview(const std::string& path, std::string* error)
{
    // Starting from the current settings preserves Enabled, which the file lacks. The size stored
    // in the file is not applied to the panel.
    QVCViewFile file;
    file.Camera = m_Camera;
    file.Camera_Prop = m_CameraProp;
    if (!file.Read(path, error))
        return false;
    m_Camera = file.Camera;
    m_CameraProp = file.Camera_Prop;
    return true;
}

bool QVOGLPanelControl::Save_Modelview(const std::string& path, std::string* error) const
{
    QVCViewFile file;
    file.Camera = m_Camera;
    file.Camera_Prop = m_CameraProp;
    file.Width = Width();
    file.Height = Height();
    return file.Save(path, error);
}

void QVOGLPanelControl::Look_At(double ex, double ey, double ez, double cx, double cy,
                                double cz, double ux, double uy, double uz)
{
    // A fresh camera drops the earlier rotation, panning and zoom, which would otherwise still act
    // on the new frame.
    m_Camera = QVCCamera();
    m_Camera.Look_At(ex, ey, ez, cx, cy, cz, ux, uy, uz);
}

bool QVOGLPanelControl::Mouse_Drag(QVEnumMouseButton button, double dx, double dy)
{
    const QVCTrackballProp& t = m_TrackballProp;
    if (!t.Enabled || button == QVEnumMouseButton::None)
        return false;
    // Triggers are tested in the order rotate, move, zoom, so the first wins if two share a
    // button.
    if (button == t.Rotate_Trigger.Mouse) {
        m_Camera.Rotate(dx, dy, t);
        return true;
    }
    if (button == t.Move_Trigger.Mouse) {
        m_Camera.Move(dx, dy, t);
        return true;
    }
    if (button == t.Zoom_Trigger.Mouse) {
        m_Camera.Zoom(dy, t);
        return true;
    }
    return false;
}

void QVOGLPanelControl::Render_Frame()
{
    const int w = Width(), h = Height();
    glViewport(0, 0, w, h);
    const Color4ub& back = m_DisplayProp.Back_Color;
    glClearColor(back[0] / 255.0f, back[1] / 255.0f, back[2] / 255.0f, back[3] / 255.0f);
    glClearDepth(1.0);
    // The stencil buffer is not cleared here.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_CameraProp.Enabled)
        m_Camera.Apply(w, h, m_CameraProp);
    if (m_DisplayProp.Grid_Draw)
        Draw_Grid();
    if (Paint)
        Paint();
}

void QVOGLPanelControl::Draw_Grid() const
{
    // Lighting, texturing and the current colour are put back afterwards, so Paint sees the same
    // state with or without the grid.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const Color4ub& line = m_DisplayProp.Grid_Line;
    const Color4ub& axis = m_DisplayProp.Grid_Axis;
    glBegin(GL_LINES);
    // Gives 21 lines each way on the plane y = 0, from -1 to 1 in steps of 0.1; i = 0 draws the
    // two centre lines in the axis colour.
    for (int i = -10; i <= 10; ++i) {
        const Color4ub& c = i == 0 ? axis : line;
        glColor4ub(c[0], c[1], c[2], c[3]);
        glVertex3d(i * 0.1, 0, -1);
        glVertex3d(i * 0.1, 0, 1);
        glVertex3d(-1, 0, i * 0.1);
        glVertex3d(1, 0, i * 0.1);
    }
    glEnd();
    glPopAttrib();
}

} // namespace QVOGLPanel
