#include "app/QVCVideoConfig.h"

#include "utils/QVByteOrderMark.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(std::string_view text)
{
    const char* blanks = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos)
        return "";
    return std::string(text.substr(begin, text.find_last_not_of(blanks) - begin + 1));
}

// A whole line holding one decimal integer that fits an int.
bool Parse_Integer(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= -2147483647L && value <= 2147483647L;
}

// The first byte below a space or DEL in the text, or -1.
int Control_Byte(const std::string& text)
{
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return byte;
    }
    return -1;
}

// One line without its break, reading at most one character past kLongestLine: false at the
// end of the input or when the line is longer (line then holds the piece read).
bool Read_Line(std::istream& in, std::string& line)
{
    line.clear();
    char c = 0;
    while (in.get(c)) {
        if (c == '\n')
            return true;
        line += c;
        if (line.size() > QVCVideoConfig::kLongestLine)
            return false;
    }
    return !line.empty();
}

} // namespace

std::vector<long> QVCVideoConfig::Keyframe_Numbers(long first, long last, long step)
{
    std::vector<long> numbers;
    for (long i = first; i < last; i += step + 1)
        numbers.push_back(i);
    numbers.push_back(last);
    return numbers;
}

bool QVCVideoConfig::Read(const std::string& path, QVCVideoConfig& config, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    return Read(in, path, config, error);
}

bool QVCVideoConfig::Read(std::istream& in, const std::string& path, QVCVideoConfig& config,
                          std::string& error)
{
    auto refuse = [&](std::size_t number, const std::string& reason) {
        error = path + " line " + std::to_string(number) + ": " + reason;
        return false;
    };
    // Lines are read a bounded piece at a time: a device or a file without line breaks
    // (/dev/zero behind a .zv name) is refused instead of read into memory without end.
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 6 && Read_Line(in, line))
        lines.push_back(Trimmed(lines.empty() ? QVUtils::Without_Byte_Order_Mark(line) : line));
    if (line.size() > kLongestLine)
        return refuse(lines.size() + 1, "longer than " + std::to_string(kLongestLine) +
                                            " characters");
    static const char* const kLineNames[6] = {"the keyframe base name", "the first keyframe number",
                                              "the last keyframe number", "the step",
                                              "the frames between keyframes", "the camera file"};
    if (lines.size() < 6)
        return refuse(lines.size() + 1, std::string("missing ") + kLineNames[lines.size()] +
                                            " (a video file has six lines)");
    // Names go whole to the file system, and a NUL would cut one short: no control bytes.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (const int byte = Control_Byte(lines[i]); byte >= 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", byte);
            return refuse(i + 1, std::string("control character ") + hex);
        }
    if (lines[0].empty())
        return refuse(1, "empty keyframe base name");
    long numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        if (!Parse_Integer(lines[i + 1], numbers[i]))
            return refuse(i + 2, "'" + lines[i + 1] + "' is not an integer (" +
                                     kLineNames[i + 1] + ")");
    const long first = numbers[0], last = numbers[1], step = numbers[2], between = numbers[3];
    if (step < 0)
        return refuse(4, "negative step " + std::to_string(step));
    if (between < 0)
        return refuse(5, "negative count of frames between keyframes " + std::to_string(between));

    // A list that long is a typing mistake, not a video.
    if (last > first && (last - first) / (step + 1) > 100000)
        return refuse(3, "more than 100000 keyframes from " + std::to_string(first) + " to " +
                             std::to_string(last));

    const std::vector<long> keys = Keyframe_Numbers(first, last, step);
    // The animation counts its frames in an int: keyframes and the frames between them.
    const long long frames = (static_cast<long long>(keys.size()) - 1) * (between + 1LL) + 1;
    if (frames > INT_MAX)
        return refuse(5, std::to_string(between) + " frames between " +
                             std::to_string(keys.size()) + " keyframes make " +
                             std::to_string(frames) + " frames, more than " +
                             std::to_string(INT_MAX));

    const fs::path dir = fs::path(path).parent_path();
    // One join for the base: the number and extension only extend its last name.
    const std::string base = (dir / lines[0]).string();
    QVCVideoConfig result;
    result.Keyframes.reserve(keys.size());
    for (long number : keys)
        result.Keyframes.push_back(base + "_" + std::to_string(number) + ".obj");
    result.Inter_Frames = static_cast<int>(between);
    if (!lines[5].empty())
        result.Camera = (dir / lines[5]).string();
    config = std::move(result);
    return true;
}

} // namespace ZarvicImage
