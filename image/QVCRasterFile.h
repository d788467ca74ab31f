#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace ZarvicImage {

// PNG and BMP files of OpenCV images, written and read with libpng and plain bytes so the
// programs need none of OpenCV's codec library (and the dozens of shared libraries it loads).
// The bytes written are those of OpenCV's own encoders with their default settings: a picture
// saved here is the same file it always was.
class QVCRasterFile {
public:
    // Encodes an 8- or 16-bit image of 1, 3 or 4 channels (BGR order, as OpenCV keeps it) in
    // the format named by `extension` (".png" or ".bmp", any case). False with one line in
    // `error` when the format or the image cannot be written.
    static bool Encode(const cv::Mat& image, const std::string& extension, std::string& bytes,
                       std::string& error);
    static bool Encode_Png(const cv::Mat& image, std::string& bytes, std::string& error);
    static bool Encode_Bmp(const cv::Mat& image, std::string& bytes, std::string& error);

    // Reads a PNG file as it is stored: grey, BGR or BGRA, 8 or 16 bits; palettes and grey
    // with alpha become BGR(A). An empty image with one line in `error` when the file is
    // missing or not a readable PNG.
    static cv::Mat Read_Png(const std::string& path, std::string& error);
};

} // namespace ZarvicImage
