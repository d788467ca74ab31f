#pragma once

#include "image/QVCWindowStats.h"

#include <opencv2/core.hpp>

namespace ZarvicImage {

// What the stamper needs to judge a background against the object: the object's windows and
// where the object lies in the view.
struct QVCObjectLook {
    // Pixels kept off the outline on either side when windows are laid.
    static constexpr int kMargin = 4;

    QVCWindowStats::Features windows;
    int side = 0;
    cv::Mat mask;     // 255 on the object, over the object's rectangle
    cv::Point corner; // the rectangle's corner in view pixels
};

} // namespace ZarvicImage
