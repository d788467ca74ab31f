/*
 * Describes a pair of numbers that can be edited either member by member or as one "MIN,MAX" text.
 * Range_Text and Parse_Range are the two directions of that text form.
 */
#include "param/QVCRange.h"

#include "param/QVCClassBuilder.h"
#include "param/QVNumberText.h"

#include <cmath>

namespace ZarvicImage {

namespace {
std::string Range_Text(const QVCRange& range)
{
    return Display_Number(range.Minimum()) + "," + Display_Number(range.Maximum());
}

bool Parse_Range(QVCRange& range, std::string_view text) { return range.Parse(text); }
} // namespace

const QVCClassInfo& QVCRange::Static_Class_Info()
{
    static const QVCClassInfo info =
        QVCClassBuilder<QVCRange>("QVCRange", "")
            .Property("Minimum", &QVCRange::Minimum, &QVCRange::set_Minimum)
            .Property("Maximum", &QVCRange::Maximum, &QVCRange::set_Maximum)
            .Text(&Range_Text)
            .Text_Form("MIN,MAX", &Parse_Range)
            .Build();
    return info;
}

// The absolute value makes a reversed pair give the same width: 0.76,0.33 and 0.33,0.76 both span
// 0.43.
double QVCRange::Span() const { return std::abs(m_Maximum - m_Minimum); }

bool QVCRange::Parse(std::string_view text)
{
    // Both halves are parsed into locals before either member is written, so a bad second number
    // cannot leave the range half changed.
    const std::size_t comma = text.find(',');
    double minimum = 0.0, maximum = 0.0;
    if (comma == std::string_view::npos || !Parse_Number(text.substr(0, comma), minimum) ||
        !Parse_Number(text.substr(comma + 1), maximum))
        return false;
    m_Minimum = minimum;
    m_Maximum = maximum;
    return true;
}

} // namespace ZarvicImage
