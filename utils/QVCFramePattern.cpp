/*
 * Splits a pattern once, at construction, into head, conversion and tail, and later joins them
 * around the formatted number; an early return from the scan leaves the pattern invalid.
 */
#include "utils/QVCFramePattern.h"

#include <cctype>
#include <cstdio>

namespace QVUtils {

QVCFramePattern::QVCFramePattern(const std::string& pattern)
{
    int conversions = 0;
    std::string* literal = &m_Head;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            *literal += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            *literal += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < pattern.size() && std::string("-+ #0").find(pattern[j]) != std::string::npos)
            ++j;
        // A width of up to three digits: a longer one asks for more padding than any name needs.
        std::size_t digits = 0;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) &&
               digits < 3)
            ++j, ++digits;
        // "%1000d" fails here: three digits are taken, then the last 0 stands where d or i must
        // be.
        if (j >= pattern.size() || (pattern[j] != 'd' && pattern[j] != 'i'))
            return;
        if (++conversions > 1)
            return;
        m_Conversion = pattern.substr(i, j - i + 1);
        literal = &m_Tail;
        i = j;
    }
    m_Valid = conversions == 1;
}

std::string QVCFramePattern::Field(int frame) const
{
    // The width is at most 999, so the padded number and its terminator fit.
    char number[1024];
    std::snprintf(number, sizeof number, m_Conversion.c_str(), frame);
    return number;
}

std::string QVCFramePattern::Name(int frame) const { return m_Head + Field(frame) + m_Tail; }

} // namespace QVUtils
