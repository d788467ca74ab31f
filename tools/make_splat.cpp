// Draws the splat picture data/circle.png: a black ink blob on a transparent ground, its edge
// slightly wavy like a drop of ink and softening into transparency over a few pixels.
// Reproduce with: build/tools/make_splat data/circle.png
#include "utils/QVAtomicFile.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;         // power of two: bound without rescaling
constexpr double kRadius = 0.40;   // mean edge radius, as a share of the side
constexpr double kSoftness = 0.05; // width of the soft edge, as a share of the side

// Edge radius at an angle: the mean radius with three gentle waves.
double Edge_Radius(double angle)
{
    return kRadius * (1.0 + 0.045 * std::sin(3.0 * angle + 0.4) +
                      0.030 * std::sin(5.0 * angle + 1.9) + 0.020 * std::sin(8.0 * angle + 2.7));
}

cv::Mat Draw_Splat()
{
    cv::Mat image(kSize, kSize, CV_8UC4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double u = (x + 0.5) / kSize - 0.5, v = (y + 0.5) / kSize - 0.5;
            const double r = std::sqrt(u * u + v * v);
            const double edge = Edge_Radius(std::atan2(v, u));
            // Opaque inside, transparent outside, a smooth step across the edge.
            double t = std::clamp((edge + kSoftness * 0.5 - r) / kSoftness, 0.0, 1.0);
            t = t * t * (3.0 - 2.0 * t);
            const auto alpha = static_cast<unsigned char>(std::lround(255.0 * t));
            // Fully transparent texels are white, so they print nothing even if alpha is lost.
            const unsigned char ink = alpha == 0 ? 255 : 0;
            image.at<cv::Vec4b>(y, x) = cv::Vec4b(ink, ink, ink, alpha);
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splat OUTPUT.png\n");
        return 2;
    }
    std::vector<unsigned char> png;
    if (!cv::imencode(".png", Draw_Splat(), png)) {
        std::fprintf(stderr, "make_splat: cannot encode the picture\n");
        return 1;
    }
    std::string error;
    if (!QVUtils::Write_File_Atomically(argv[1], std::string(png.begin(), png.end()), &error)) {
        std::fprintf(stderr, "make_splat: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
