#include "utils/QVAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace QVUtils {

namespace fs = std::filesystem;

std::string Temporary_Path_Beside(const std::string& target)
{
    fs::path p(target);
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::string stem = "." + p.filename().string() + ".tmp-" + std::to_string(::getpid());
    for (int i = 0;; ++i) {
        fs::path candidate = dir / (stem + "-" + std::to_string(i));
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            return candidate.string();
    }
}

bool Commit_Temporary(const std::string& temporary, const std::string& target,
                      std::string* error)
{
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        if (error)
            *error = "cannot write " + target + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool Write_File_Atomically(const std::string& path, const std::string& contents,
                           std::string* error)
{
    const std::string temporary = Temporary_Path_Beside(path);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error)
                *error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        out << contents;
        out.flush();
        if (!out) {
            if (error)
                *error = "cannot write " + path;
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    return Commit_Temporary(temporary, path, error);
}

} // namespace QVUtils
