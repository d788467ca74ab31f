#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace QVUtils {

// The file a write to `path` goes to: `path` itself, or when it is a symbolic link the file the
// link leads to (followed link by link, a relative link from its own folder), whether that file
// exists yet or not. Writing there keeps the user's link and puts the new content behind it; a
// rename onto the link itself would replace it with a plain file. Left at the last link when
// the links go round in a circle (Write_Problem then says so).
std::string Write_Target(const std::string& path);

// A unique temporary path beside Write_Target(target) (same directory, so a rename is atomic),
// named ".TARGET.tmp-PID-N" + suffix. The path is remembered until Commit_Temporary or
// Remove_Temporary: if SIGINT or SIGTERM ends the process first, the file is removed. Files
// of this pattern for the same target left by a process of this user that no longer runs
// (killed with SIGKILL, say) are removed here.
std::string Temporary_Path_Beside(const std::string& target, const std::string& suffix = "");

// Why no file could be written at `target` (its folder is missing, is not a folder, or may not
// be written in, or `target` is a folder itself; for a link, of the file it leads to), or an
// empty string. Commands ask before their
// work, not after it.
std::string Write_Problem(const std::string& target);

// The line for the first of `outputs` that could not be written ("cannot write 'out/x.png':
// no such folder 'out'"), or an empty string; empty names are skipped. Every command checks
// its outputs with it before any work, so that they are refused alike.
std::string Unwritable_Output(const std::vector<std::string>& outputs);

// Moves `temporary` onto Write_Target(target) in one step; on failure removes the temporary
// file.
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
