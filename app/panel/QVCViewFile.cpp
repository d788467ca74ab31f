/*
 * Converts a camera, its projection settings and a panel size to lines of a key followed by
 * numbers, and back. Reading goes from file checks to the header line, then to a map of values by
 * key, then to range checks, and assigns the members last. One table of keys and value counts
 * drives both the rejection of unknown entries and the search for missing ones, so the text writer
 * must emit exactly those keys.
 */
#include "app/panel/QVCViewFile.h"

#include "utils/QVAtomicFile.h"
#include "utils/QVByteOrderMark.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace QVOGLPanel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMagic = "zarvic-view";
constexpr int kVersion = 1;

// The longest result, such as -1.7976931348623157e+308, takes 24 characters, well inside the
// buffer. 0.1 is written as 0.10000000000000001.
std::string Number(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string Line(const std::string& key, std::initializer_list<double> values)
{
    std::string line = key;
    for (double v : values)
        line += " " + Number(v);
    return line + "\n";
}

// Returns false so that a caller can report and leave in one statement; a null error drops the
// message.
bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// Every key with the number of values it must carry.
const std::map<std::string, std::size_t>& Keys()
{
    // A key added here becomes mandatory: files written without it are then refused as incomplete.
    static const std::map<std::string, std::size_t> keys = {
        {"eye", 3}, {"center", 3}, {"up", 3}, {"rotation", 4}, {"pan", 2}, {"zoom", 1},
        {"fov", 1}, {"near", 1}, {"far", 1}, {"type", 1}, {"camera_zoom", 1}, {"size", 2}};
    return keys;
}

// Consumes the rest of the line, so surplus values fail just as missing ones do: "pan 1 2 3"
// yields three values where two are wanted.
bool Parse_Values(std::istringstream& in, std::size_t count, std::vector<double>& out)
{
    out.clear();
    std::string token;
    while (in >> token) {
        char* end = nullptr;
        double v = std::strtod(token.c_str(), &end);
        // strtod alone would accept "1.5x" as 1.5, and also "nan" and "inf". The end pointer rules
        // out the first, isfinite the others, along with overflows such as 1e999.
        if (end == token.c_str() || *end != '\0' || !std::isfinite(v))
            return false;
        out.push_back(v);
    }
    return out.size() == count;
}

} // namespace

std::string QVCViewFile::To_Text() const
{
    const QVCCamera& c = Camera;
    std::string text = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    text += Line("eye", {c.Eye().x, c.Eye().y, c.Eye().z});
    text += Line("center", {c.Center().x, c.Center().y, c.Center().z});
    text += Line("up", {c.Up().x, c.Up().y, c.Up().z});
    text += Line("rotation", {c.Rotation().W(), c.Rotation().X(), c.Rotation().Y(),
                              c.Rotation().Z()});
    text += Line("pan", {c.Pan_X(), c.Pan_Y()});
    text += Line("zoom", {c.Zoom_Factor()});
    text += Line("fov", {Camera_Prop.Fov});
    text += Line("near", {Camera_Prop.Near});
    text += Line("far", {Camera_Prop.Far});
    text += Line("type", {static_cast<double>(Camera_Prop.Type)});
    text += Line("camera_zoom", {Camera_Prop.Zoom});
    text += Line("size", {static_cast<double>(Width), static_cast<double>(Height)});
    return text;
}

bool QVCViewFile::From_Text(const std::string& text, std::string* error)
{
    std::istringstream lines(std::string(QVUtils::Without_Byte_Order_Mark(text)));
    std::string line;
    if (!std::getline(lines, line))
        return Fail(error, "empty file");
    {
        std::istringstream head(line);
        std::string magic;
        int version = 0;
        std::string rest;
        // The last test refuses anything after the version, so "zarvic-view 1 x" is not accepted.
        if (!(head >> magic >> version) || magic != kMagic || (head >> rest))
            return Fail(error, "not a camera file");
        if (version != kVersion)
            return Fail(error, "unsupported camera file version " + std::to_string(version));
    }
    std::map<std::string, std::vector<double>> values;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        // Extraction skips a trailing carriage return as white space, so files with CRLF line ends
        // parse too.
        std::string key;
        // Blank lines (spaces and tabs included) and comments carry nothing.
        if (!(in >> key) || key[0] == '#')
            continue;
        auto known = Keys().find(key);
        if (known == Keys().end())
            return Fail(error, "unknown entry '" + key + "'");
        // A repeated key overwrites its earlier values, because Parse_Values clears the vector
        // first; the last line wins.
        if (!Parse_Values(in, known->second, values[key]))
            return Fail(error, "bad values for '" + key + "'");
    }
    // Once this loop passes, each key is present with its full count, which makes the unchecked
    // indexing below valid.
    for (const auto& [key, count] : Keys())
        if (!values.count(key))
            return Fail(error, "missing entry '" + key + "'");

    const auto& v = values;
    QVUtils::Vec3d eye(v.at("eye")[0], v.at("eye")[1], v.at("eye")[2]);
    QVUtils::Vec3d center(v.at("center")[0], v.at("center")[1], v.at("center")[2]);
    QVUtils::Vec3d up(v.at("up")[0], v.at("up")[1], v.at("up")[2]);
    // An eye on the centre gives no viewing direction, and a zero up vector gives no orientation.
    if ((center - eye).Length() < QVUtils::kTinyLength || up.Length() < QVUtils::kTinyLength)
        return Fail(error, "degenerate camera frame");
    const double near_plane = v.at("near")[0], far_plane = v.at("far")[0];
    if (!(near_plane > 0.0 && far_plane > near_plane) || !(v.at("fov")[0] > 0.0 && v.at("fov")[0] < 180.0))
        return Fail(error, "bad projection settings");
    if (!(v.at("zoom")[0] > 0.0) || !(v.at("camera_zoom")[0] > 0.0))
        return Fail(error, "bad zoom");
    const double width = v.at("size")[0], height = v.at("size")[1];
    // Zero is allowed and means an unknown size. The bounds and the whole-number test make the
    // later casts to int exact.
    if (width < 0 || height < 0 || width > 65535 || height > 65535 ||
        width != std::floor(width) || height != std::floor(height))
        return Fail(error, "bad size");
    const double type = v.at("type")[0];
    if (type != 0.0 && type != 1.0)
        return Fail(error, "bad camera type (0 perspective, 1 orthographic)");

    // From here nothing can be refused, so a failure above has left this object unchanged.
    QVCCamera camera;
    camera.Look_At(eye.x, eye.y, eye.z, center.x, center.y, center.z, up.x, up.y, up.z);
    // The order W, X, Y, Z matches the one To_Text writes.
    const auto& q = v.at("rotation");
    camera.set_Rotation(QVUtils::Quaterniond(q[0], q[1], q[2], q[3]));
    camera.set_Pan(v.at("pan")[0], v.at("pan")[1]);
    camera.set_Zoom_Factor(v.at("zoom")[0]);
    Camera = camera;
    // Enabled has no entry in the file, so it keeps the value it had.
    Camera_Prop.Fov = v.at("fov")[0];
    Camera_Prop.Near = near_plane;
    Camera_Prop.Far = far_plane;
    Camera_Prop.Type = static_cast<int>(type);
    Camera_Prop.Zoom = v.at("camera_zoom")[0];
    Width = static_cast<int>(width);
    Height = static_cast<int>(height);
    return true;
}

bool QVCViewFile::Save(const std::string& path, std::string* error) const
{
    return QVUtils::Write_File_Atomically(path, To_Text(), error);
}

bool QVCViewFile::Read(const std::string& path, std::string* error)
{
    // A camera file is a few hundred bytes; anything but a small regular file (a device, a
    // pipe, a model given by mistake) is refused before it is read.
    constexpr std::uintmax_t kMaxBytes = 64 * 1024;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return Fail(error, "cannot open " + path);
    if (!fs::is_regular_file(status))
        return Fail(error, path + " is not a regular file");
    // file_size runs before ec is tested, so a failure to get the size is refused as well. Exactly
    // 65536 bytes still passes.
    if (fs::file_size(path, ec) > kMaxBytes || ec)
        return Fail(error, path + " is too large for a camera file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on text, not the bad bit on in, and so reaches From_Text,
    // which reports it as empty.
    if (in.bad())
        return Fail(error, "cannot read " + path);
    // Parsing into a copy carries over the settings that the file does not hold.
    QVCViewFile parsed = *this;
    if (!parsed.From_Text(text.str(), error))
        return false;
    *this = parsed;
    return true;
}

} // namespace QVOGLPanel
