/*
 * Lowers ASCII letters in its by-value copy, leaving the caller's string unchanged.
 */
#include "utils/QVLowerCase.h"

namespace QVUtils {

std::string Lower_Case(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace QVUtils
