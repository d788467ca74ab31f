#pragma once

#include <string_view>

namespace QVUtils {

// Text after the UTF-8 byte-order mark (EF BB BF) that Windows editors put before the first
// line, or the whole text when it has none. Every reader of a text file starts here, so the
// mark never reaches a keyword, a number or a file name of the first line.
std::string_view Without_Byte_Order_Mark(std::string_view text);

} // namespace QVUtils
