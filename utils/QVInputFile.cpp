#include "utils/QVInputFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace QVUtils {

namespace {

// The system's reasons a user meets most, in the words the other messages use.
std::string Reason_Of(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: // a file named as a folder in the path: the file is not there either
        return "no such file";
    case EACCES:
        return "permission denied";
    default:
        return std::strerror(error);
    }
}

} // namespace

std::string Input_File_Problem(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return Reason_Of(errno);
    if (S_ISDIR(info.st_mode))
        return "is a directory";
    if (!S_ISREG(info.st_mode))
        return "not a regular file (a device, pipe or socket)";
    if (::access(path.c_str(), R_OK) != 0)
        return Reason_Of(errno);
    return "";
}

} // namespace QVUtils
