#pragma once

#include <istream>
#include <string>
#include <vector>

namespace ZarvicImage {

// A ".zv" video file: six lines naming numbered keyframe meshes beside it.
//   1 base name B          2 first number S        3 last number L
//   4 step k (numbers advance by k + 1)             5 frames between two keyframes
//   6 camera file, relative to the .zv file's folder
// Keyframes are B_S.obj, B_(S+k+1).obj, ... while below L, then always B_L.obj.
struct QVCVideoConfig {
    std::vector<std::string> Keyframes; // paths, joined with the folder of the .zv file
    int Inter_Frames = 0;
    std::string Camera;                 // empty when line 6 is empty

    // Longer lines are refused: no line of a video file needs more.
    static constexpr std::size_t kLongestLine = 4096;

    // False with "FILE line N: reason" for a file that cannot be read, has fewer than six
    // lines, a line over kLongestLine or with a control character, a non-integer on lines 2
    // to 5, a negative step or in-between count, or more frames than an int counts.
    static bool Read(const std::string& path, QVCVideoConfig& config, std::string& error);
    // The same from a stream; path names the file in errors and gives the keyframes' folder.
    static bool Read(std::istream& in, const std::string& path, QVCVideoConfig& config,
                     std::string& error);
    // The keyframe numbers S, S + k + 1, ... below L, then L.
    static std::vector<long> Keyframe_Numbers(long first, long last, long step);
};

} // namespace ZarvicImage
