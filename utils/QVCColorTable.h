#pragma once

#include "utils/QVCSingleton.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QVUtils {

template <class T>
using RGBA = std::array<T, 4>;

// A colour ramp: colours in insertion order, blended linearly along t in [0, 1].
template <class T>
class QVCColorTable {
public:
    virtual ~QVCColorTable() = default;

    void Clear() { m_Colors.clear(); }
    void add_Color(T r, T g, T b, T a) { m_Colors.push_back({r, g, b, a}); }
    void add_Color(const RGBA<T>& c) { m_Colors.push_back(c); }
    const std::vector<RGBA<T>>& Colors() const { return m_Colors; }

    // Needs at least two colours; positions above 1 wrap around the table.
    RGBA<T> get_Interpolate(double t) const
    {
        const int last = static_cast<int>(m_Colors.size()) - 1;
        double x = t * last;
        if (x > last)
            x = x - static_cast<int>(x / last) * last;
        int i = static_cast<int>(x);
        if (i == last)
            i = last - 1;
        const double w1 = x - i;
        const double w0 = 1.0 - w1;
        RGBA<T> out{};
        for (int c = 0; c < 4; ++c) {
            double v = m_Colors[i + 1][c] * w1 + m_Colors[i][c] * w0;
            out[c] = static_cast<T>(static_cast<unsigned int>(v) & 0xFFu);
        }
        return out;
    }

private:
    std::vector<RGBA<T>> m_Colors;
};

// The importance ramp: blue, green, yellow, orange-red.
class QVCColorTable_RGB : public QVCColorTable<std::uint8_t>,
                          public QVCSingleton<QVCColorTable_RGB> {
public:
    QVCColorTable_RGB()
    {
        add_Color(20, 66, 250, 255);
        add_Color(0, 255, 0, 255);
        add_Color(255, 255, 0, 255);
        add_Color(255, 69, 0, 255);
    }
};

} // namespace QVUtils
