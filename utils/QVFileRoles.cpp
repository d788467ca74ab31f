#include "utils/QVFileRoles.h"

#include "utils/QVAtomicFile.h"
#include "utils/QVCFramePattern.h"

#include <algorithm>
#include <filesystem>

namespace QVUtils {

namespace {

namespace fs = std::filesystem;

// The file a path names, links followed. A link whose file does not exist yet is followed
// too: an output written through it lands there, and must be compared as that file.
fs::path Resolved(const std::string& path)
{
    const std::string target = Write_Target(path);
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(target, ec), ec);
    return ec ? fs::absolute(target).lexically_normal() : resolved;
}

// The files a role names: one path, or numbered names head + k digits + tail, the k digits'
// value in [Low, High] (leading zeros allowed where Low allows them).
struct Numbered_Names {
    std::string Head;
    int Digits = 0;
    long long Low = 0, High = 0;
    std::string Tail;
};

// A link already at one of a pattern's names (symbolic, or a hard link with other names):
// the frame would be written through it, so it is compared as a single name is.
struct Linked_Name {
    std::string Entry; // the frame's name
    std::string Path;  // resolved
    long long Frame;
};

struct Names {
    std::string Path;                        // resolved; empty for numbered names
    std::vector<Numbered_Names> Numbered;
    std::vector<Linked_Name> Linked;
};

long long Power_Of_Ten(int k)
{
    long long p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

std::string With_Slash(const fs::path& dir)
{
    std::string text = dir.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// Longest digit field handled: values stay within a long long.
constexpr int kMostDigits = 18;

bool Numbered_Writes(const Numbered_Names& n, const std::string& file, long long& frame);

bool Is_Link(const fs::directory_entry& entry)
{
    std::error_code ec;
    return entry.is_symlink(ec) || (entry.is_regular_file(ec) && entry.hard_link_count(ec) > 1);
}

// The links among the files already in `folder` that the numbered names write. One listing
// of the folder: the frames are never named one by one.
std::vector<Linked_Name> Linked_In(const fs::path& folder,
                                   const std::vector<Numbered_Names>& numbered)
{
    std::vector<Linked_Name> linked;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = With_Slash(folder) + it->path().filename().string();
        long long frame = 0;
        for (const Numbered_Names& n : numbered)
            if (Numbered_Writes(n, name, frame) && Is_Link(*it)) {
                linked.push_back({name, Resolved(name).string(), frame});
                break;
            }
    }
    return linked;
}

Names Names_Of(const QVCFileRole& role)
{
    Names names;
    if (role.Path.empty())
        return names;
    if (role.Frame_Pattern) {
        // prefix + at least three digits + extension
        const fs::path prefix = Resolved(role.Path);
        const std::string head = With_Slash(prefix.parent_path()) + prefix.filename().string();
        for (int k = 3; k <= kMostDigits; ++k)
            names.Numbered.push_back({head, k, 0, Power_Of_Ten(k) - 1, role.Frame_Ext});
        names.Linked = Linked_In(prefix.parent_path(), names.Numbered);
        return names;
    }
    if (!role.Printf_Pattern) {
        names.Path = Resolved(role.Path).string();
        return names;
    }
    const QVCFramePattern pattern(role.Path);
    if (!pattern.is_Valid())
        return names;
    // Frames go into one folder, resolved once, when the number is in the file name; a number
    // in a folder name is compared as written.
    const std::size_t slash = pattern.Head().rfind('/');
    const std::string name_head =
        slash == std::string::npos ? pattern.Head() : pattern.Head().substr(slash + 1);
    const std::string dir = slash == std::string::npos ? "." : pattern.Head().substr(0, slash + 1);
    const bool one_folder = pattern.Tail().find('/') == std::string::npos;
    const std::string head = one_folder ? With_Slash(Resolved(dir)) + name_head
                                        : With_Slash(fs::absolute(dir)) + name_head;
    // The conversion writes the same padding and sign for every number of k digits.
    for (int k = 1; k <= 10; ++k) {
        const long long low = std::max<long long>(role.First, k == 1 ? 0 : Power_Of_Ten(k - 1));
        const long long high = std::min<long long>(role.Last, Power_Of_Ten(k) - 1);
        if (low > high)
            continue;
        const std::string field = pattern.Field(static_cast<int>(low));
        const std::size_t at = field.rfind(std::to_string(low));
        names.Numbered.push_back({head + field.substr(0, at), k, low, high,
                                  field.substr(at + k) + pattern.Tail()});
    }
    if (one_folder)
        names.Linked = Linked_In(Resolved(dir), names.Numbered);
    return names;
}

bool Ends_With(const std::string& text, std::size_t at, const std::string& tail)
{
    return text.compare(at, std::string::npos, tail) == 0;
}

// Whether the numbered names include the file; frame is then its number.
bool Numbered_Writes(const Numbered_Names& n, const std::string& file, long long& frame)
{
    if (file.size() != n.Head.size() + n.Digits + n.Tail.size() ||
        file.compare(0, n.Head.size(), n.Head) != 0 ||
        !Ends_With(file, n.Head.size() + n.Digits, n.Tail))
        return false;
    frame = 0;
    for (int i = 0; i < n.Digits; ++i) {
        const char c = file[n.Head.size() + i];
        if (c < '0' || c > '9')
            return false;
        frame = frame * 10 + (c - '0');
    }
    return frame >= n.Low && frame <= n.High;
}

long long Floor_Div(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
long long Ceil_Div(long long a, long long b) { return -Floor_Div(-a, b); }

// Two numbered name sets write one file when a name of the same length agrees everywhere:
// fixed text against fixed text, fixed digits against the other's number, and one shared run
// of free digits where the two numbers overlap. The values of that run that keep both
// numbers in their ranges form an interval; frames a and b come from its smallest value.
bool Numbered_Overlap(const Numbered_Names& x, const Numbered_Names& y, long long& a, long long& b)
{
    const std::size_t size = x.Head.size() + x.Digits + x.Tail.size();
    if (size != y.Head.size() + y.Digits + y.Tail.size())
        return false;
    const std::size_t x0 = x.Head.size(), x1 = x0 + x.Digits;
    const std::size_t y0 = y.Head.size(), y1 = y0 + y.Digits;
    auto fixed = [](const Numbered_Names& n, std::size_t i) {
        return i < n.Head.size() ? n.Head[i] : n.Tail[i - n.Head.size() - n.Digits];
    };
    // The shared run [s, e) and every other position.
    const std::size_t s = std::max(x0, y0), e = std::max(s, std::min(x1, y1));
    std::string x_digits, y_digits; // with '?' for the shared run
    for (std::size_t i = 0; i < size; ++i) {
        const bool in_x = i >= x0 && i < x1, in_y = i >= y0 && i < y1;
        if (in_x && in_y) {
            x_digits += '?';
            y_digits += '?';
            continue;
        }
        if (!in_x && !in_y) {
            if (fixed(x, i) != fixed(y, i))
                return false;
            continue;
        }
        const char c = in_x ? fixed(y, i) : fixed(x, i);
        if (c < '0' || c > '9')
            return false;
        (in_x ? x_digits : y_digits) += c;
    }
    const int run = static_cast<int>(e - s);
    long long lowest = 0, highest = Power_Of_Ten(run) - 1;
    // A number U + run + V lies in [low, high]: bounds on the run's value.
    auto bound = [&](const std::string& digits, long long low, long long high) {
        const std::size_t q = digits.find('?');
        const std::string before = q == std::string::npos ? digits : digits.substr(0, q);
        const std::string after = q == std::string::npos ? "" : digits.substr(q + run);
        const long long u = before.empty() ? 0 : std::stoll(before);
        const long long v = after.empty() ? 0 : std::stoll(after);
        const long long scale = Power_Of_Ten(static_cast<int>(after.size()));
        const long long base = u * Power_Of_Ten(run) * scale + v;
        lowest = std::max(lowest, Ceil_Div(low - base, scale));
        highest = std::min(highest, Floor_Div(high - base, scale));
        return std::pair<long long, long long>(base, scale);
    };
    const auto [x_base, x_scale] = bound(x_digits, x.Low, x.High);
    const auto [y_base, y_scale] = bound(y_digits, y.Low, y.High);
    if (lowest > highest)
        return false;
    a = x_base + lowest * x_scale;
    b = y_base + lowest * y_scale;
    return true;
}

// Whether a link at one of x's frame names leads to a file of y: by name after resolving, by
// identity, or to one of y's frame names. Frames as for Same_File.
bool Link_Reaches(const Names& x_names, const QVCFileRole& y, const Names& y_names,
                  long long& x_frame, long long& y_frame)
{
    for (const Linked_Name& link : x_names.Linked) {
        x_frame = link.Frame;
        y_frame = -1;
        std::error_code ec;
        if (y_names.Numbered.empty() &&
            (link.Path == y_names.Path || (fs::equivalent(link.Entry, y.Path, ec) && !ec)))
            return true;
        for (const Numbered_Names& n : y_names.Numbered)
            if (Numbered_Writes(n, link.Path, y_frame))
                return true;
        for (const Linked_Name& other : y_names.Linked)
            if (other.Path == link.Path) {
                y_frame = other.Frame;
                return true;
            }
    }
    x_frame = y_frame = -1;
    return false;
}

// Whether two roles name one file: by name after resolving, by identity (a hard link), or
// through a number, a link at a frame's name included. Frames are the numbers of the file in
// each role (-1 for a single file).
bool Same_File(const QVCFileRole& a, const Names& a_names, const QVCFileRole& b,
               const Names& b_names, long long& a_frame, long long& b_frame)
{
    a_frame = b_frame = -1;
    if (a_names.Numbered.empty() && b_names.Numbered.empty()) {
        if (a_names.Path == b_names.Path)
            return true;
        std::error_code ec;
        return fs::equivalent(a.Path, b.Path, ec) && !ec;
    }
    for (const Numbered_Names& x : a_names.Numbered) {
        if (b_names.Numbered.empty() && Numbered_Writes(x, b_names.Path, a_frame))
            return true;
        for (const Numbered_Names& y : b_names.Numbered)
            if (Numbered_Overlap(x, y, a_frame, b_frame))
                return true;
    }
    if (a_names.Numbered.empty())
        for (const Numbered_Names& y : b_names.Numbered)
            if (Numbered_Writes(y, a_names.Path, b_frame))
                return true;
    return Link_Reaches(a_names, b, b_names, a_frame, b_frame) ||
           Link_Reaches(b_names, a, a_names, b_frame, a_frame);
}

std::string Describe(const QVCFileRole& role, long long frame)
{
    return role.Role + " '" + role.Path + (role.Frame_Pattern ? "###" + role.Frame_Ext : "") +
           "'" + (frame >= 0 && role.Printf_Pattern ? " (frame " + std::to_string(frame) + ")" : "");
}

} // namespace

std::string Resolved_Path(const std::string& path) { return Resolved(path).string(); }

std::string Check_File_Roles(const std::vector<QVCFileRole>& inputs,
                             const std::vector<QVCFileRole>& outputs)
{
    std::vector<Names> in_names, out_names;
    for (const QVCFileRole& role : inputs)
        in_names.push_back(Names_Of(role));
    for (const QVCFileRole& role : outputs)
        out_names.push_back(Names_Of(role));
    long long o_frame = -1, other_frame = -1;
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        if (outputs[o].Path.empty())
            continue;
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (!inputs[i].Path.empty() &&
                Same_File(outputs[o], out_names[o], inputs[i], in_names[i], o_frame, other_frame))
                return Describe(outputs[o], o_frame) + " would overwrite the " +
                       Describe(inputs[i], other_frame);
        for (std::size_t p = 0; p < o; ++p)
            if (!outputs[p].Path.empty() &&
                Same_File(outputs[o], out_names[o], outputs[p], out_names[p], o_frame, other_frame))
                return Describe(outputs[o], o_frame) + " and " + Describe(outputs[p], other_frame) +
                       " name the same file";
    }
    return "";
}

} // namespace QVUtils
