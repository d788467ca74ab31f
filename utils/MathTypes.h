#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace QVUtils {

// Vectors shorter than this are left alone by normalisation and give identity rotations.
constexpr double kTinyLength = 1e-6;

// 2D point of doubles: window positions and grid corners.
struct Pnt2d {
    double x = 0.0, y = 0.0;
    Pnt2d() = default;
    Pnt2d(double x_, double y_) : x(x_), y(y_) {}
    double& operator[](int i) { return i == 0 ? x : y; }
    double operator[](int i) const { return i == 0 ? x : y; }
    Pnt2d operator+(const Pnt2d& o) const { return {x + o.x, y + o.y}; }
    Pnt2d operator-(const Pnt2d& o) const { return {x - o.x, y - o.y}; }
    Pnt2d operator*(double s) const { return {x * s, y * s}; }
    Pnt2d& operator+=(const Pnt2d& o) { x += o.x; y += o.y; return *this; }
    Pnt2d& operator-=(const Pnt2d& o) { x -= o.x; y -= o.y; return *this; }
    Pnt2d& operator*=(double s) { x *= s; y *= s; return *this; }
    bool operator==(const Pnt2d& o) const { return x == o.x && y == o.y; }
};

// 2D point of 16-bit signed integers (column, row): contour and grid pixels.
struct Pnt2s {
    std::int16_t x = 0, y = 0;
    Pnt2s() = default;
    Pnt2s(int x_, int y_) : x(static_cast<std::int16_t>(x_)), y(static_cast<std::int16_t>(y_)) {}
    std::int16_t& operator[](int i) { return i == 0 ? x : y; }
    std::int16_t operator[](int i) const { return i == 0 ? x : y; }
    Pnt2s operator+(const Pnt2s& o) const { return {x + o.x, y + o.y}; }
    Pnt2s operator-(const Pnt2s& o) const { return {x - o.x, y - o.y}; }
    bool operator==(const Pnt2s& o) const { return x == o.x && y == o.y; }
};

struct Vec3d {
    double x = 0.0, y = 0.0, z = 0.0;
    Vec3d() = default;
    Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Vec3d operator+(const Vec3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3d operator-(const Vec3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3d operator-() const { return {-x, -y, -z}; }
    Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    Vec3d& operator+=(const Vec3d& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vec3d& o) const { return x == o.x && y == o.y && z == o.z; }

    double Dot(const Vec3d& o) const { return x * o.x + y * o.y + z * o.z; }
    // this x other
    Vec3d Cross(const Vec3d& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double Length() const { return std::sqrt(Dot(*this)); }
    // Normalises in place; a vector shorter than 1e-6 is left unchanged.
    Vec3d& Normalize()
    {
        double len = Length();
        if (len >= kTinyLength)
            *this *= 1.0 / len;
        return *this;
    }
    Vec3d Normalized() const { Vec3d v(*this); return v.Normalize(); }
};

// 4x4 transformation of doubles, stored column-major like OpenGL (m[12..14] = translation).
class Matrix4d {
public:
    Matrix4d() { Set_Identity(); }
    explicit Matrix4d(const double* gl16) { Set(gl16); }

    static Matrix4d Identity() { return Matrix4d(); }
    static Matrix4d Translation(const Vec3d& t);
    static Matrix4d Scaling(double s);

    void Set_Identity();
    void Set(const double* gl16);
    const double* Data() const { return m_.data(); }
    double* Data() { return m_.data(); }
    double& operator()(int row, int col) { return m_[col * 4 + row]; }
    double operator()(int row, int col) const { return m_[col * 4 + row]; }
    double operator[](int i) const { return m_[i]; }
    double& operator[](int i) { return m_[i]; }

    Matrix4d operator*(const Matrix4d& o) const;
    Matrix4d Transposed() const;
    // Applies the full transform, translation included.
    Vec3d Transform_Point(const Vec3d& p) const;
    // Applies only the linear part.
    Vec3d Transform_Vector(const Vec3d& v) const;
    bool operator==(const Matrix4d& o) const { return m_ == o.m_; }

private:
    std::array<double, 16> m_{};
};

// The small operations the stamping runs for every copy and pixel are inline.
inline void Matrix4d::Set_Identity()
{
    m_.fill(0.0);
    m_[0] = m_[5] = m_[10] = m_[15] = 1.0;
}

inline Matrix4d Matrix4d::Translation(const Vec3d& t)
{
    Matrix4d m;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

inline Matrix4d Matrix4d::operator*(const Matrix4d& o) const
{
    Matrix4d r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += (*this)(row, k) * o(k, col);
            r(row, col) = s;
        }
    return r;
}

inline Vec3d Matrix4d::Transform_Point(const Vec3d& p) const
{
    const Matrix4d& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Rotation of doubles (w, x, y, z).
class Quaterniond {
public:
    Quaterniond() = default;
    Quaterniond(double w, double x, double y, double z) : w_(w), x_(x), y_(y), z_(z) {}
    // Rotation by angle (radians) about axis; an axis shorter than 1e-6 gives the identity.
    Quaterniond(const Vec3d& axis, double angle);

    double W() const { return w_; }
    double X() const { return x_; }
    double Y() const { return y_; }
    double Z() const { return z_; }

    Quaterniond operator*(const Quaterniond& o) const;
    Vec3d Rotate(const Vec3d& v) const;
    Matrix4d To_Matrix() const;

private:
    double w_ = 1.0, x_ = 0.0, y_ = 0.0, z_ = 0.0;
};

} // namespace QVUtils
