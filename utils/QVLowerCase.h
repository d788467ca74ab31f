#pragma once

#include <string>

namespace QVUtils {

// The text with the ASCII capitals A-Z made small; every other byte is kept. Names of file
// types and formats are compared this way, so that the result does not hang on the locale a
// program happens to run in.
std::string Lower_Case(std::string text);

} // namespace QVUtils
