/*
 * Implements the matrix and quaternion operations that are not inline in the header. A new matrix
 * starts as the identity, so code that builds one may write only the entries that differ. A
 * quaternion turns a vector by first becoming a matrix, whose linear part is then applied.
 */
#include "utils/MathTypes.h"

namespace QVUtils {

void Matrix4d::Set(const double* gl16)
{
    for (int i = 0; i < 16; ++i)
        m_[i] = gl16[i];
}

Matrix4d Matrix4d::Scaling(double s)
{
    Matrix4d m;
    m[0] = m[5] = m[10] = s;
    return m;
}

Matrix4d Matrix4d::Transposed() const
{
    Matrix4d r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

Vec3d Matrix4d::Transform_Vector(const Vec3d& v) const
{
    const Matrix4d& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Quaterniond::Quaterniond(const Vec3d& axis, double angle)
{
    double len = axis.Length();
    if (len < kTinyLength)
        return;
    // Dividing by the length lets the axis have any length from kTinyLength up: a half turn about
    // (0, 0, 2) gives s = 0.5 and z_ = 1.
    double s = std::sin(angle * 0.5) / len;
    w_ = std::cos(angle * 0.5);
    x_ = axis.x * s;
    y_ = axis.y * s;
    z_ = axis.z * s;
}

Quaterniond Quaterniond::operator*(const Quaterniond& o) const
{
    return {w_ * o.w_ - x_ * o.x_ - y_ * o.y_ - z_ * o.z_,
            w_ * o.x_ + x_ * o.w_ + y_ * o.z_ - z_ * o.y_,
            w_ * o.y_ - x_ * o.z_ + y_ * o.w_ + z_ * o.x_,
            w_ * o.z_ + x_ * o.y_ - y_ * o.x_ + z_ * o.w_};
}

// Expects a unit quaternion, since nothing here divides by its length. With z_ = 1 and the rest 0,
// the diagonal becomes -1, -1, 1: a half turn about z.
Matrix4d Quaterniond::To_Matrix() const
{
    Matrix4d m;
    double xx = x_ * x_, yy = y_ * y_, zz = z_ * z_;
    double xy = x_ * y_, xz = x_ * z_, yz = y_ * z_;
    double wx = w_ * x_, wy = w_ * y_, wz = w_ * z_;
    m(0, 0) = 1 - 2 * (yy + zz); m(0, 1) = 2 * (xy - wz);     m(0, 2) = 2 * (xz + wy);
    m(1, 0) = 2 * (xy + wz);     m(1, 1) = 1 - 2 * (xx + zz); m(1, 2) = 2 * (yz - wx);
    m(2, 0) = 2 * (xz - wy);     m(2, 1) = 2 * (yz + wx);     m(2, 2) = 1 - 2 * (xx + yy);
    return m;
}

Vec3d Quaterniond::Rotate(const Vec3d& v) const { return To_Matrix().Transform_Vector(v); }

} // namespace QVUtils
