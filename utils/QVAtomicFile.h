#pragma once

#include <string>

namespace QVUtils {

// A unique temporary path beside `target` (same directory, so a rename is atomic).
std::string Temporary_Path_Beside(const std::string& target);

// Moves `temporary` onto `target` in one step; on failure removes the temporary file.
bool Commit_Temporary(const std::string& temporary, const std::string& target,
                      std::string* error = nullptr);

// Writes `contents` to a temporary file beside `path` and renames it onto `path`, so readers
// never see a half-written file and a failure leaves any existing file untouched.
bool Write_File_Atomically(const std::string& path, const std::string& contents,
                           std::string* error = nullptr);

} // namespace QVUtils
