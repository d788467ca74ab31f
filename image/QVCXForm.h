#pragma once

#include "utils/MathTypes.h"

namespace ZarvicImage {

// The display perturbation of a grid: a translation in window pixels and a rotation in
// degrees, counter-clockwise about the view axis. Zero at construction.
class QVCXForm {
public:
    QVCXForm() = default;
    QVCXForm(const QVCXForm&) = default;
    QVCXForm& operator=(const QVCXForm&) = default;

    void Clear()
    {
        m_Translation = QVUtils::Pnt2d(0.0, 0.0);
        m_Angle = 0.0;
    }
    bool is_Zero() const { return m_Translation.x == 0.0 && m_Translation.y == 0.0 && m_Angle == 0.0; }

    QVUtils::Pnt2d& Translation() { return m_Translation; }
    const QVUtils::Pnt2d& Translation() const { return m_Translation; }
    double& Angle() { return m_Angle; }
    double Angle() const { return m_Angle; }

private:
    QVUtils::Pnt2d m_Translation{0.0, 0.0};
    double m_Angle = 0.0;
};

} // namespace ZarvicImage
