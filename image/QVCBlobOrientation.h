#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ZarvicImage {

// Which way the ink's blobs lie, window by window. A blob's slant is read from its second
// moments as the doubled-angle vector (cos 2t, sin 2t) scaled by its elongation (0 for a disc,
// 1 for a line); a window's is the mean of that vector over its ink pixels, each pixel taking
// its blob's, and its strength is the vector's length. Splats squashed on a slanted face lie
// all one way; a background whose copies lie another way is told from the object by this even
// when ink share, blob count and blob area agree.
class QVCBlobOrientation {
public:
    struct Features {
        std::vector<double> cos2, sin2, strength;
        bool empty() const { return cos2.empty(); }
    };

    // `labels`: 32-bit blob labels (0 = no ink), such as QVCWindowStats::Labels.
    void Label(const cv::Mat& labels, int blobs);
    // The features of the windows of `side` pixels at these lower left corners, in order.
    Features Measure(const std::vector<cv::Point>& windows, int side) const;
    // The largest of the three two-sided rank AUCs of `a` against `b`; NaN when either is
    // empty.
    static double Separation(const Features& a, const Features& b);

private:
    cv::Mat m_Labels;
    std::vector<double> m_Cos2, m_Sin2; // per blob
};

} // namespace ZarvicImage
