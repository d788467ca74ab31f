#include "utils/QVFileExtension.h"

#include <cctype>
#include <filesystem>

namespace QVUtils {

std::string Lower_Extension(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace QVUtils
