#pragma once

#include <string>
#include <utility>
#include <vector>

namespace QVUtils {

// A file a command reads or writes, named by what it is for ("model", "camera file", "-o").
// An output may be a per-frame pattern: Path is then the prefix, and the files written are
// prefix + a frame number of at least three digits + Frame_Ext.
struct QVCFileRole {
    QVCFileRole(std::string role, std::string path) : Role(std::move(role)), Path(std::move(path)) {}
    static QVCFileRole Frames(std::string role, std::string prefix, std::string ext)
    {
        QVCFileRole frames(std::move(role), std::move(prefix));
        frames.Frame_Pattern = true;
        frames.Frame_Ext = std::move(ext);
        return frames;
    }
    // A printf frame pattern (see QVCFramePattern) writing frames first to last.
    static QVCFileRole Numbered(std::string role, std::string pattern, int first, int last)
    {
        QVCFileRole frames(std::move(role), std::move(pattern));
        frames.Printf_Pattern = true;
        frames.First = first;
        frames.Last = last;
        return frames;
    }

    std::string Role;
    std::string Path;
    bool Frame_Pattern = false;
    std::string Frame_Ext;
    bool Printf_Pattern = false;
    int First = 0, Last = -1;
};

// Whether any output names an input or another output: the same file by name (after
// resolving "..", "." and symbolic links) or by identity (a hard link), or a file a frame
// pattern would write. Nothing is opened: names are compared, frame patterns through the
// form of their numbers, never frame by frame; a link already at a frame's name (symbolic,
// or a hard link), found by one listing of its folder, is compared as a single name is.
// Returns an empty string when the names are apart, else one line such as
// "--mask 'm.obj' would overwrite the model 'm.obj'", naming the frame for a printf pattern. Commands refuse to start in that case, so no file the user
// gave as input is ever overwritten.
// The absolute path with "..", "." and symbolic links resolved, as the check compares names;
// for a caller that compares many files at once by this name.
std::string Resolved_Path(const std::string& path);

std::string Check_File_Roles(const std::vector<QVCFileRole>& inputs,
                             const std::vector<QVCFileRole>& outputs);

} // namespace QVUtils
