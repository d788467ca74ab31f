/*
 * Holds a colour as four bytes and converts it to and from one 32-bit number, which also serves to
 * compare two colours.
 */
#pragma once

#include <cstdint>

namespace ZarvicImage {

// A colour of four 8-bit channels as the property objects hold it (ARGB, alpha first).
struct QVCColor {
    // A default colour is opaque black, equal to QVColors::Black.
    std::uint8_t A = 255;
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    constexpr QVCColor() = default;
    constexpr QVCColor(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
        : A(a), R(r), G(g), B(b)
    {
    }
    static constexpr QVCColor From_RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return QVCColor(255, r, g, b);
    }

    // Each channel is widened to 32 unsigned bits before its shift, since a plain int could
    // overflow when alpha moves up by 24. Opaque red gives 0xFFFF0000.
    constexpr std::uint32_t To_ARGB() const
    {
        return (std::uint32_t(A) << 24) | (std::uint32_t(R) << 16) | (std::uint32_t(G) << 8) |
               std::uint32_t(B);
    }
    // Each cast keeps only the low 8 bits of the shifted value, which makes this the exact inverse
    // of To_ARGB.
    static constexpr QVCColor From_ARGB(std::uint32_t argb)
    {
        return QVCColor(std::uint8_t(argb >> 24), std::uint8_t(argb >> 16),
                        std::uint8_t(argb >> 8), std::uint8_t(argb));
    }

    constexpr bool operator==(const QVCColor& o) const { return To_ARGB() == o.To_ARGB(); }
    constexpr bool operator!=(const QVCColor& o) const { return !(*this == o); }
};

namespace QVColors {
constexpr QVCColor Black = QVCColor::From_RGB(0, 0, 0);
constexpr QVCColor Red = QVCColor::From_RGB(255, 0, 0);
constexpr QVCColor LightGray = QVCColor::From_RGB(211, 211, 211);
} // namespace QVColors

} // namespace ZarvicImage
