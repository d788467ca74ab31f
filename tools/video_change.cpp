// How much of a zarvic video's ink changes from frame to frame, against how much changes
// between two seeds of the same frame.
// Usage: video_change FRAMES_A FRAMES_B MASKS COUNT [FIRST]
// FRAMES_A and FRAMES_B are printf patterns of the raster frames of two runs with different
// seeds, MASKS the pattern of the object masks (`zarvic video --mask`), COUNT frames from FIRST.
// Prints, over the object's pixels: the share whose ink differs between consecutive frames of
// run A (object pixels of both frames), the share that differs between runs A and B in the same
// frame, and how many frames have object pixels on the picture's border.
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

cv::Mat Read(const char* pattern, int frame, int mode)
{
    char name[4096];
    std::snprintf(name, sizeof name, pattern, frame);
    return cv::imread(name, mode);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: video_change FRAMES_A FRAMES_B MASKS COUNT [FIRST]\n");
        return 2;
    }
    const int count = std::atoi(argv[4]);
    const int first = argc == 6 ? std::atoi(argv[5]) : 0;
    long step_changed = 0, step_total = 0, seed_changed = 0, seed_total = 0;
    int touching = 0;
    cv::Mat previous_ink, previous_mask;
    for (int f = first; f < first + count; ++f) {
        const cv::Mat a = Read(argv[1], f, cv::IMREAD_GRAYSCALE);
        const cv::Mat b = Read(argv[2], f, cv::IMREAD_GRAYSCALE);
        const cv::Mat mask = Read(argv[3], f, cv::IMREAD_GRAYSCALE);
        if (a.empty() || b.empty() || mask.empty() || a.size() != b.size() ||
            a.size() != mask.size()) {
            std::fprintf(stderr, "video_change: frame %d missing or of another size\n", f);
            return 2;
        }
        const cv::Mat object = mask > 127;
        const cv::Mat ink_a = a < 128, ink_b = b < 128;
        seed_changed += cv::countNonZero((ink_a != ink_b) & object);
        seed_total += cv::countNonZero(object);
        if (!previous_ink.empty()) {
            const cv::Mat both = object & previous_mask;
            step_changed += cv::countNonZero((ink_a != previous_ink) & both);
            step_total += cv::countNonZero(both);
        }
        cv::Mat border = object.clone();
        border(cv::Rect(1, 1, border.cols - 2, border.rows - 2)).setTo(0);
        touching += cv::countNonZero(border) > 0;
        previous_ink = ink_a;
        previous_mask = object;
    }
    std::printf("consecutive frames: %.4f of object pixels change ink (%ld of %ld)\n",
                step_total ? static_cast<double>(step_changed) / step_total : 0.0, step_changed,
                step_total);
    std::printf("two seeds, same frame: %.4f of object pixels differ (%ld of %ld)\n",
                seed_total ? static_cast<double>(seed_changed) / seed_total : 0.0, seed_changed,
                seed_total);
    std::printf("frames with the object on the border: %d of %d\n", touching, count);
    return 0;
}
