#pragma once

#include "utils/MathTypes.h"

namespace QVUtils {

// A light that sits at the camera of a modelview matrix and looks where the camera looks.
class QVCLight {
public:
    virtual ~QVCLight() = default;

    void Update(const double* modelview);
    void Render() const;

    Vec3d& Light_Pos() { return m_Position; }
    Vec3d& Light_Vec() { return m_Direction; }
    const Vec3d& Light_Up() const { return m_Up; }
    const Matrix4d& Matrix() const { return m_Matrix; }

private:
    Matrix4d m_Matrix;
    Vec3d m_Position;
    Vec3d m_Direction;
    Vec3d m_Up;
};

} // namespace QVUtils
