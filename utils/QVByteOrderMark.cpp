/*
 * Skips one leading mark by narrowing the view, so no characters are copied.
 */
#include "utils/QVByteOrderMark.h"

namespace QVUtils {

std::string_view Without_Byte_Order_Mark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.substr(0, kMark.size()) == kMark)
        text.remove_prefix(kMark.size());
    return text;
}

} // namespace QVUtils
