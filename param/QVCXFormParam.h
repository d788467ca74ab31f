#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// A random rigid perturbation: rotation up to Rotate_Factor degrees and a move scaled by
// Move_Factor, applied only when Enabled.
class QVCXFormParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCXFormParam() = default;
    QVCXFormParam(bool enabled, double rotate_factor, double move_factor)
        : m_Enabled(enabled), m_RotateFactor(rotate_factor), m_MoveFactor(move_factor)
    {
    }

    bool Enabled() const { return m_Enabled; }
    void set_Enabled(bool value) { m_Enabled = value; }
    double Rotate_Factor() const { return m_RotateFactor; }
    void set_Rotate_Factor(double value) { m_RotateFactor = value; }
    double Move_Factor() const { return m_MoveFactor; }
    void set_Move_Factor(double value) { m_MoveFactor = value; }

    // Takes the three values of another perturbation (the object itself stays).
    void Assign(const QVCXFormParam& other);
    void Assign(bool enabled, double rotate_factor, double move_factor);

private:
    bool m_Enabled = false;
    double m_RotateFactor = 0.0;
    double m_MoveFactor = 0.0;
};

} // namespace ZarvicImage
