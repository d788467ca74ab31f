#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace QVUtils {

// A unique temporary path beside `target` (same directory, so a rename is atomic), named
// ".TARGET.tmp-PID-N" + suffix. The path is remembered until Commit_Temporary or
// Remove_Temporary: if SIGINT or SIGTERM ends the process first, the file is removed. Files
// of this pattern for the same target left by a process of this user that no longer runs
// (killed with SIGKILL, say) are removed here.
std::string Temporary_Path_Beside(const std::string& target, const std::string& suffix = "");

// Why no file could be written at `target` (its folder is missing, is not a folder, or may not
// be written in, or `target` is a folder itself), or an empty string. Commands ask before their
// work, not after it.
std::string Write_Problem(const std::string& target);

// The line for the first of `outputs` that could not be written ("cannot write 'out/x.png':
// no such folder 'out'"), or an empty string; empty names are skipped. Every command checks
// its outputs with it before any work, so that they are refused alike.
std::string Unwritable_Output(const std::vector<std::string>& outputs);

// Moves `temporary` onto `target` in one step; on failure removes the temporary file.
bool Commit_Temporary(const std::string& temporary, const std::string& target,
                      std::string* error = nullptr);

// Removes a temporary file and forgets it.
void Remove_Temporary(const std::string& temporary);

// The temporary files this process has open now (for tests).
std::size_t Temporaries_In_Progress();

// Writes `contents` to a temporary file beside `path` and renames it onto `path`, so readers
// never see a half-written file and a failure leaves any existing file untouched.
bool Write_File_Atomically(const std::string& path, const std::string& contents,
                           std::string* error = nullptr);

} // namespace QVUtils
