#include "gui/QVCQtPanel.h"

#include "gui/QVGlew.h"
#include "utils/Throw_Debug_Msg.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <cmath>

namespace ZarvicGui {

namespace {

QVOGLPanel::QVEnumMouseButton Panel_Button(Qt::MouseButtons buttons)
{
    using QVOGLPanel::QVEnumMouseButton;
    if (buttons & Qt::LeftButton)
        return QVEnumMouseButton::Left;
    if (buttons & Qt::RightButton)
        return QVEnumMouseButton::Right;
    if (buttons & Qt::MiddleButton)
        return QVEnumMouseButton::Middle;
    return QVEnumMouseButton::None;
}

} // namespace

QVCQtPanel::QVCQtPanel(QWidget* parent) : QOpenGLWidget(parent)
{
    setMouseTracking(true);
    Apply_Pixel_Format();
}

QVCQtPanel::~QVCQtPanel() = default;

void QVCQtPanel::Apply_Pixel_Format()
{
    const QVOGLPanel::QVCPixelFormat& pf = Pixel_Format();
    QSurfaceFormat format;
    // The engine draws with fixed-function OpenGL (matrix stacks, client arrays,
    // immediate mode), which only the compatibility profile keeps.
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    // Object masks are stencil masks: the main view must have a stencil buffer.
    format.setStencilBufferSize(pf.Stencil_Buffer_Bits);
    format.setAlphaBufferSize(pf.Alpha_Buffer_Bits);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(format);
}

bool QVCQtPanel::Make_Current()
{
    if (!context())
        return false;
    makeCurrent();
    return QOpenGLContext::currentContext() == context();
}

void QVCQtPanel::Invalidate() { update(); }

void QVCQtPanel::initializeGL()
{
    std::string error;
    m_GlewReady = Init_Glew(error);
    if (!m_GlewReady)
        Throw_Debug_Msg("QVCQtPanel", "initializeGL", error);
    emit Context_Ready();
}

void QVCQtPanel::paintGL()
{
    Render_Frame();
    // A paint handler may make another panel current (the light panel repaints the main
    // view); Qt composes this widget's frame with its own context afterwards.
    if (QOpenGLContext::currentContext() != context())
        makeCurrent();
}

void QVCQtPanel::resizeGL(int w, int h) { emit Resized(w, h); }

void QVCQtPanel::mousePressEvent(QMouseEvent* event)
{
    m_LastPos = event->position().toPoint();
    event->accept();
}

void QVCQtPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit Mouse_Moved(pos.x(), pos.y());
    const QVOGLPanel::QVEnumMouseButton button = Panel_Button(event->buttons());
    if (button != QVOGLPanel::QVEnumMouseButton::None) {
        // Widget rows grow downwards; the trackball's y axis points up.
        const QPoint delta = pos - m_LastPos;
        if (button == Trackball_Property().Move_Trigger.Mouse)
            Trackball_Property().Move_Res = Pixels_Per_Unit_At_Centre();
        if (Mouse_Drag(button, delta.x(), -delta.y()))
            update();
    }
    m_LastPos = pos;
}

void QVCQtPanel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

double QVCQtPanel::Pixels_Per_Unit_At_Centre()
{
    // The view is 2 d tan(fov / 2) / zoom units high at the distance d of the look-at centre,
    // where panning moves the picture.
    const QVOGLPanel::QVCCamera& camera = Camera();
    const QVOGLPanel::QVCCameraProp& prop = Camera_Property();
    const double distance = (camera.Center() - camera.Eye()).Length();
    const double zoom = prop.Zoom > 0.0 ? prop.Zoom : 1.0;
    const double units = 2.0 * distance * std::tan(prop.Fov * M_PI / 360.0) / zoom;
    return units > 0.0 && height() > 0 ? height() / units : 100.0;
}

void QVCQtPanel::wheelEvent(QWheelEvent* event)
{
    const QVOGLPanel::QVCTrackballProp& trackball = Trackball_Property();
    if (!trackball.Enabled || trackball.Zoom_Trigger.Mouse == QVOGLPanel::QVEnumMouseButton::None) {
        event->ignore();
        return;
    }
    // A notch (120) zooms by a quarter of a doubling; towards the user enlarges.
    const double notches = event->angleDelta().y() / 120.0;
    Camera().Zoom(notches * trackball.Zoom_Res / 4.0, trackball);
    update();
    event->accept();
}

} // namespace ZarvicGui
