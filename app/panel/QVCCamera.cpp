#include "app/panel/QVCCamera.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVOGLPanel {

using QVUtils::Matrix4d;
using QVUtils::Quaterniond;
using QVUtils::Vec3d;

namespace {

constexpr double kPi = 3.14159265358979323846;

Matrix4d Look_At_Matrix(const Vec3d& eye, const Vec3d& center, const Vec3d& up)
{
    Vec3d f = (center - eye).Normalized();
    Vec3d s = f.Cross(up).Normalized();
    Vec3d u = s.Cross(f);
    Matrix4d m;
    m(0, 0) = s.x;  m(0, 1) = s.y;  m(0, 2) = s.z;
    m(1, 0) = u.x;  m(1, 1) = u.y;  m(1, 2) = u.z;
    m(2, 0) = -f.x; m(2, 1) = -f.y; m(2, 2) = -f.z;
    return m * Matrix4d::Translation(-eye);
}

} // namespace

QVCCamera QVCCamera::Default_Model_Camera()
{
    QVCCamera camera;
    // A unit box centred at (0, 0.5, 0) fills about 70 % of a 45-degree view from here.
    camera.Look_At(0, 0.5, 2.2, 0, 0.5, 0, 0, 1, 0);
    return camera;
}

namespace {

// The eye distance along z (from z = 0) at which the points' extent in one direction (values
// a, seen at depths z) just fills tangent t on both sides: with c the aim, every point needs
// a - c <= t (e - z) and c - a <= t (e - z).
double Fitting_Eye(const std::vector<double>& a, const std::vector<double>& z, double t)
{
    double hi = -std::numeric_limits<double>::max(), lo = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < a.size(); ++i) {
        hi = std::max(hi, a[i] + t * z[i]);
        lo = std::min(lo, a[i] - t * z[i]);
    }
    return (hi - lo) / (2.0 * t);
}

// The aim that centres the points' projections (a - c) / (e - z) for a given eye distance e:
// the sum of the largest and smallest projection falls as c grows.
double Centring_Aim(const std::vector<double>& a, const std::vector<double>& z, double e)
{
    double lo = *std::min_element(a.begin(), a.end());
    double hi = *std::max_element(a.begin(), a.end());
    for (int step = 0; step < 100; ++step) {
        const double c = 0.5 * (lo + hi);
        double most = -std::numeric_limits<double>::max(), least = -most;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const double u = (a[i] - c) / (e - z[i]);
            most = std::max(most, u);
            least = std::min(least, u);
        }
        // The midpoint of neighbouring doubles is one of them: after this step every step
        // repeats it, so the answer is final.
        const bool last = c == lo || c == hi;
        (most + least > 0.0 ? lo : hi) = c;
        if (last)
            break;
    }
    return 0.5 * (lo + hi);
}

} // namespace

namespace {

// Extent of a model along an axis, below which it counts as thin (share of its largest).
constexpr double kThinShare = 0.1;

// Where the framing looks from, as the view's right, up and backward axes in model
// coordinates.
struct View_Frame {
    Vec3d right, up, back;
    bool thin = false; // seen across the model's thin axis
    bool Default() const { return back == Vec3d(0, 0, 1); }
    Vec3d In(const Vec3d& p) const { return {right.Dot(p), up.Dot(p), back.Dot(p)}; }
    Vec3d Out(const Vec3d& p) const { return right * p.x + up * p.y + back * p.z; }
};

// A model this many times longer along the view than across it is seen from its long side.
constexpr double kLongSide = 1.5;

// The extent of a box of the given extents along an axis of the model's coordinates.
double Extent_Along(const Vec3d& extent, const Vec3d& axis)
{
    return std::abs(axis.x) * extent.x + std::abs(axis.y) * extent.y + std::abs(axis.z) * extent.z;
}

// The default direction looks down -z with y up. A model it would see edge-on or end-on, a
// thin line or a dot (a sheet lying flat, a relief standing sideways, a rod pointing at the
// eye), is seen across its thin axis instead: face-on when one axis is thin, from the side
// when x and y both are. Every other model keeps the default direction, or posed z up is seen
// from -y with z up: the front view of a file made z up. One lower along z than half its
// narrower width keeps the default direction, from above then: flat both ways, a plaque lying
// on its back or a coiled snake, its front would be nearly edge-on from every side. A car or a
// teapot, lower than half its length but not than half its width, is seen from its front.
// Posed to its long side, a model half as long again along the view as across it (an animal
// or a car facing the eye) is seen from its right side, where its legs, wheels and length
// show, instead of head-on.
View_Frame Frame_For(const std::vector<Vec3d>& points, const Model_Pose& pose)
{
    Vec3d lo = points.front(), hi = points.front();
    for (const Vec3d& p : points)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    const Vec3d extent = hi - lo;
    const double largest = std::max({extent.x, extent.y, extent.z});
    const auto thin = [&](double e) { return e < kThinShare * largest; };
    if (thin(extent.y) && !thin(extent.x) && !thin(extent.z)) // flat across y: from above
        return {Vec3d(1, 0, 0), Vec3d(0, 0, -1), Vec3d(0, 1, 0), true};
    if (thin(extent.x) && (thin(extent.y) || !thin(extent.z))) // across x, or long along z
        return {Vec3d(0, 0, -1), Vec3d(0, 1, 0), Vec3d(1, 0, 0), true};
    const View_Frame standing = pose.z_up && !(extent.z < 0.5 * std::min(extent.x, extent.y))
                                    ? View_Frame{Vec3d(1, 0, 0), Vec3d(0, 0, 1), Vec3d(0, -1, 0)}
                                    : View_Frame{Vec3d(1, 0, 0), Vec3d(0, 1, 0), Vec3d(0, 0, 1)};
    if (pose.long_side && Extent_Along(extent, standing.back) >=
                              kLongSide * Extent_Along(extent, standing.right))
        return {-standing.back, standing.up, standing.right}; // turned 90 degrees to the right
    return standing;
}

// The frame seen from a camera orbited about the model as QVCCamera::Orbit orbits one.
View_Frame Orbited(const View_Frame& frame, double yaw, double pitch)
{
    QVCCamera probe;
    probe.Look_At(frame.back.x, frame.back.y, frame.back.z, 0, 0, 0, frame.up.x, frame.up.y,
                  frame.up.z);
    probe.Orbit(yaw, pitch);
    const Vec3d back = probe.Eye().Normalized();
    const Vec3d up = probe.Up().Normalized();
    return {up.Cross(back).Normalized(), up, back, frame.thin};
}

} // namespace

namespace {

View_Frame Posed_Frame(const std::vector<Vec3d>& points, Model_Pose pose)
{
    const View_Frame frame = Frame_For(points, pose);
    return pose.yaw != 0.0 || pose.pitch != 0.0 ? Orbited(frame, pose.yaw, pose.pitch) : frame;
}

} // namespace

QVCCamera::View_Axes QVCCamera::Framing_Axes(const std::vector<Vec3d>& points, Model_Pose pose)
{
    if (points.empty())
        return {};
    const View_Frame frame = Posed_Frame(points, pose);
    return {frame.back, frame.up, frame.thin};
}

QVCCamera QVCCamera::Framed_Model_Camera(const std::vector<Vec3d>& points, int width,
                                         int height, const QVCCameraProp& prop, double fill,
                                         double yaw, double pitch, Model_Pose pose)
{
    QVCCamera camera = Default_Model_Camera();
    const bool orbited = yaw != 0.0 || pitch != 0.0;
    if (points.empty() || width < 1 || height < 1 || prop.Type != 0 || !(fill > 0.0)) {
        if (orbited)
            camera.Orbit(yaw, pitch);
        return camera;
    }
    const View_Frame base = Posed_Frame(points, pose);
    const View_Frame frame = orbited ? Orbited(base, yaw, pitch) : base;
    // In the frame's coordinates the camera looks down -z with y up: a point p seen from an
    // eye at (cx, cy, ez) lands at ((p.x - cx), (p.y - cy)) / (ez - p.z) in view tangents.
    const double ty = std::tan(prop.Fov * kPi / 360.0) * fill;
    const double tx = ty * width / height;
    std::vector<double> x, y, z;
    for (const Vec3d& model : points) {
        const Vec3d p = frame.Default() ? model : frame.In(model);
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    const auto [lo_z, hi_z] = std::minmax_element(z.begin(), z.end());
    const double size = std::max({*std::max_element(x.begin(), x.end()) -
                                      *std::min_element(x.begin(), x.end()),
                                  *std::max_element(y.begin(), y.end()) -
                                      *std::min_element(y.begin(), y.end()),
                                  *hi_z - *lo_z, 1e-9});
    // The tighter direction decides the distance; the eye never comes closer than just in
    // front of the nearest point.
    const double ez =
        std::max({Fitting_Eye(x, z, tx), Fitting_Eye(y, z, ty), *hi_z + 0.05 * size});
    const double cx = Centring_Aim(x, z, ez), cy = Centring_Aim(y, z, ez);
    const double cz = 0.5 * (*lo_z + *hi_z);
    // The trackball turns about the look-at centre: the middle of the model.
    if (frame.Default()) {
        camera.Look_At(cx, cy, ez, cx, cy, cz, 0, 1, 0);
        return camera;
    }
    const Vec3d eye = frame.Out(Vec3d(cx, cy, ez)), centre = frame.Out(Vec3d(cx, cy, cz));
    camera.Look_At(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, frame.up.x, frame.up.y,
                   frame.up.z);
    return camera;
}

void QVCCamera::Look_At(double ex, double ey, double ez, double cx, double cy, double cz,
                        double ux, double uy, double uz)
{
    m_Eye = Vec3d(ex, ey, ez);
    m_Center = Vec3d(cx, cy, cz);
    m_Up = Vec3d(ux, uy, uz);
}

void QVCCamera::Orbit(double yaw_degrees, double pitch_degrees)
{
    Vec3d offset = m_Eye - m_Center;
    Vec3d up = m_Up.Normalized();
    Quaterniond yaw(up, yaw_degrees * kPi / 180.0);
    offset = yaw.Rotate(offset);
    Vec3d side = offset.Cross(up).Normalized(); // points to the camera's left after yaw
    Quaterniond pitch(side, pitch_degrees * kPi / 180.0);
    m_Eye = m_Center + pitch.Rotate(offset);
    m_Up = pitch.Rotate(up);
}

void QVCCamera::Rotate(double dx, double dy, const QVCTrackballProp& trackball)
{
    double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0 || trackball.Delta_Res <= 0.0)
        return;
    // The drag turns the scene about the view-space axis perpendicular to it; express that
    // axis in the scene's frame before composing with the current rotation.
    Matrix4d view = Look_At_Matrix(m_Eye, m_Center, m_Up);
    Vec3d axis_view(-dy, dx, 0.0);
    Vec3d axis_world = view.Transposed().Transform_Vector(axis_view);
    Quaterniond turn(axis_world, length / trackball.Delta_Res * kPi);
    m_Rotation = turn * m_Rotation;
}

void QVCCamera::Move(double dx, double dy, const QVCTrackballProp& trackball)
{
    if (trackball.Move_Res <= 0.0)
        return;
    m_PanX += dx / trackball.Move_Res;
    m_PanY += dy / trackball.Move_Res;
}

void QVCCamera::Zoom(double dy, const QVCTrackballProp& trackball)
{
    if (trackball.Zoom_Res <= 0.0)
        return;
    m_Zoom = std::clamp(m_Zoom * std::pow(2.0, dy / trackball.Zoom_Res), 1e-4, 1e4);
}

Matrix4d QVCCamera::Projection_Matrix(int width, int height, const QVCCameraProp& prop) const
{
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    const double zoom = prop.Zoom > 0.0 ? prop.Zoom : 1.0;
    const double top_at_near = prop.Near * std::tan(prop.Fov * kPi / 360.0) / zoom;
    Matrix4d p;
    if (prop.Type == 1) {
        // Orthographic with the extent the perspective view has at the look-at centre.
        double distance = (m_Center - m_Eye).Length();
        double top = distance * std::tan(prop.Fov * kPi / 360.0) / zoom;
        double right = top * aspect;
        p(0, 0) = 1.0 / right;
        p(1, 1) = 1.0 / top;
        p(2, 2) = -2.0 / (prop.Far - prop.Near);
        p(2, 3) = -(prop.Far + prop.Near) / (prop.Far - prop.Near);
        return p;
    }
    const double right = top_at_near * aspect;
    p(0, 0) = prop.Near / right;
    p(1, 1) = prop.Near / top_at_near;
    p(2, 2) = -(prop.Far + prop.Near) / (prop.Far - prop.Near);
    p(2, 3) = -2.0 * prop.Far * prop.Near / (prop.Far - prop.Near);
    p(3, 2) = -1.0;
    p(3, 3) = 0.0;
    return p;
}

Matrix4d QVCCamera::Modelview_Matrix() const
{
    return Matrix4d::Translation(Vec3d(m_PanX, m_PanY, 0.0)) *
           Look_At_Matrix(m_Eye, m_Center, m_Up) * Matrix4d::Translation(m_Center) *
           Matrix4d::Scaling(m_Zoom) * m_Rotation.To_Matrix() *
           Matrix4d::Translation(-m_Center);
}

void QVCCamera::Apply(int width, int height, const QVCCameraProp& prop) const
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(Projection_Matrix(width, height, prop).Data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(Modelview_Matrix().Data());
}

bool QVCCamera::operator==(const QVCCamera& o) const
{
    return m_Eye == o.m_Eye && m_Center == o.m_Center && m_Up == o.m_Up &&
           m_Rotation.W() == o.m_Rotation.W() && m_Rotation.X() == o.m_Rotation.X() &&
           m_Rotation.Y() == o.m_Rotation.Y() && m_Rotation.Z() == o.m_Rotation.Z() &&
           m_PanX == o.m_PanX && m_PanY == o.m_PanY && m_Zoom == o.m_Zoom;
}

} // namespace QVOGLPanel
