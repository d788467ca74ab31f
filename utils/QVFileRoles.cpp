#include "utils/QVFileRoles.h"

#include <filesystem>

namespace QVUtils {

namespace {

namespace fs = std::filesystem;

fs::path Resolved(const std::string& path)
{
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path).lexically_normal() : resolved;
}

bool All_Digits(const std::string& text, std::size_t least)
{
    if (text.size() < least)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Whether the frame pattern (prefix, ext) writes the file.
bool Pattern_Writes(const fs::path& prefix, const std::string& ext, const fs::path& file)
{
    if (prefix.parent_path() != file.parent_path())
        return false;
    const std::string head = prefix.filename().string();
    const std::string name = file.filename().string();
    if (name.size() < head.size() + ext.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    return All_Digits(name.substr(head.size(), name.size() - head.size() - ext.size()), 3);
}

// Whether two frame patterns can write the same file: one prefix extends the other by
// digits only, in the same folder and with the same extension.
bool Patterns_Overlap(const fs::path& a, const std::string& a_ext, const fs::path& b,
                      const std::string& b_ext)
{
    if (a.parent_path() != b.parent_path() || a_ext != b_ext)
        return false;
    std::string x = a.filename().string(), y = b.filename().string();
    if (x.size() > y.size())
        std::swap(x, y);
    return y.compare(0, x.size(), x) == 0 && All_Digits(y.substr(x.size()), 0);
}

bool Same_File(const QVCFileRole& a, const fs::path& a_path, const QVCFileRole& b,
               const fs::path& b_path)
{
    if (a.Frame_Pattern && b.Frame_Pattern)
        return Patterns_Overlap(a_path, a.Frame_Ext, b_path, b.Frame_Ext);
    if (a.Frame_Pattern)
        return Pattern_Writes(a_path, a.Frame_Ext, b_path);
    if (b.Frame_Pattern)
        return Pattern_Writes(b_path, b.Frame_Ext, a_path);
    if (a_path == b_path)
        return true;
    std::error_code ec;
    return fs::equivalent(a.Path, b.Path, ec) && !ec;
}

std::string Describe(const QVCFileRole& role)
{
    return role.Role + " '" + role.Path + (role.Frame_Pattern ? "###" + role.Frame_Ext : "") + "'";
}

} // namespace

std::string Resolved_Path(const std::string& path) { return Resolved(path).string(); }

std::string Check_File_Roles(const std::vector<QVCFileRole>& inputs,
                             const std::vector<QVCFileRole>& outputs)
{
    std::vector<fs::path> in_paths, out_paths;
    for (const QVCFileRole& role : inputs)
        in_paths.push_back(Resolved(role.Path));
    for (const QVCFileRole& role : outputs)
        out_paths.push_back(Resolved(role.Path));
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        if (outputs[o].Path.empty())
            continue;
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (!inputs[i].Path.empty() && Same_File(outputs[o], out_paths[o], inputs[i], in_paths[i]))
                return Describe(outputs[o]) + " would overwrite the " + Describe(inputs[i]);
        for (std::size_t p = 0; p < o; ++p)
            if (!outputs[p].Path.empty() && Same_File(outputs[o], out_paths[o], outputs[p], out_paths[p]))
                return Describe(outputs[o]) + " and " + Describe(outputs[p]) +
                       " name the same file";
    }
    return "";
}

} // namespace QVUtils
