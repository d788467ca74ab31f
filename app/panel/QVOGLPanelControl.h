#pragma once

#include "app/panel/QVCCamera.h"
#include "app/panel/QVOGLPanelProps.h"

#include <functional>
#include <string>

namespace QVOGLPanel {

// An OpenGL view: owns a context, a camera with its trackball and the view settings.
// The window's panel (gui/) and the offscreen panel (headless runs, tests) implement it.
class QVOGLPanelControl {
public:
    virtual ~QVOGLPanelControl() = default;

    // Makes this panel's context current on the calling thread.
    virtual bool Make_Current() = 0;
    // Asks for a repaint. The offscreen panel repaints at once; a window panel schedules it.
    virtual void Invalidate() = 0;
    // Whether anyone reads what a repaint draws; when not, a paint may leave out drawing that
    // changes nothing but pixels.
    virtual bool Repaints_Read() const { return true; }
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Raised with the context current, colour and depth cleared to the back colour and the
    // camera applied (viewport, projection, modelview).
    std::function<void()> Paint;

    bool Read_Modelview(const std::string& path, std::string* error = nullptr);
    bool Save_Modelview(const std::string& path, std::string* error = nullptr) const;
    void Look_At(double ex, double ey, double ez, double cx, double cy, double cz, double ux,
                 double uy, double uz);

    QVCCameraProp& Camera_Property() { return m_CameraProp; }
    QVCDisplayProp& Display_Property() { return m_DisplayProp; }
    QVCPixelFormat& Pixel_Format() { return m_PixelFormat; }
    QVCTrackballProp& Trackball_Property() { return m_TrackballProp; }
    bool Empty_Panel() const { return false; }

    QVCCamera& Camera() { return m_Camera; }
    const QVCCamera& Camera() const { return m_Camera; }

    // A mouse drag of (dx, dy) pixels with a button held: rotates, moves or zooms the
    // camera according to the trackball triggers. Returns true when the camera changed.
    bool Mouse_Drag(QVEnumMouseButton button, double dx, double dy);

protected:
    // Clears, applies the camera and raises Paint; the context must be current.
    void Render_Frame();

private:
    void Draw_Grid() const;

    QVCCamera m_Camera;
    QVCCameraProp m_CameraProp;
    QVCDisplayProp m_DisplayProp;
    QVCPixelFormat m_PixelFormat;
    QVCTrackballProp m_TrackballProp;
};

} // namespace QVOGLPanel
