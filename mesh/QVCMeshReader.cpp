/*
 * Parses OBJ, OFF, PLY and STL text or bytes into a QVCMeshData of points, triangles and optional
 * normals and colours, and passes glTF on to Read_Gltf. Read loads the file with Read_Regular_File
 * and hands the bytes to Read_Any, which picks a parser by extension; Read_Bytes enters at
 * Read_Any directly. The parsers share the number, line and token helpers and give up by throwing
 * Read_Error through the Fail_ functions. Read_Any catches that, turns it into one message and
 * empties the data, so a caller gets either a mesh with triangles or a cleared one.
 */
#include "mesh/QVCMeshReader.h"

#include "mesh/QVCPointWelder.h"
#include "mesh/QVCPolygonSplitter.h"

#include "utils/QVByteOrderMark.h"
#include "utils/QVFileExtension.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace QVMesh {

namespace {

// Where and why a file is refused; thrown inside the readers, caught at the top.
struct Read_Error {
    // Read_Any recognises a line number by a leading digit, so other kinds of place have to start
    // with something else, as "byte 80" does.
    std::string Where; // "LINE" or "byte N", empty for the whole file
    std::string Why;
};

// Being noreturn, the Fail_ functions end a check without a return or else branch after them; the
// code that follows may rely on the condition having been met.
[[noreturn]] void Fail_At_Line(int line, const std::string& why)
{
    throw Read_Error{std::to_string(line), why};
}

// The "byte " prefix is what keeps Read_Any from formatting the offset as a line number.
[[noreturn]] void Fail_At_Byte(std::size_t byte, const std::string& why)
{
    throw Read_Error{"byte " + std::to_string(byte), why};
}

// With no place given the message becomes "FILE: why".
[[noreturn]] void Fail_File(const std::string& why) { throw Read_Error{"", why}; }

// A token as it may appear in a message: quoted, and cut when long.
std::string Quoted(std::string_view token)
{
    // A token of 45 bytes is shown as its first 40 followed by "..."; one of exactly 40 is shown
    // whole.
    constexpr std::size_t kShown = 40;
    std::string shown(token.substr(0, kShown));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            c = '?';
    return "'" + shown + (token.size() > kShown ? "...'" : "'");
}

// '\n' is left out on purpose of this set: readers that cross line ends test for it themselves,
// and Word_Reader counts lines by it.
bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal number written in full: no hexadecimal, no nan or infinity, nothing after it.
// `why` is set when the text is not such a number.
bool Parse_Number(std::string_view text, double& value, std::string& why)
{
    // std::from_chars does not take a leading '+', so one is stepped over here: "+1.5" is parsed
    // as "1.5".
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '+')
        digits.remove_prefix(1);
    // Catches an empty text, a lone "+" and a doubled one such as "++1".
    if (digits.empty() || digits[0] == '+') {
        why = "is not a number";
        return false;
    }
    const char* end = digits.data() + digits.size();
    // The general format has no hexadecimal form and does not depend on the locale. Parsing "0x10"
    // reads the 0 and stops at the x, so stop differs from end and the text is refused below.
    const auto [stop, code] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    // Tested before the general failure so that a well-formed but huge number such as 1e999 gets
    // its own message.
    if (code == std::errc::result_out_of_range) {
        why = "is out of range";
        return false;
    }
    if (code != std::errc() || stop != end) {
        why = "is not a decimal number";
        return false;
    }
    // from_chars does accept "nan" and "inf", which is why a successful parse still needs this
    // test.
    if (!std::isfinite(value)) {
        // Read_Ascii_Stl compares `why` with this exact wording to let nan normals through, so the
        // two texts must change together.
        why = "is not a finite number";
        return false;
    }
    return true;
}

// Rendering runs in single precision, so a coordinate must fit a float.
bool Parse_Coordinate(std::string_view text, double& value, std::string& why)
{
    // Runs first, so the range test below sees a finite value. For example 1e39 is a good double
    // but lies above FLT_MAX, about 3.4e38, and is refused.
    if (!Parse_Number(text, value, why))
        return false;
    if (std::abs(value) > FLT_MAX) {
        why = "is beyond the single-precision range";
        return false;
    }
    return true;
}

// False when the text is not wholly an integer or does not fit a long long. "3.0" is refused
// because parsing stops at the dot; `value` may already hold 3 by then, so callers must not use it
// after a false.
bool Parse_Integer(std::string_view text, long long& value)
{
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '+')
        digits.remove_prefix(1);
    if (digits.empty() || digits[0] == '+')
        return false;
    const char* end = digits.data() + digits.size();
    const auto [stop, code] = std::from_chars(digits.data(), end, value);
    return code == std::errc() && stop == end;
}

// Optional sign, then digits only, however many.
bool Is_Whole_Number(std::string_view text)
{
    // Tells an integer too large for Parse_Integer from text that is no integer at all:
    // "99999999999999999999" fails there but passes here, and Obj_Corner words its message
    // accordingly.
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
}

// Text split into lines, numbered from 1; a trailing '\r' is dropped. A byte-order mark is
// stepped over rather than cut off, so that Pos() stays an offset into the file, as a binary
// PLY body's messages need.
class Line_Reader {
public:
    // The difference in size is the length of the mark, 0 when there is none, so reading starts
    // just behind it.
    explicit Line_Reader(std::string_view text)
        : m_Text(text), m_Pos(text.size() - QVUtils::Without_Byte_Order_Mark(text).size())
    {
    }
    // Hands out a view into the text, so lines live as long as the text does. A last line without
    // '\n' is still delivered, and a '\n' at the very end does not produce an extra empty line.
    bool Next(std::string_view& line)
    {
        if (m_Pos >= m_Text.size())
            return false;
        std::size_t end = m_Text.find('\n', m_Pos);
        if (end == std::string_view::npos)
            end = m_Text.size();
        line = m_Text.substr(m_Pos, end - m_Pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // After an unterminated last line this lands one past the end: for "a\nb", of size 3, it
        // becomes 4. Pos() clamps it, which keeps Left() from wrapping around below zero.
        m_Pos = end + 1;
        ++m_Number;
        return true;
    }
    // The line Next returned last; 0 before the first call.
    int Number() const { return m_Number; }
    std::size_t Pos() const { return std::min(m_Pos, m_Text.size()); }
    // Bytes behind the last line read. Read_Off measures the declared counts against it.
    std::size_t Left() const { return m_Text.size() - Pos(); }

private:
    std::string_view m_Text;
    std::size_t m_Pos;
    int m_Number = 0;
};

// The tokens are views into `line`, so whatever holds its characters must stay unchanged while
// they are used. Runs of blanks give no empty tokens, and a blank line gives an empty list.
void Split(std::string_view line, std::vector<std::string_view>& tokens)
{
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Is_Blank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !Is_Blank(line[i]))
            ++i;
        // Trailing blanks leave i equal to start at the end of the line, which is not a token.
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
}

// Cuts at the first '#' wherever it stands, even inside a word: "1#2" becomes "1".
std::string_view Without_Comment(std::string_view line)
{
    const std::size_t hash = line.find('#');
    return hash == std::string_view::npos ? line : line.substr(0, hash);
}

// A polygon of the file as triangles: a fan around its first corner when it is convex.
void Add_Polygon(QVCMeshData& data, const std::vector<int>& corners)
{
    // The corners are 0-based indices into data.Points; the splitter gets the positions along with
    // them because the way to cut a polygon depends on its shape.
    QVCPolygonSplitter::Split(data.Points, corners, data.Triangles);
    // Counts faces as the file has them, not triangles: a quad adds one here however it is cut.
    ++data.Polygons;
}

// With `unit` the value is on a 0..1 scale, otherwise on 0..255. 0.5 gives 127.5 and rounds to
// 128; 300 without `unit` gives 255.
unsigned char Colour_Byte(double value, bool unit)
{
    // The clamp has to come before the narrowing cast, which would wrap 256 to 0.
    const double scaled = unit ? value * 255.0 : value;
    return static_cast<unsigned char>(std::lround(std::clamp(scaled, 0.0, 255.0)));
}

// Colour values as a file writes them: all integers are 0..255, otherwise 0..1.
OpenMesh::Vec3uc Colour_Of(const std::vector<std::string_view>& tokens, std::size_t first)
{
    // One value with a dot or an exponent puts all three on the 0..1 scale. "1 0 0" is therefore
    // an almost black (1, 0, 0), while "1.0 0 0" is full red (255, 0, 0).
    bool unit = false;
    for (std::size_t k = first; k < first + 3; ++k)
        unit = unit || tokens[k].find_first_of(".eE") != std::string_view::npos;
    OpenMesh::Vec3uc colour;
    std::string why;
    for (int k = 0; k < 3; ++k) {
        double value = 0;
        // The result is not tested because the callers have already parsed these tokens
        // successfully. They also make sure that three tokens exist from `first` on.
        Parse_Number(tokens[first + k], value, why);
        colour[k] = Colour_Byte(value, unit);
    }
    return colour;
}

// Keeps vertex indices within int: the largest count let through is INT32_MAX - 1. The casts from
// long long to int in the face readers depend on it.
int Checked_Vertex_Count(std::size_t count)
{
    if (count >= static_cast<std::size_t>(INT32_MAX))
        Fail_File("too many vertices");
    return static_cast<int>(count);
}

// ---- OBJ ----

bool Is_Ignored_Obj_Statement(std::string_view keyword)
{
    // Texture coordinates, groups, smoothing, materials and their libraries (never opened),
    // render attributes, and points and lines, which are not part of a surface.
    static const char* const ignored[] = {"vt",     "vp",        "g",         "o",
                                          "s",      "mg",        "usemtl",    "mtllib",
                                          "maplib", "usemap",    "lod",       "shadow_obj",
                                          "trace_obj", "bevel",  "c_interp",  "d_interp",
                                          "ctech",  "stech",     "l",         "p"};
    // The comparison is exact and case-sensitive. A keyword that is in neither list and that
    // Read_Obj does not handle itself fails the read, so a statement that should be skipped must
    // be added here.
    return std::find(std::begin(ignored), std::end(ignored), keyword) != std::end(ignored);
}

// Kept apart from the ignored statements because these describe surface: skipping them would
// quietly drop part of the model, so Read_Obj refuses the file instead.
bool Is_Freeform_Obj_Statement(std::string_view keyword)
{
    static const char* const freeform[] = {"cstype", "deg",  "bmat", "step", "curv",
                                           "curv2",  "surf", "parm", "trim", "hole",
                                           "scrv",   "sp",   "end",  "con"};
    return std::find(std::begin(freeform), std::end(freeform), keyword) != std::end(freeform);
}

// The vertex of one face corner "v", "v/t", "v//n" or "v/t/n", as a 0-based index.
int Obj_Corner(std::string_view token, std::size_t vertices, int line, std::size_t normals,
               int& normal)
{
    // Vertex, texture and normal part in that order. Empty parts are kept, so that "3//7" splits
    // into "3", "" and "7" and the 7 stays in the normal's place.
    std::string_view parts[3];
    int count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = token.find('/', start);
        // Checked before the store below, so a fourth part cannot be written past the end of the
        // array.
        if (count == 3)
            Fail_At_Line(line, "face corner " + Quoted(token) + " has more than three parts");
        // When no slash is left the length is npos, which takes the rest of the token.
        parts[count++] = token.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // Refuses corners such as "/2/3"; the texture and normal parts may be empty, the vertex may
    // not.
    if (parts[0].empty())
        Fail_At_Line(line, "face corner " + Quoted(token) + " has no vertex index");
    long long index = 0;
    // The texture index must be an integer when present, but its value goes no further.
    for (int i = 0; i < count; ++i) {
        long long value = 0;
        if ((i == 0 || !parts[i].empty()) && !Parse_Integer(parts[i], value)) {
            // Digits past what an index can hold still name an index, one no file can have.
            if (i != 1 && Is_Whole_Number(parts[i]))
                Fail_At_Line(line, "face corner " + Quoted(token) + " names " +
                                       (i == 0 ? "vertex " : "normal ") + std::string(parts[i]) +
                                       " but " + std::to_string(i == 0 ? vertices : normals) +
                                       (i == 0 ? " vertices" : " normals") +
                                       " are defined before it");
            Fail_At_Line(line, "face corner " + Quoted(token) + " is not made of integer indices");
        }
        if (i == 0)
            index = value;
        // Without a normal part `normal` is left as the caller set it, which is how Read_Obj's -1
        // comes to mean "none".
        if (i == 2 && !parts[2].empty()) {
            const long long n = static_cast<long long>(normals);
            // Positive indices count from 1, negative ones back from the latest normal. With 5
            // normals, 1 gives 0, -1 gives 4, -5 gives 0, and -6 gives -1 and is refused.
            const long long resolved = value > 0 ? value - 1 : n + value;
            if (value == 0 || resolved < 0 || resolved >= n)
                Fail_At_Line(line, "face corner " + Quoted(token) + " names normal " +
                                       std::to_string(value) + " but " + std::to_string(n) +
                                       " normals are defined before it");
            normal = static_cast<int>(resolved);
        }
    }
    // The count is taken at the moment the face is read, so a face cannot name a vertex that is
    // defined further down.
    const long long n = static_cast<long long>(vertices);
    if (index == 0)
        Fail_At_Line(line, "vertex index 0 in face corner " + Quoted(token) +
                               " (indices start at 1)");
    // The same rule as for normals: with 8 vertices, -2 gives 6.
    const long long resolved = index > 0 ? index - 1 : n + index;
    if (resolved < 0 || resolved >= n)
        Fail_At_Line(line, "face corner " + Quoted(token) + " names vertex " +
                               std::to_string(index) + " but " + std::to_string(n) +
                               " vertices are defined before it");
    return static_cast<int>(resolved);
}

// Gives vertex v the normal of one of its face corners; a second corner that points v
// elsewhere (more than about half a degree) marks the file's normals as per corner.
void Give_Normal(QVCMeshData& data, std::vector<bool>& given, int v, const OpenMesh::Vec3d& n)
{
    // Both arrays grow only as far as the highest vertex given a normal so far, so Normals can be
    // shorter than Points until Read_Obj pads it.
    const auto i = static_cast<std::size_t>(v);
    if (data.Normals.size() <= i) {
        data.Normals.resize(i + 1);
        given.resize(i + 1, false);
    }
    // The first normal a vertex gets is the one kept; later ones are merely compared with it.
    // `given` is needed to tell such a normal from the filler that resize puts in the gaps.
    if (given[i]) {
        // Once set the flag stays set, and Read_Obj then drops the per-vertex normals at the end.
        if (!QVCPointWelder::Same_Direction(data.Normals[i], n))
            data.Corner_Normals = true;
        return;
    }
    data.Normals[i] = n;
    given[i] = true;
}

// Goes through the statements once, in file order, which is what lets a face's negative indices
// count back from the latest vertex or normal. Normals arrive per face corner and are moved to
// vertices by Give_Normal. Normals and colours are brought to the length of Points only after the
// last line, since either may be missing for some vertices.
void Read_Obj(std::string_view text, QVCMeshData& data)
{
    Line_Reader lines(text);
    std::string_view raw;
    // Holds a continued statement. The tokens then point into it, so it must stay as it is until
    // the statement has been handled.
    std::string joined;
    std::vector<std::string_view> tokens;
    std::vector<int> corners;
    std::vector<OpenMesh::Vec3d> normals;
    std::vector<bool> given; // vertices a face corner has given a normal
    std::vector<OpenMesh::Vec3uc> colours;
    std::string why;
    while (lines.Next(raw)) {
        // Taken before continuation lines are read, so messages name the line a statement starts
        // on.
        const int line = lines.Number();
        std::string_view content = raw;
        if (!content.empty() && content.back() == '\\') {
            // A statement continued on the next lines.
            joined.assign(content.substr(0, content.size() - 1));
            std::string_view next;
            while (!joined.empty() && lines.Next(next)) {
                // The space keeps words of two lines apart: "f 1 2\" followed by "3" becomes "f 1
                // 2 3" and not "f 1 23".
                joined += ' ';
                const bool more = !next.empty() && next.back() == '\\';
                joined.append(more ? next.substr(0, next.size() - 1) : next);
                if (!more)
                    break;
            }
            content = joined;
        }
        // Comments are cut after joining, so a '#' in an earlier piece also removes the lines
        // joined behind it.
        Split(Without_Comment(content), tokens);
        if (tokens.empty())
            continue;
        const std::string_view keyword = tokens[0];
        if (keyword == "v") {
            const std::size_t n = tokens.size() - 1;
            // Three values are a position, a fourth is w, and six or seven carry a colour in the
            // fourth to sixth. The w and a seventh value have to be numbers but are not stored.
            if (n != 3 && n != 4 && n != 6 && n != 7)
                Fail_At_Line(line, "a vertex has x y z (and w, or r g b), not " +
                                       std::to_string(n) + " values");
            OpenMesh::Vec3d p;
            for (std::size_t i = 1; i <= n; ++i) {
                double value = 0;
                // Only the position has to fit single precision; the other values need just be
                // finite numbers.
                const bool ok = i <= 3 ? Parse_Coordinate(tokens[i], value, why)
                                       : Parse_Number(tokens[i], value, why);
                if (!ok)
                    Fail_At_Line(line, "vertex value " + Quoted(tokens[i]) + " " + why);
                if (i <= 3)
                    p[i - 1] = value;
            }
            data.Points.push_back(p);
            // Called for each vertex, so the file is refused at the first one too many, before a
            // face could refer to it.
            Checked_Vertex_Count(data.Points.size());
            // Colours may start late. If the third vertex is the first with one, the resize makes
            // three entries, two of them filler, and back() is the entry of the vertex just added.
            if (n >= 6)
                colours.resize(data.Points.size()), colours.back() = Colour_Of(tokens, 4);
        } else if (keyword == "f" || keyword == "fo") {
            // The keyword counts as a token, so 4 tokens are a triangle.
            if (tokens.size() < 4)
                Fail_At_Line(line, "a face needs at least 3 corners, it has " +
                                       std::to_string(tokens.size() - 1));
            corners.clear();
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                // Reset for each corner; it stays -1 when the corner names no normal.
                int normal = -1;
                corners.push_back(Obj_Corner(tokens[i], data.Points.size(), line, normals.size(), normal));
                // `normal` indexes the file's list of normals while data.Normals is indexed by
                // vertex; this is where one is turned into the other.
                if (normal >= 0)
                    Give_Normal(data, given, corners.back(), normals[normal]);
            }
            Add_Polygon(data, corners);
        } else if (keyword == "vn") {
            // Normals are kept in file order, used or not, because faces name them by position.
            // Their length is not checked.
            if (tokens.size() != 4)
                Fail_At_Line(line, "a normal has 3 values");
            OpenMesh::Vec3d n;
            for (int k = 0; k < 3; ++k)
                if (!Parse_Number(tokens[k + 1], n[k], why))
                    Fail_At_Line(line, "normal value " + Quoted(tokens[k + 1]) + " " + why);
            normals.push_back(n);
        } else if (Is_Freeform_Obj_Statement(keyword)) {
            Fail_At_Line(line, "free-form geometry (" + Quoted(keyword) + ") is not supported");
        } else if (!Is_Ignored_Obj_Statement(keyword)) {
            Fail_At_Line(line, "unknown statement " + Quoted(keyword));
        }
    }
    // One normal per vertex cannot express differing corner normals, so they are dropped and
    // Corner_Normals remains as the sign that the file had them. This must come before the next
    // test, which would otherwise set Has_Normals.
    if (data.Corner_Normals)
        data.Normals.clear();
    if (!data.Normals.empty()) {
        // Vertices behind the last one with a normal get filler entries, so that Normals and
        // Points have the same length.
        data.Normals.resize(data.Points.size());
        data.Has_Normals = true;
    }
    // Once a single vertex has a colour the array must cover them all; vertices behind the last
    // coloured one are filled up here.
    if (!colours.empty()) {
        colours.resize(data.Points.size());
        data.Colors = std::move(colours);
    }
}

// ---- OFF ----

// The next line with content (comments removed), split; false at the end of the text.
bool Next_Content(Line_Reader& lines, std::vector<std::string_view>& tokens)
{
    // After a true, lines.Number() is the line the tokens came from. After a false it is the last
    // line of the text, which the "file ends after" messages report.
    std::string_view line;
    while (lines.Next(line)) {
        Split(Without_Comment(line), tokens);
        if (!tokens.empty())
            return true;
    }
    return false;
}

// Reads a count as a file declares it; `what` names it in the message. A number too large for a
// long long fails with the same message as a negative one.
long long Count(std::string_view token, int line, const char* what)
{
    long long value = 0;
    if (!Parse_Integer(token, value) || value < 0)
        Fail_At_Line(line, std::string(what) + " count " + Quoted(token) +
                               " is not a non-negative integer");
    return value;
}

// Expects the header, the counts, one line per vertex and then one line per face, with blank and
// comment lines allowed in between. The header's letters fix how many values each vertex line must
// have, so a line that is too long or too short is an error.
void Read_Off(std::string_view text, QVCMeshData& data)
{
    Line_Reader lines(text);
    std::vector<std::string_view> tokens;
    if (!Next_Content(lines, tokens))
        Fail_File("no OFF header");
    // [ST][C][N][4][n]OFF
    std::string_view header = tokens[0];
    bool st = false, colour = false, normal = false;
    // The prefixes are taken off in this fixed order. "STCNOFF" ends as "OFF", while "NCOFF" loses
    // its N, ends as "COFF" and is refused below.
    if (header.substr(0, 2) == "ST") { st = true; header.remove_prefix(2); }
    if (header.substr(0, 1) == "C") { colour = true; header.remove_prefix(1); }
    if (header.substr(0, 1) == "N") { normal = true; header.remove_prefix(1); }
    // Tested after the prefixes are gone, so "C4OFF" gets this message as well.
    if (header == "4OFF" || header == "nOFF" || header == "4nOFF")
        Fail_At_Line(lines.Number(), "four- and n-dimensional OFF files are not supported");
    if (header != "OFF")
        Fail_At_Line(lines.Number(), "not an OFF file: the header is " + Quoted(tokens[0]));
    data.Has_Normals = normal;
    // With the header word removed, counts on the header's own line ("OFF 8 6 12") and counts on
    // the next line are handled by the same code.
    tokens.erase(tokens.begin());
    if (!tokens.empty() && tokens[0] == "BINARY")
        Fail_At_Line(lines.Number(), "binary OFF files are not supported");
    if (tokens.empty() && !Next_Content(lines, tokens))
        Fail_File("the vertex and face counts are missing");
    const int count_line = lines.Number();
    if (tokens.size() < 2 || tokens.size() > 3)
        Fail_At_Line(count_line, "expected the vertex, face and edge counts");
    const long long vertices = Count(tokens[0], count_line, "vertex");
    const long long faces = Count(tokens[1], count_line, "face");
    // The edge count may be missing; when present it must be a valid count, but its value is not
    // used.
    if (tokens.size() == 3)
        Count(tokens[2], count_line, "edge");
    // A vertex line takes at least 6 bytes ("0 0 0\n"), a face line 8.
    const long long left = static_cast<long long>(lines.Left());
    // Checked before the reserve below, so a few bytes of header cannot ask for a huge allocation.
    // With 600 bytes left at most 100 vertices and 75 faces pass; each count is held against the
    // whole remainder on its own.
    if (vertices > left / 6 || faces > left / 8)
        Fail_At_Line(count_line, "the counts (" + std::to_string(vertices) + " vertices, " +
                                     std::to_string(faces) + " faces) do not fit in the file");
    data.Points.reserve(static_cast<std::size_t>(vertices));

    // The values on a vertex line apart from the colour: 3 for a plain file, 6 with normals, 2
    // more with texture coordinates. An "STCNOFF" line thus has 8, plus a colour of 3 or 4, so 11
    // or 12.
    const std::size_t values = 3 + (normal ? 3 : 0) + (st ? 2 : 0);
    std::string why;
    for (long long i = 0; i < vertices; ++i) {
        if (!Next_Content(lines, tokens))
            Fail_At_Line(lines.Number(), "the file ends after " + std::to_string(i) + " of " +
                                             std::to_string(vertices) + " vertices");
        const int line = lines.Number();
        // Colour values may come with or without a fourth one, which Colour_Of does not read.
        const bool fits = colour ? tokens.size() == values + 3 || tokens.size() == values + 4
                                 : tokens.size() == values;
        if (!fits)
            Fail_At_Line(line, "a vertex line has " + std::to_string(tokens.size()) +
                                   " values, expected " + std::to_string(values) +
                                   (colour ? " and a colour" : ""));
        OpenMesh::Vec3d p, n;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            double value = 0;
            // Each token is parsed here, including those that are not stored, so Colour_Of below
            // can rely on valid numbers.
            const bool ok = k < 3 ? Parse_Coordinate(tokens[k], value, why)
                                  : Parse_Number(tokens[k], value, why);
            if (!ok)
                Fail_At_Line(line, "vertex value " + Quoted(tokens[k]) + " " + why);
            if (k < 3)
                p[k] = value;
            else if (normal && k < 6)
                n[k - 3] = value;
        }
        data.Points.push_back(p);
        if (normal)
            data.Normals.push_back(n);
        // The colour follows the position and, if there is one, the normal, so it starts at token
        // 3 or 6. The header demands it of each vertex, which keeps Colors in step with Points.
        if (colour)
            data.Colors.push_back(Colour_Of(tokens, 3 + (normal ? 3 : 0)));
    }
    // Has to run before the faces are read, since their indices are cast to int.
    Checked_Vertex_Count(data.Points.size());
    std::vector<int> corners;
    for (long long i = 0; i < faces; ++i) {
        if (!Next_Content(lines, tokens))
            Fail_At_Line(lines.Number(), "the file ends after " + std::to_string(i) + " of " +
                                             std::to_string(faces) + " faces");
        const int line = lines.Number();
        long long n = 0;
        if (!Parse_Integer(tokens[0], n) || n < 3)
            Fail_At_Line(line, "a face starts with its corner count (at least 3), not " +
                                   Quoted(tokens[0]));
        // Up to four values may follow the corners as a face colour. A quad line therefore has 5
        // to 9 tokens: the corner count, 4 indices and 0 to 4 colour values.
        if (static_cast<long long>(tokens.size()) < n + 1 ||
            static_cast<long long>(tokens.size()) > n + 5)
            Fail_At_Line(line, "a face of " + std::to_string(n) + " corners has " +
                                   std::to_string(tokens.size() - 1) + " values");
        corners.clear();
        for (long long k = 1; k <= n; ++k) {
            long long index = 0;
            // OFF indices start at 0 and cannot be negative, unlike those of OBJ, so they are used
            // as they stand.
            if (!Parse_Integer(tokens[k], index) || index < 0 || index >= vertices)
                Fail_At_Line(line, "vertex index " + Quoted(tokens[k]) + " is not one of the " +
                                       std::to_string(vertices) + " vertices");
            corners.push_back(static_cast<int>(index));
        }
        // Face colours are checked to be numbers and then dropped.
        double value = 0;
        for (std::size_t k = static_cast<std::size_t>(n) + 1; k < tokens.size(); ++k)
            if (!Parse_Number(tokens[k], value, why))
                Fail_At_Line(line, "face colour " + Quoted(tokens[k]) + " " + why);
        Add_Polygon(data, corners);
    }
    // Blank lines and comments may follow the last face. Other text suggests that the counts do
    // not match the body, so it is an error.
    if (Next_Content(lines, tokens))
        Fail_At_Line(lines.Number(), "unexpected content after the last face");
}

// ---- PLY ----

enum class Ply_Format { Ascii, Little, Big };

// How a PLY scalar is stored. The ASCII source uses it to check that an integer fits its type, the
// binary source to know how many bytes to take and how to read them.
struct Ply_Type {
    int Bytes = 0;
    bool Integer = false;
    bool Signed = false;
};

// Accepts both the plain names and those with a size in them. `type` is left alone when the name
// is unknown.
bool Ply_Type_Named(std::string_view name, Ply_Type& type)
{
    static const std::pair<const char*, Ply_Type> types[] = {
        {"char", {1, true, true}},     {"int8", {1, true, true}},
        {"uchar", {1, true, false}},   {"uint8", {1, true, false}},
        {"short", {2, true, true}},    {"int16", {2, true, true}},
        {"ushort", {2, true, false}},  {"uint16", {2, true, false}},
        {"int", {4, true, true}},      {"int32", {4, true, true}},
        {"uint", {4, true, false}},    {"uint32", {4, true, false}},
        {"float", {4, false, true}},   {"float32", {4, false, true}},
        {"double", {8, false, true}},  {"float64", {8, false, true}}};
    for (const auto& [text, value] : types)
        if (name == text) {
            type = value;
            return true;
        }
    return false;
}

// For a list, Type is the type of its entries and Count_Type that of the length in front of them;
// for a scalar Count_Type is unused.
struct Ply_Property {
    std::string Name;
    Ply_Type Type;
    bool List = false;
    Ply_Type Count_Type;
};

// A block of the body as the header declares it. Properties are kept in header order, which is the
// order of the values in the body.
struct Ply_Element {
    std::string Name;
    long long Count = 0;
    std::vector<Ply_Property> Properties;
    // The header line that declared it, kept because a bad count shows only once the whole header
    // is read.
    int Line = 0;
};

// For integer types only, whose 32 bits at most keep the shifts within a long long; the 8 bytes of
// a double would shift by 64. One signed byte allows -128..127, an unsigned one 0..255.
bool In_Range(long long value, const Ply_Type& type)
{
    const int bits = type.Bytes * 8;
    if (type.Signed)
        return value >= -(1LL << (bits - 1)) && value < (1LL << (bits - 1));
    return value >= 0 && value < (1LL << bits);
}

// Reads the values of one element instance, one after the other.
class Ply_Source {
public:
    virtual ~Ply_Source() = default;
    // A scalar of the type; `what` names it in messages.
    virtual double Value(const Ply_Type& type, const std::string& what) = 0;
    // Called before and after each instance.
    virtual void Begin_Instance(const Ply_Element& element, long long index) = 0;
    // Begin_Instance, one Value call per scalar, list length and list entry, then End_Instance is
    // the sequence Read_Ply keeps to.
    virtual void End_Instance() = 0;
    // Called once, after the last element, to refuse data that is left over.
    virtual void Finish() = 0;
    // Where the current instance starts, as "line N" or "byte N". Fail_Ply depends on the "line "
    // prefix.
    virtual std::string Place() const = 0;
};

// Takes each instance from a line of its own and deals out the tokens from left to right.
class Ply_Ascii_Source : public Ply_Source {
public:
    // Shares the Line_Reader that read the header, so the body goes on where the header stopped
    // and line numbers run through. The reader must outlive this object.
    Ply_Ascii_Source(Line_Reader& lines) : m_Lines(lines) {}
    double Value(const Ply_Type& type, const std::string& what) override
    {
        // Also ends a list whose declared length exceeds the values on its line.
        if (m_Next >= m_Tokens.size())
            Fail_At_Line(m_Line, "the line ends before " + what);
        const std::string_view token = m_Tokens[m_Next++];
        if (type.Integer) {
            long long value = 0;
            // "300" for a uchar fails here instead of being cut to a byte.
            if (!Parse_Integer(token, value) || !In_Range(value, type))
                Fail_At_Line(m_Line, what + " " + Quoted(token) + " is not an integer of its type");
            // Integers have at most 32 bits, which a double holds exactly.
            return static_cast<double>(value);
        }
        double value = 0;
        std::string why;
        if (!Parse_Number(token, value, why))
            Fail_At_Line(m_Line, what + " " + Quoted(token) + " " + why);
        return value;
    }
    void Begin_Instance(const Ply_Element& element, long long index) override
    {
        if (!Next_Content(m_Lines, m_Tokens))
            Fail_At_Line(m_Lines.Number(), "the file ends after " + std::to_string(index) +
                                               " of " + std::to_string(element.Count) + " " +
                                               element.Name + " lines");
        m_Line = m_Lines.Number();
        m_Next = 0;
    }
    void End_Instance() override
    {
        // Together with the check in Value this demands exactly the declared number of values per
        // line.
        if (m_Next != m_Tokens.size())
            Fail_At_Line(m_Line, "more values than the header declares");
    }
    void Finish() override
    {
        if (Next_Content(m_Lines, m_Tokens))
            Fail_At_Line(m_Lines.Number(), "unexpected content after the last element");
    }
    std::string Place() const override { return "line " + std::to_string(m_Line); }

private:
    Line_Reader& m_Lines;
    std::vector<std::string_view> m_Tokens;
    std::size_t m_Next = 0;
    int m_Line = 0;
};

class Ply_Binary_Source : public Ply_Source {
public:
    // `pos` is an offset into the whole file, not into the body, so byte positions in messages can
    // be looked up in the file.
    Ply_Binary_Source(std::string_view bytes, std::size_t pos, bool big)
        : m_Bytes(bytes), m_Pos(pos), m_Big(big) {}
    double Value(const Ply_Type& type, const std::string& what) override
    {
        // m_Pos moves on only after this test and so cannot pass the end, which keeps the unsigned
        // subtraction from wrapping.
        if (m_Bytes.size() - m_Pos < static_cast<std::size_t>(type.Bytes))
            Fail_At_Byte(m_Pos, "the file ends inside " + what);
        unsigned char raw[8];
        // Copied because the values are packed without alignment.
        std::memcpy(raw, m_Bytes.data() + m_Pos, type.Bytes);
        m_Pos += type.Bytes;
        const bool host_big = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
        // Bytes are turned round when the file's order is not the machine's: a big-endian 00 00 00
        // 05 becomes 05 00 00 00 on a little-endian host.
        if (m_Big != host_big)
            std::reverse(raw, raw + type.Bytes);
        if (!type.Integer) {
            if (type.Bytes == 4) {
                float value;
                std::memcpy(&value, raw, 4);
                return value;
            }
            double value;
            std::memcpy(&value, raw, 8);
            return value;
        }
        switch (type.Bytes) {
        // The sign decides what a byte means: 0xFF is -1 as a char and 255 as a uchar.
        case 1: return type.Signed ? double(int8_t(raw[0])) : double(raw[0]);
        case 2: {
            uint16_t v;
            std::memcpy(&v, raw, 2);
            return type.Signed ? double(int16_t(v)) : double(v);
        }
        // Only 4-byte integers are left here, as the type table has integers of 1, 2 and 4 bytes.
        default: {
            uint32_t v;
            std::memcpy(&v, raw, 4);
            return type.Signed ? double(int32_t(v)) : double(v);
        }
        }
    }
    // Remembered so that Place() gives the start of the faulty vertex or face and not the position
    // reached inside it.
    void Begin_Instance(const Ply_Element&, long long) override { m_Start = m_Pos; }
    // Nothing to check: binary instances follow each other without a separator.
    void End_Instance() override {}
    void Finish() override
    {
        // Blanks and line ends behind the data are tolerated. For other bytes the message gives
        // the place where the last element ended.
        for (std::size_t i = m_Pos; i < m_Bytes.size(); ++i)
            if (!Is_Blank(m_Bytes[i]) && m_Bytes[i] != '\n')
                Fail_At_Byte(m_Pos, "unexpected data after the last element");
    }
    std::string Place() const override { return "byte " + std::to_string(m_Start); }
    std::size_t Left() const { return m_Bytes.size() - m_Pos; }

private:
    std::string_view m_Bytes;
    std::size_t m_Pos;
    std::size_t m_Start = 0;
    bool m_Big;
};

[[noreturn]] void Fail_Ply(const Ply_Source& source, const std::string& why)
{
    const std::string place = source.Place();
    if (place.rfind("line ", 0) == 0)
        throw Read_Error{place.substr(5), why};
    throw Read_Error{place, why};
}

// Works in three stages: the header becomes a list of elements, the properties that make the mesh
// are looked up in it, and the body is then read value by value in header order. A Ply_Source
// hides whether the body is text or binary, so the last stage is written once.
void Read_Ply(std::string_view bytes, QVCMeshData& data)
{
    Line_Reader lines(bytes);
    std::string_view line;
    std::vector<std::string_view> tokens;
    if (!lines.Next(line) || line != "ply")
        Fail_File("not a PLY file (the first line is not 'ply')");
    Ply_Format format = Ply_Format::Ascii;
    bool has_format = false;
    std::vector<Ply_Element> elements;
    bool ended = false;
    // The header is text in binary files too. Stopping right after end_header matters, because the
    // reader's position is then the first byte of the body.
    while (!ended && lines.Next(line)) {
        const int number = lines.Number();
        Split(line, tokens);
        if (tokens.empty() || tokens[0] == "comment" || tokens[0] == "obj_info")
            continue;
        if (tokens[0] == "format") {
            if (tokens.size() != 3 || tokens[2] != "1.0")
                Fail_At_Line(number, "expected 'format ascii|binary_little_endian|binary_big_endian 1.0'");
            if (tokens[1] == "ascii")
                format = Ply_Format::Ascii;
            else if (tokens[1] == "binary_little_endian")
                format = Ply_Format::Little;
            else if (tokens[1] == "binary_big_endian")
                format = Ply_Format::Big;
            else
                Fail_At_Line(number, "unknown PLY format " + Quoted(tokens[1]));
            has_format = true;
        } else if (tokens[0] == "element") {
            if (tokens.size() != 3)
                Fail_At_Line(number, "expected 'element NAME COUNT'");
            Ply_Element element;
            element.Name = std::string(tokens[1]);
            element.Count = Count(tokens[2], number, "element");
            element.Line = number;
            elements.push_back(element);
        } else if (tokens[0] == "property") {
            // A property belongs to the element declared last, so there must be one.
            if (elements.empty())
                Fail_At_Line(number, "a property before any element");
            Ply_Property property;
            // Five words are a list, as in "property list uchar int vertex_indices", and three a
            // scalar.
            if (tokens.size() == 5 && tokens[1] == "list") {
                property.List = true;
                // A list length must be an integer type. The type of the entries is restricted
                // later, and only for the face indices.
                if (!Ply_Type_Named(tokens[2], property.Count_Type) ||
                    !Ply_Type_Named(tokens[3], property.Type) || !property.Count_Type.Integer)
                    Fail_At_Line(number, "bad list property types");
                property.Name = std::string(tokens[4]);
            } else if (tokens.size() == 3) {
                if (!Ply_Type_Named(tokens[1], property.Type))
                    Fail_At_Line(number, "unknown property type " + Quoted(tokens[1]));
                property.Name = std::string(tokens[2]);
            } else {
                Fail_At_Line(number, "expected 'property TYPE NAME' or 'property list COUNT_TYPE TYPE NAME'");
            }
            elements.back().Properties.push_back(property);
        } else if (tokens[0] == "end_header") {
            ended = true;
        } else {
            Fail_At_Line(number, "unknown header line " + Quoted(tokens[0]));
        }
    }
    if (!ended)
        Fail_File("the header has no end_header");
    if (!has_format)
        Fail_File("the header has no format line");

    // Which properties make the mesh.
    int vertex_element = -1, face_element = -1;
    // Positions within the element's property list, -1 while not found. They may come in any
    // order: with nx ny nz x y z, xyz becomes 3, 4, 5.
    int xyz[3] = {-1, -1, -1};
    int nxyz[3] = {-1, -1, -1};
    int rgb[3] = {-1, -1, -1};
    int face_list = -1;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        const Ply_Element& element = elements[e];
        // An element without properties has a smallest size of 0, by which the check of the binary
        // counts would divide.
        if (element.Properties.empty())
            Fail_At_Line(element.Line, "element '" + element.Name + "' has no property");
        for (std::size_t p = 0; p < element.Properties.size(); ++p) {
            const Ply_Property& property = element.Properties[p];
            if (element.Name == "vertex" && !property.List) {
                for (int k = 0; k < 3; ++k)
                    if (property.Name == std::string(1, char('x' + k)))
                        xyz[k] = static_cast<int>(p);
                static const char* const normal_names[] = {"nx", "ny", "nz"};
                static const char* const colour_names[] = {"red", "green", "blue"};
                for (int k = 0; k < 3; ++k) {
                    if (property.Name == normal_names[k])
                        nxyz[k] = static_cast<int>(p);
                    if (property.Name == colour_names[k])
                        rgb[k] = static_cast<int>(p);
                }
            }
            if (element.Name == "face" && property.List &&
                (property.Name == "vertex_indices" || property.Name == "vertex_index")) {
                if (!property.Type.Integer)
                    Fail_At_Line(element.Line, "face indices must be integers");
                face_list = static_cast<int>(p);
            }
        }
        if (element.Name == "vertex")
            vertex_element = static_cast<int>(e);
        if (element.Name == "face")
            face_element = static_cast<int>(e);
    }
    if (vertex_element < 0 || xyz[0] < 0 || xyz[1] < 0 || xyz[2] < 0)
        Fail_File("no vertex element with x, y and z");
    // Normals and colours count only when all three components are there; an incomplete set is
    // read past like other properties.
    const bool normals = nxyz[0] >= 0 && nxyz[1] >= 0 && nxyz[2] >= 0;
    const bool colours = rgb[0] >= 0 && rgb[1] >= 0 && rgb[2] >= 0;
    data.Has_Normals = normals;
    // A file without a face element gets through here; Read_Any refuses it later for having no
    // triangle.
    if (face_element >= 0 && face_list < 0)
        Fail_At_Line(elements[face_element].Line, "the face element has no vertex_indices list");
    const long long vertices = elements[vertex_element].Count;

    std::unique_ptr<Ply_Source> source;
    const std::size_t body = lines.Pos();
    const std::size_t left = bytes.size() - body;
    if (format == Ply_Format::Ascii) {
        source = std::make_unique<Ply_Ascii_Source>(lines);
        // A line with content takes at least two bytes, a character and its line end, so 100 bytes
        // cannot hold more than 50 entries.
        for (const Ply_Element& element : elements)
            if (element.Count > static_cast<long long>(left / 2))
                Fail_At_Line(element.Line, "element '" + element.Name + "' declares " +
                                               std::to_string(element.Count) +
                                               " lines, more than the file holds");
    } else {
        source = std::make_unique<Ply_Binary_Source>(bytes, body, format == Ply_Format::Big);
        for (const Ply_Element& element : elements) {
            // The fewest bytes an instance can take: its scalars plus, for a list, just the length
            // field, as a list may be empty. Three floats and a list with a uchar length make 13.
            long long least = 0;
            for (const Ply_Property& property : element.Properties)
                least += property.List ? property.Count_Type.Bytes : property.Type.Bytes;
            // Divides the bytes left rather than multiplying the count, which could overflow for a
            // huge declared count.
            if (element.Count > static_cast<long long>(left) / least)
                Fail_At_Line(element.Line, "element '" + element.Name + "' declares " +
                                               std::to_string(element.Count) +
                                               " entries, more than the file holds");
        }
    }
    // Also guarantees that an index below `vertices` fits an int, as the face code needs.
    if (vertices >= INT32_MAX)
        Fail_At_Line(elements[vertex_element].Line, "too many vertices");
    data.Points.reserve(static_cast<std::size_t>(vertices));

    std::vector<int> corners;
    // Elements are read in header order, including unknown ones: their values have to be consumed
    // to reach the next element, and are then dropped.
    for (std::size_t e = 0; e < elements.size(); ++e) {
        const Ply_Element& element = elements[e];
        const bool is_vertex = static_cast<int>(e) == vertex_element;
        const bool is_face = static_cast<int>(e) == face_element;
        for (long long i = 0; i < element.Count; ++i) {
            source->Begin_Instance(element, i);
            OpenMesh::Vec3d p, n;
            OpenMesh::Vec3uc colour(0, 0, 0);
            for (std::size_t k = 0; k < element.Properties.size(); ++k) {
                const Ply_Property& property = element.Properties[k];
                if (!property.List) {
                    const double value = source->Value(property.Type, property.Name);
                    for (int c = 0; c < 3; ++c)
                        if (is_vertex && static_cast<int>(k) == xyz[c]) {
                            // Needed for binary files, whose floats can be nan or infinite and
                            // whose doubles can exceed a float. In ASCII, Parse_Number has already
                            // refused nan and infinity.
                            if (!std::isfinite(value) || std::abs(value) > FLT_MAX)
                                Fail_Ply(*source, "coordinate " + property.Name +
                                                      " is not a finite single-precision number");
                            p[c] = value;
                        }
                    for (int c = 0; c < 3; ++c) {
                        if (is_vertex && static_cast<int>(k) == nxyz[c])
                            n[c] = value;
                        // The declared type settles the scale here, not the way the number is
                        // written as in Colour_Of: integers are 0..255, floating-point values
                        // 0..1.
                        if (is_vertex && static_cast<int>(k) == rgb[c])
                            colour[c] = Colour_Byte(value, !property.Type.Integer);
                    }
                    continue;
                }
                const double count = source->Value(property.Count_Type, property.Name + " count");
                if (count < 0)
                    Fail_Ply(*source, "negative list count");
                // Compares a binary list's length with the bytes left before its entries are read,
                // so a corrupt length fails at once. The cast gives null for ASCII, where the end
                // of the line stops an overlong list.
                if (auto* binary = dynamic_cast<Ply_Binary_Source*>(source.get()))
                    if (count * property.Type.Bytes > static_cast<double>(binary->Left()))
                        Fail_Ply(*source, "list of " + property.Name + " runs past the end of the file");
                // Entries of other lists are still read in the loop below, to move past them, but
                // not stored.
                const bool indices = is_face && static_cast<int>(k) == face_list;
                if (indices) {
                    if (count < 3)
                        Fail_Ply(*source, "a face needs at least 3 vertices");
                    corners.clear();
                }
                for (long long c = 0; c < static_cast<long long>(count); ++c) {
                    const double value = source->Value(property.Type, property.Name);
                    if (indices) {
                        // The comparison is made on the double, before the cast to int, so a large
                        // uint index cannot wrap into the valid range.
                        if (value < 0 || value >= static_cast<double>(vertices))
                            Fail_Ply(*source, "vertex index " + std::to_string(static_cast<long long>(value)) +
                                                  " is not one of the " + std::to_string(vertices) +
                                                  " vertices");
                        corners.push_back(static_cast<int>(value));
                    }
                }
                if (indices)
                    Add_Polygon(data, corners);
            }
            source->End_Instance();
            // Points, Normals and Colors grow together, one entry per vertex instance, so the same
            // index fits all three.
            if (is_vertex) {
                data.Points.push_back(p);
                if (normals)
                    data.Normals.push_back(n);
                if (colours)
                    data.Colors.push_back(colour);
            }
        }
    }
    source->Finish();
}

// ---- STL ----

// STL repeats a corner in every triangle that has it; corners at the same position become one
// vertex so the triangles are connected.
class Point_Merger {
public:
    // Keeps a reference to the data and appends to its Points, so both must stay in place while
    // the merger is used.
    explicit Point_Merger(QVCMeshData& data) : m_Data(data) {}
    int Index(const OpenMesh::Vec3d& p)
    {
        bool added = false;
        // The welder is offered the index the point would get if it were new, and `added` tells
        // whether it was. The push has to follow directly, so that this index and the point's
        // place in Points agree.
        const int index = m_Welder.Place(p, static_cast<int>(m_Data.Points.size()), added);
        if (added) {
            m_Data.Points.push_back(p);
            Checked_Vertex_Count(m_Data.Points.size());
        }
        return index;
    }

private:
    QVCMeshData& m_Data;
    QVCPointWelder m_Welder;
};

// Relies on Read_Stl having checked that the size is exactly 84 + 50 * count, and so reads without
// further bounds checks. The count sits behind an 80-byte header, little-endian as are the floats.
void Read_Binary_Stl(std::string_view bytes, QVCMeshData& data)
{
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    if (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
        count = __builtin_bswap32(count);
    Point_Merger merger(data);
    std::vector<int> corners(3);
    for (uint32_t t = 0; t < count; ++t) {
        // Computed in std::size_t because 32 bits would overflow beyond some 85 million triangles.
        // Triangle 2 starts at 84 + 100 = 184.
        const std::size_t at = 84 + std::size_t(t) * 50;
        for (int c = 0; c < 3; ++c) {
            OpenMesh::Vec3d p;
            for (int k = 0; k < 3; ++k) {
                uint32_t raw;
                // The first 12 bytes of a record are its normal, which is skipped. The y of corner
                // 1 is at 12 + 12 + 4 = 28; the corners end at 48 and the last two bytes are not
                // read.
                std::memcpy(&raw, bytes.data() + at + 12 + c * 12 + k * 4, 4);
                if (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
                    raw = __builtin_bswap32(raw);
                float value;
                std::memcpy(&value, &raw, 4);
                // The value comes from a float, so the range test that text coordinates need is
                // not necessary here.
                if (!std::isfinite(value))
                    Fail_At_Byte(at, "triangle " + std::to_string(t) +
                                         " has a coordinate that is not a finite number");
                p[k] = value;
            }
            corners[c] = merger.Index(p);
        }
        Add_Polygon(data, corners);
    }
}

// Whitespace-separated words with their line numbers.
class Word_Reader {
public:
    // Does not step over a byte-order mark; Read_Stl removes it beforehand.
    explicit Word_Reader(std::string_view text) : m_Text(text) {}
    bool Next(std::string_view& word)
    {
        // Counts the line ends passed on the way to a word, so that Line() afterwards is the line
        // the word stands on.
        while (m_Pos < m_Text.size() && (Is_Blank(m_Text[m_Pos]) || m_Text[m_Pos] == '\n'))
            if (m_Text[m_Pos++] == '\n')
                ++m_Line;
        if (m_Pos >= m_Text.size())
            return false;
        const std::size_t start = m_Pos;
        while (m_Pos < m_Text.size() && !Is_Blank(m_Text[m_Pos]) && m_Text[m_Pos] != '\n')
            ++m_Pos;
        word = m_Text.substr(start, m_Pos - start);
        return true;
    }
    // Stops in front of the '\n', leaving it for Next to count; skipping past it here would make
    // later line numbers one too small.
    void Skip_Line()
    {
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n')
            ++m_Pos;
    }
    // For places where the grammar demands a word, so a truncated file fails here instead of
    // passing as complete.
    std::string_view Expect()
    {
        std::string_view word;
        if (!Next(word))
            Fail_At_Line(m_Line, "the file ends inside a solid");
        return word;
    }
    void Expect(std::string_view keyword)
    {
        const std::string_view word = Expect();
        if (word != keyword)
            Fail_At_Line(m_Line, "expected '" + std::string(keyword) + "', found " + Quoted(word));
    }
    int Line() const { return m_Line; }

private:
    std::string_view m_Text;
    std::size_t m_Pos = 0;
    int m_Line = 1;
};

// Follows the grammar word by word, so line breaks may fall anywhere except within the solid and
// endsolid lines. The only way out without an error is an endsolid with nothing but whitespace
// behind its line.
void Read_Ascii_Stl(std::string_view text, QVCMeshData& data)
{
    Word_Reader words(text);
    // One merger serves the whole file, so solids that share a position share the vertex.
    Point_Merger merger(data);
    std::vector<int> corners(3);
    std::string why;
    words.Expect("solid");
    words.Skip_Line(); // the solid's name
    while (true) {
        const std::string_view word = words.Expect();
        // The rest of the line may repeat the solid's name and is skipped. Another solid may
        // follow, and its triangles go into the same mesh.
        if (word == "endsolid") {
            words.Skip_Line();
            std::string_view next;
            if (!words.Next(next))
                return;
            if (next != "solid")
                Fail_At_Line(words.Line(), "expected 'solid' or the end of the file, found " +
                                               Quoted(next));
            words.Skip_Line();
            continue;
        }
        if (word != "facet")
            Fail_At_Line(words.Line(), "expected 'facet' or 'endsolid', found " + Quoted(word));
        words.Expect("normal");
        for (int k = 0; k < 3; ++k) {
            // The normal is not used; a degenerate facet may carry a nan one.
            const std::string_view value = words.Expect();
            double number = 0;
            // The second test lets nan and infinity through by comparing the message Parse_Number
            // sets; other malformed numbers still fail.
            if (!Parse_Number(value, number, why) && why != "is not a finite number")
                Fail_At_Line(words.Line(), "normal value " + Quoted(value) + " " + why);
        }
        words.Expect("outer");
        words.Expect("loop");
        for (int c = 0; c < 3; ++c) {
            words.Expect("vertex");
            OpenMesh::Vec3d p;
            for (int k = 0; k < 3; ++k) {
                const std::string_view value = words.Expect();
                if (!Parse_Coordinate(value, p[k], why))
                    Fail_At_Line(words.Line(), "vertex value " + Quoted(value) + " " + why);
            }
            corners[c] = merger.Index(p);
        }
        words.Expect("endloop");
        words.Expect("endfacet");
        Add_Polygon(data, corners);
    }
}

// Tries the binary layout first, by size, then text, and finally picks the message that fits best.
// The order matters because a binary header may itself begin with "solid".
void Read_Stl(std::string_view bytes, QVCMeshData& data)
{
    // A binary file has at least the 80-byte header and the 4-byte count. With 12 triangles its
    // size must be 84 + 600 = 684.
    if (bytes.size() >= 84) {
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, 4);
        if (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
            count = __builtin_bswap32(count);
        // Binary files may start with "solid" too; their size tells them apart.
        if (84 + std::uint64_t(count) * 50 == bytes.size())
            return Read_Binary_Stl(bytes, data);
    }
    // ASCII STL messages give lines, not offsets, so the text may start after the mark.
    const std::string_view text = QVUtils::Without_Byte_Order_Mark(bytes);
    // Used only to look for the first word. The parser gets the text with its leading blank lines,
    // so that line numbers still match the file.
    std::size_t start = 0;
    while (start < text.size() && (Is_Blank(text[start]) || text[start] == '\n'))
        ++start;
    // Text never holds a NUL byte; a binary file whose header starts with "solid" does.
    if (text.substr(start, 5) == "solid" && text.find('\0') == std::string_view::npos)
        return Read_Ascii_Stl(text, data);
    // Neither form fits. If a count can be read, the message sets the size it calls for against
    // the real one, which shows up a file cut short.
    if (bytes.size() >= 84) {
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, 4);
        Fail_At_Byte(80, "a binary STL file of " + std::to_string(count) + " triangles has " +
                             std::to_string(84 + std::uint64_t(count) * 50) + " bytes, this one " +
                             std::to_string(bytes.size()));
    }
    Fail_File("not an STL file");
}

// The common end of Read and Read_Bytes: picks the parser by the extension of `name`, which also
// starts the error message. Each way of failing empties the data again, so half-read meshes do not
// get out.
bool Read_Any(const std::string& bytes, const std::string& name, const std::string& folder,
              QVCMeshData& data, std::string& error)
{
    const std::string ext = QVUtils::Lower_Extension(name);
    data = QVCMeshData();
    try {
        if (ext == ".gltf" || ext == ".glb") {
            // The glTF reader reports through its return value and `error` instead of throwing
            // Read_Error, so the data is cleared here.
            if (!Read_Gltf(bytes, name, folder, data, error)) {
                data = QVCMeshData();
                return false;
            }
        } else if (ext == ".obj") {
            Read_Obj(bytes, data);
        } else if (ext == ".off") {
            Read_Off(bytes, data);
        } else if (ext == ".ply") {
            Read_Ply(bytes, data);
        } else if (ext == ".stl") {
            Read_Stl(bytes, data);
        } else {
            // Thrown inside the try, so it is formatted below like a parser's error. The list
            // comes from Extensions() and thus follows changes made there.
            Fail_File("unknown model format '" + ext + "' (use " + [] {
                std::string list;
                for (const std::string& e : QVCMeshReader::Extensions())
                    list += (list.empty() ? "" : " ") + e;
                return list;
            }() + ")");
        }
    } catch (const Read_Error& e) {
        // "FILE:LINE: why" for text, "FILE: byte N: why" for binary data.
        const bool line = !e.Where.empty() && e.Where[0] >= '0' && e.Where[0] <= '9';
        error = name + (line ? ":" + e.Where + ": " : e.Where.empty() ? ": " : ": " + e.Where + ": ") + e.Why;
        data = QVCMeshData();
        return false;
    } catch (const std::bad_alloc&) {
        error = name + ": not enough memory to read the file";
        data = QVCMeshData();
        return false;
    }
    // Applies to each format: a file that parses well but has only points, or nothing, is refused.
    if (data.Triangles.empty()) {
        error = name + ": no face in the file";
        data = QVCMeshData();
        return false;
    }
    return true;
}

} // namespace

// Is_Model_File, the dialog filter and the unknown-format message draw on this list. A new entry
// also needs its branch in Read_Any, or files that pass Is_Model_File end in the unknown-format
// error.
const std::vector<std::string>& QVCMeshReader::Extensions()
{
    static const std::vector<std::string> extensions = {".obj", ".off", ".ply", ".stl",
                                                        ".gltf", ".glb"};
    return extensions;
}

// Looks at the name alone; the file is not opened and need not exist.
bool QVCMeshReader::Is_Model_File(const std::string& path)
{
    const std::string ext = QVUtils::Lower_Extension(path);
    const auto& all = Extensions();
    return std::find(all.begin(), all.end(), ext) != all.end();
}

// Builds the shown text and the patterns side by side, one parted by spaces and the other by
// semicolons: "3D models (*.obj *.off ...)|*.obj;*.off;...".
std::string QVCMeshReader::Dialog_Filter()
{
    std::string shown, patterns;
    for (const std::string& ext : Extensions()) {
        shown += (shown.empty() ? "*" : " *") + ext;
        patterns += (patterns.empty() ? "*" : ";*") + ext;
    }
    return "3D models (" + shown + ")|" + patterns;
}

// Reads the whole file into `bytes`. On failure `bytes` is empty and `error` says "PATH: why"; on
// success `error` is not touched.
bool QVCMeshReader::Read_Regular_File(const std::string& path, std::string& bytes,
                                      std::string& error)
{
    bytes.clear();
    struct stat info {};
    // Looking at the path before opening it gives folders and devices their own messages, and
    // avoids opening a device, which can have effects of its own.
    if (::stat(path.c_str(), &info) != 0) {
        error = path + ": " + (errno == ENOENT ? "no such file" : std::strerror(errno));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = path + ": is a folder";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + ": not a regular file (a device, pipe or socket is never read)";
        return false;
    }
    // Non-blocking, so that a file swapped for a pipe after the check cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Closes the descriptor on each return below, the early ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asks again about the file that is now open, since the path may have come to name another one
    // since the first check. The size below comes from this answer too.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    if (size == 0) {
        error = path + ": the file is empty";
        return false;
    }
    // Checked before memory is requested. The shift by 30 turns bytes into GiB for the message.
    if (size > kMaxFileBytes) {
        error = path + ": larger than " + std::to_string(kMaxFileBytes >> 30) + " GiB";
        return false;
    }
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        error = path + ": not enough memory to read the file";
        return false;
    }
    std::size_t done = 0;
    // A single read may deliver less than was asked for, so it is repeated until the size found at
    // the start is reached. Bytes appended to the file meanwhile are not read.
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.data() + done, size - done);
        // A signal interrupted the call before data arrived; that is no error, so it is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the end came before the expected size. The buffer is cleared so that its
        // unfilled rest is not taken for content.
        if (n <= 0) {
            error = path + ": " + (n < 0 ? std::strerror(errno) : "the file shrank while it was read");
            bytes.clear();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool QVCMeshReader::Read(const std::string& path, QVCMeshData& data, std::string& error)
{
    data = QVCMeshData();
    // Passes no bytes on, merely to get Read_Any's unknown-format message; a file with a foreign
    // extension is thus not opened at all.
    if (!Is_Model_File(path))
        return Read_Any(std::string(), path, "", data, error);
    std::string bytes;
    if (!Read_Regular_File(path, bytes, error))
        return false;
    // The folder goes to the glTF reader only. A bare name such as "cube.gltf" has no parent path,
    // so "." stands for the current folder.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return Read_Any(bytes, path, parent.empty() ? "." : parent.string(), data, error);
}

// For content that is already in memory: `name` need not be a file, but its extension selects the
// parser.
bool QVCMeshReader::Read_Bytes(const std::string& bytes, const std::string& name,
                               QVCMeshData& data, std::string& error)
{
    return Read_Any(bytes, name, "", data, error);
}

} // namespace QVMesh
