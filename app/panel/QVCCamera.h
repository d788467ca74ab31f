#pragma once

#include "app/panel/QVOGLPanelProps.h"
#include "utils/MathTypes.h"

#include <string>
#include <vector>

namespace QVOGLPanel {

// How a model's framing of its own sees it before any orbit its caller asks for: standing on
// its z end (seen from -y with z up, as z-up files are meant to be seen, in place of the
// default direction), from its long side when it is much longer along that view than across
// it, and orbited (degrees, as QVCCamera::Orbit).
struct Model_Pose {
    bool z_up = false;
    bool long_side = false;
    double yaw = 0.0, pitch = 0.0;
};

// The camera of a GL panel: a look-at frame plus the trackball state (rotation of the scene
// about the look-at centre, panning in view units and zoom). Both panels, the window's and
// the offscreen one, share this model, so a ".view" file means the same view everywhere.
class QVCCamera {
public:
    using Vec3d = QVUtils::Vec3d;
    using Matrix4d = QVUtils::Matrix4d;
    using Quaterniond = QVUtils::Quaterniond;

    // Frames a model loaded with the image options (centred, largest side 1, resting on
    // y = 0) from the front, with a margin.
    static QVCCamera Default_Model_Camera();
    // The default camera's direction (or, posed z up, the view from -y with z up), moved and
    // aimed so that the given points (a model's vertices) fill `fill` of the view of width x
    // height in its tighter direction, centred. That direction is first orbited about the
    // model by the pose's orbit, then by yaw and pitch (degrees, as Orbit). Perspective cameras
    // only; the default camera (orbited) without points, whatever the pose.
    static QVCCamera Framed_Model_Camera(const std::vector<Vec3d>& points, int width, int height,
                                         const QVCCameraProp& prop, double fill,
                                         double yaw = 0.0, double pitch = 0.0, Model_Pose pose = {});

    // Where the framing of a model looks from before the caller's orbit: its view's backward
    // and up axes in model coordinates, (0 0 1) and (0 1 0) for the default direction, (0 -1 0)
    // and (0 0 1) for a model posed z up, either turned 90 degrees to the right for a model
    // posed to its long side that is seen end-on; a thin model is seen across its thin axis
    // whatever its pose; the pose's orbit turns any of them.
    struct View_Axes {
        Vec3d back{0.0, 0.0, 1.0}, up{0.0, 1.0, 0.0};
        bool thin = false; // seen across the model's thin axis
    };
    static View_Axes Framing_Axes(const std::vector<Vec3d>& points, Model_Pose pose = {});

    void Look_At(double ex, double ey, double ez, double cx, double cy, double cz, double ux,
                 double uy, double uz);
    // Moves the eye around the centre: yaw about the up axis, pitch about the side axis
    // (degrees; positive yaw to the camera's right, positive pitch upwards).
    void Orbit(double yaw_degrees, double pitch_degrees);

    // Trackball actions from mouse deltas in pixels (x right, y up).
    void Rotate(double dx, double dy, const QVCTrackballProp& trackball);
    void Move(double dx, double dy, const QVCTrackballProp& trackball);
    void Zoom(double dy, const QVCTrackballProp& trackball);

    Matrix4d Projection_Matrix(int width, int height, const QVCCameraProp& prop) const;
    Matrix4d Modelview_Matrix() const;
    // Loads both matrices into the current OpenGL context.
    void Apply(int width, int height, const QVCCameraProp& prop) const;

    const Vec3d& Eye() const { return m_Eye; }
    const Vec3d& Center() const { return m_Center; }
    const Vec3d& Up() const { return m_Up; }
    const Quaterniond& Rotation() const { return m_Rotation; }
    double Pan_X() const { return m_PanX; }
    double Pan_Y() const { return m_PanY; }
    double Zoom_Factor() const { return m_Zoom; }

    void set_Rotation(const Quaterniond& q) { m_Rotation = q; }
    void set_Pan(double x, double y) { m_PanX = x; m_PanY = y; }
    void set_Zoom_Factor(double z) { m_Zoom = z; }

    bool operator==(const QVCCamera& o) const;

private:
    Vec3d m_Eye{0, 0, 1};
    Vec3d m_Center{0, 0, 0};
    Vec3d m_Up{0, 1, 0};
    Quaterniond m_Rotation;
    double m_PanX = 0.0;
    double m_PanY = 0.0;
    double m_Zoom = 1.0;
};

} // namespace QVOGLPanel
