#include "app/QVCVideoConfig.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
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
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 6 && std::getline(in, line))
        lines.push_back(Trimmed(line));
    auto refuse = [&](std::size_t number, const std::string& reason) {
        error = path + " line " + std::to_string(number) + ": " + reason;
        return false;
    };
    static const char* const kLineNames[6] = {"the keyframe base name", "the first keyframe number",
                                              "the last keyframe number", "the step",
                                              "the frames between keyframes", "the camera file"};
    if (lines.size() < 6)
        return refuse(lines.size() + 1, std::string("missing ") + kLineNames[lines.size()] +
                                            " (a video file has six lines)");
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

    const fs::path dir = fs::path(path).parent_path();
    QVCVideoConfig result;
    for (long number : Keyframe_Numbers(first, last, step))
        result.Keyframes.push_back((dir / (lines[0] + "_" + std::to_string(number) + ".obj")).string());
    result.Inter_Frames = static_cast<int>(between);
    if (!lines[5].empty())
        result.Camera = (dir / lines[5]).string();
    config = std::move(result);
    return true;
}

} // namespace ZarvicImage
