#pragma once

#include <string>

namespace QVUtils {

// The extension of a file name in lower case, with its dot (".png" for "x.PNG"), empty when
// there is none. Formats are picked by it, so that names from systems where case does not
// matter pick the same format; the file itself keeps the name it was given.
std::string Lower_Extension(const std::string& path);

} // namespace QVUtils
