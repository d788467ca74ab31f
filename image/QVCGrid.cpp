/*
 * Stores a rectangle whose corners name pixels, so both extremes belong to it and a side is the
 * corner difference plus one. The Create overloads set corners, sides and midpoint together; the
 * hit tests, index and area read those stored values. The XForm stays apart: it affects only the
 * display transform, offered as a matrix or pushed on the OpenGL stack, and no hit test sees it.
 * Each Push_Display_Transform needs a matching Pop_Display_Transform after the drawing.
 */
#include "image/QVCGrid.h"

#include "utils/QVClassic.h"

#include <GL/glew.h>

#include <cmath>

namespace ZarvicImage {

using QVUtils::Matrix4d;
using QVUtils::Pnt2d;
using QVUtils::Vec3d;

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

QVCGrid::QVCGrid(const Pnt2d& lb, double width, double height) { Create(lb, width, height); }

QVCGrid::QVCGrid(const QVCGrid& other)
    : m_Width(other.m_Width), m_Height(other.m_Height), m_Center(other.m_Center),
      m_Corners(other.m_Corners)
{
}

QVCGrid& QVCGrid::operator=(const QVCGrid& other)
{
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_Center = other.m_Center;
    m_Corners = other.m_Corners;
    return *this;
}

void QVCGrid::Clear()
{
    m_Width = 0.0;
    m_Height = 0.0;
    m_Center = Pnt2d(0.0, 0.0);
    m_Corners.fill(Pnt2d(0.0, 0.0));
}

// The far corner is the last pixel inside, hence the - 1: lb (10, 20) with 4 x 3 pixels gives
// corner 2 at (13, 22) and centre (11.5, 21).
void QVCGrid::Create(const Pnt2d& lb, double width, double height)
{
    m_Corners[0] = lb;
    m_Corners[1] = Pnt2d(lb.x + width - 1, lb.y);
    m_Corners[2] = Pnt2d(lb.x + width - 1, lb.y + height - 1);
    m_Corners[3] = Pnt2d(lb.x, lb.y + height - 1);
    m_Width = m_Corners[2].x - m_Corners[0].x + 1;
    m_Height = m_Corners[2].y - m_Corners[0].y + 1;
    m_Center = (m_Corners[0] + m_Corners[2]) * 0.5;
}

void QVCGrid::Create(const Pnt2d& lb, const Pnt2d& rt)
{
    m_Corners[0] = lb;
    m_Corners[1] = Pnt2d(rt.x, lb.y);
    m_Corners[2] = rt;
    m_Corners[3] = Pnt2d(lb.x, rt.y);
    m_Width = rt.x - lb.x + 1;
    m_Height = rt.y - lb.y + 1;
    m_Center = (lb + rt) * 0.5;
}

bool QVCGrid::is_Valid() const
{
    return m_Corners[0].x < m_Corners[2].x && m_Corners[0].y < m_Corners[2].y &&
           static_cast<int>(m_Width) > 1 && static_cast<int>(m_Height) > 1;
}

bool QVCGrid::Intersect(double x, double y) const
{
    return m_Corners[0].x <= x && x <= m_Corners[2].x && m_Corners[0].y <= y &&
           y <= m_Corners[2].y;
}

bool QVCGrid::Intersect(const QVCGrid& other) const
{
    return Intersect(other.m_Corners[0], other.m_Corners[2]);
}

// Negates the four ways in which two boxes can lie apart, so boxes that share just an edge do
// intersect. Expects min not to exceed max.
bool QVCGrid::Intersect(const Pnt2d& min, const Pnt2d& max) const
{
    return !(min.x > m_Corners[2].x || max.x < m_Corners[0].x || min.y > m_Corners[2].y ||
             max.y < m_Corners[0].y);
}

int QVCGrid::get_Index(double x, double y) const
{
    if (!Intersect(x, y))
        return -1;
    // With corner 0 at (10, 20) and width 4, pixel (12, 21) gives (21 - 20) * 4 - 10 + 12 = 6.
    return (static_cast<int>(y) - static_cast<int>(m_Corners[0].y)) * static_cast<int>(m_Width) -
           static_cast<int>(m_Corners[0].x) + static_cast<int>(x);
}

double QVCGrid::Area() const { return std::fabs(m_Width * m_Height); }

Pnt2d QVCGrid::Diagonal() const { return m_Corners[2] - m_Corners[0]; }

Pnt2d QVCGrid::Turn_Centre() const
{
    // The corners name pixels, so the middle of the pixels they span lies half a pixel past
    // the corners' midpoint. Turning about it keeps quarter turns on the pixel grid; the
    // classic pipeline turned about the midpoint.
    const double half = QVUtils::g_Classic ? 0.0 : 0.5;
    return Pnt2d(m_Center.x + half, m_Center.y + half);
}

Matrix4d QVCGrid::Display_Transform() const
{
    const Pnt2d& t = m_XForm.Translation();
    const Pnt2d c = Turn_Centre();
    Matrix4d to = Matrix4d::Translation(Vec3d(c.x + t.x, c.y + t.y, 0.0));
    Matrix4d rotate =
        QVUtils::Quaterniond(Vec3d(0, 0, 1), m_XForm.Angle() * kDegToRad).To_Matrix();
    Matrix4d back = Matrix4d::Translation(Vec3d(-c.x, -c.y, 0.0));
    // Acts on a point from right to left: centre to origin, turn, then out again with the
    // translation. Push_Display_Transform must keep the same order, though glRotated takes degrees
    // where the quaternion takes radians.
    return to * rotate * back;
}

void QVCGrid::Push_Display_Transform() const
{
    const Pnt2d& t = m_XForm.Translation();
    const Pnt2d c = Turn_Centre();
    glPushMatrix();
    glTranslated(c.x + t.x, c.y + t.y, 0.0);
    glRotated(m_XForm.Angle(), 0.0, 0.0, 1.0);
    glTranslated(-c.x, -c.y, 0.0);
}

void QVCGrid::Pop_Display_Transform() { glPopMatrix(); }

} // namespace ZarvicImage
