#pragma once

#include "param/QVCPropertyObject.h"

#include <string_view>

namespace ZarvicImage {

// A pair of doubles, shown by the grid as "minimum,maximum".
class QVCRange : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCRange(double minimum, double maximum) : m_Minimum(minimum), m_Maximum(maximum) {}

    double Minimum() const { return m_Minimum; }
    void set_Minimum(double value) { m_Minimum = value; }
    double Maximum() const { return m_Maximum; }
    void set_Maximum(double value) { m_Maximum = value; }

    // |Maximum - Minimum|: the users of a range do not rely on its order.
    double Span() const;

    // Reads "a,b" into Minimum and Maximum; false (and nothing changed) otherwise.
    bool Parse(std::string_view text);

private:
    double m_Minimum;
    double m_Maximum;
};

} // namespace ZarvicImage
