/*
 * Lowers the extension std::filesystem finds, so a bare ".png" gives an empty string.
 */
#include "utils/QVFileExtension.h"

#include "utils/QVLowerCase.h"

#include <filesystem>

namespace QVUtils {

std::string Lower_Extension(const std::string& path)
{
    return Lower_Case(std::filesystem::path(path).extension().string());
}

} // namespace QVUtils
