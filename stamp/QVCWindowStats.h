#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ZarvicImage {

// The local look of ink, window by window: over square windows of one side laid every half
// side, each window's ink share, the number of ink blobs (4-connected) centred in it and the
// mean area of the blobs it touches. Two regions look alike locally when no one of these
// tells their windows apart.
class QVCWindowStats {
public:
    struct Features {
        std::vector<double> ink_share, blob_count, blob_area;
        bool empty() const { return ink_share.empty(); }
    };

    // The windows of `side` pixels, laid every half side, that lie at least 97 % on `where`
    // (non-zero).
    QVCWindowStats(const cv::Mat& where, int side);
    // Whether no window lies on `where`.
    bool empty() const { return m_Windows.empty(); }

    // The windows measured on `ink` (8 bits, non-zero = ink; the size of `where`). Blobs are
    // labelled over the whole of `ink`, so a blob reaching out of a window counts whole.
    // Working images are kept for the next call.
    Features Measure(const cv::Mat& ink);

    // How well the best single feature tells the windows of `a` from those of `b`: the
    // largest two-sided rank AUC, 0.5 when none can, 1 when one separates them fully; 0.5
    // when either has no window.
    static double Separation(const Features& a, const Features& b);

    // The two-sided rank AUC (Mann-Whitney, ties shared) of two samples; 0.5 for an empty one.
    static double Rank_AUC(const std::vector<double>& a, const std::vector<double>& b);

private:
    int m_Side;
    cv::Size m_Size;
    std::vector<cv::Point> m_Windows; // lower left corners
    cv::Mat m_Labels, m_Stats, m_Centroids, m_Centres;
    std::vector<int> m_Seen;
};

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
