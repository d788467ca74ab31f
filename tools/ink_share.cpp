// How much ink a zarvic picture has on the object and around it.
// Usage: ink_share PICTURE.png MASK.png [BAND_PIXELS]
// The mask is the ground truth written by `zarvic image --mask` (255 on the object). Prints the
// share of ink pixels (darker than mid grey) inside the outline, in a band of BAND_PIXELS
// (default 20) around it, and in the rest of the view.
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: ink_share PICTURE.png MASK.png [BAND_PIXELS]\n");
        return 2;
    }
    const cv::Mat picture = cv::imread(argv[1], cv::IMREAD_GRAYSCALE);
    const cv::Mat mask = cv::imread(argv[2], cv::IMREAD_GRAYSCALE);
    const int band = argc == 4 ? std::atoi(argv[3]) : 20;
    if (picture.empty() || mask.empty() || picture.size() != mask.size() || band < 1) {
        std::fprintf(stderr, "ink_share: need a picture and a mask of the same size\n");
        return 2;
    }
    cv::Mat grown;
    cv::dilate(mask, grown, cv::getStructuringElement(cv::MORPH_ELLIPSE,
                                                      cv::Size(2 * band + 1, 2 * band + 1)));
    long ink[3] = {0, 0, 0}, count[3] = {0, 0, 0}; // inside, band, rest
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x) {
            const int region = mask.at<unsigned char>(y, x) > 127 ? 0
                               : grown.at<unsigned char>(y, x) > 127 ? 1 : 2;
            ++count[region];
            ink[region] += picture.at<unsigned char>(y, x) < 128;
        }
    auto share = [&](int r) { return count[r] ? static_cast<double>(ink[r]) / count[r] : 0.0; };
    std::printf("inside %.4f band %.4f rest %.4f (pixels %ld %ld %ld)\n", share(0), share(1),
                share(2), count[0], count[1], count[2]);
    return 0;
}
