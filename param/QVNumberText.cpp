/*
 * Converts numbers and booleans to and from text, independent of the locale for numbers because it
 * uses to_chars and from_chars. Display_Number rounds for reading, while Exact_Number keeps enough
 * digits to read the same value back. The parsers trim blanks, demand that the whole text be used,
 * and return false with the caller's value untouched when it does not fit.
 */
#include "param/QVNumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace ZarvicImage {

namespace {

template <class T, class... Format>
std::string To_Text(T value, Format... format)
{
    // The longest fixed text Exact_Text asks for, a 17-digit double just above 1e-7 with its sign,
    // takes 26 characters. to_chars adds no terminator, so the length comes from result.ptr.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    return std::string(buffer, result.ptr);
}

template <class T>
bool From_Text(std::string_view text, T& value)
{
    text = Trim(text);
    // from_chars accepts a minus but no plus, so "+5" would fail without this.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    T parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Checks both the error code and the end: "3000000000" overflows an int, and "12px" stops at
    // the p.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

bool Equals_No_Case(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string Display_Number(double value)
{
    if (value == 0.0)
        return "0"; // also for -0.0, which the grid shows as 0
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    return To_Text(value, std::chars_format::general, 15);
}

namespace {
// Shortest round-trip digits, written out in full for everyday magnitudes and in exponent
// form only for very small or very large ones (0.0002 rather than 2e-04).
template <class T>
std::string Exact_Text(T value)
{
    const T magnitude = value < 0 ? -value : value;
    // 1e-7 is still written as 0.0000001, and 1e21 becomes 1e+21. Infinities and NaN fail the
    // range test and take the scientific branch.
    if (value == 0 || (magnitude >= T(1e-7) && magnitude < T(1e21)))
        return To_Text(value, std::chars_format::fixed);
    return To_Text(value, std::chars_format::scientific);
}
} // namespace

std::string Exact_Number(double value) { return Exact_Text(value); }
// Kept separate from the double version: 0.1f gives 0.1 here, but widened to double it would give
// 0.10000000149011612.
std::string Exact_Number(float value) { return Exact_Text(value); }

bool Parse_Number(std::string_view text, int& value) { return From_Text(text, value); }

bool Parse_Number(std::string_view text, unsigned int& value)
{
    // from_chars would read "-1" as an error anyway; checking first keeps the intent visible.
    if (!Trim(text).empty() && Trim(text).front() == '-')
        return false;
    return From_Text(text, value);
}

bool Parse_Number(std::string_view text, float& value)
{
    float parsed = 0.0f;
    // from_chars also reads "inf" and "nan", which are refused here before value is written.
    if (!From_Text(text, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool Parse_Number(std::string_view text, double& value)
{
    double parsed = 0.0;
    if (!From_Text(text, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// " TRUE " and "1" are accepted; other words such as "yes" return false and leave value as it was.
bool Parse_Bool(std::string_view text, bool& value)
{
    text = Trim(text);
    if (Equals_No_Case(text, "true") || text == "1") {
        value = true;
        return true;
    }
    if (Equals_No_Case(text, "false") || text == "0") {
        value = false;
        return true;
    }
    return false;
}

// Returns a view into the caller's characters, not a copy, so it is valid only as long as they
// are. Text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace ZarvicImage
