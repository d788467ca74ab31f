#pragma once

#include <string>

namespace QVUtils {

// Why a file named as a command's input cannot be read: "no such file", "is a directory",
// "permission denied", "not a regular file (a device, pipe or socket)" or the system's own
// reason; empty for a regular file this process may read. Nothing is opened, so a pipe named
// by mistake cannot stall the caller, and the reason is known before any work starts.
std::string Input_File_Problem(const std::string& path);

} // namespace QVUtils
