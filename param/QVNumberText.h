#pragma once

#include <string>
#include <string_view>

namespace ZarvicImage {

// Number <-> text conversions shared by the property layer and the JSON writer. They ignore
// the global locale on purpose: property texts and files must read the same everywhere.

// The display form of a double: up to 15 significant digits, no trailing zeros
// (0.33 -> "0.33", 0.0 -> "0", 1e-5 -> "1e-05").
std::string Display_Number(double value);

// The shortest text that reads back as exactly the same double.
std::string Exact_Number(double value);
std::string Exact_Number(float value);

// Whole-text parses: surrounding blanks are allowed, anything else left over is a failure.
bool Parse_Number(std::string_view text, int& value);
bool Parse_Number(std::string_view text, unsigned int& value);
bool Parse_Number(std::string_view text, float& value);
bool Parse_Number(std::string_view text, double& value);
bool Parse_Bool(std::string_view text, bool& value); // true/false (any case), 1/0

std::string_view Trim(std::string_view text);

} // namespace ZarvicImage
