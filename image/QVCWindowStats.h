#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ZarvicImage {

// The local look of ink, window by window: for square windows of one side, each window's ink
// share, the number of ink blobs (4-connected) whose centroid lies in it and the mean area of
// the blobs it touches. Two regions look alike locally when no one of these tells their
// windows apart. Serves the picture report and the stamper's judging of backgrounds.
class QVCWindowStats {
public:
    struct Features {
        std::vector<double> ink_share, blob_count, blob_area;
        bool empty() const { return ink_share.empty(); }
    };

    // The side of the windows a viewer takes in as a small patch of a picture of width x
    // height: 4.5 % of its larger side (to the nearest, halves to even), 16 pixels at least.
    static int Side(int width, int height);
    // The lower left corners of the windows of `side` pixels, laid every half side from the
    // corner of `where`, that lie at least `share` on it (non-zero).
    static std::vector<cv::Point> Windows_On(const cv::Mat& where, int side,
                                             double share = 0.97);

    // Finds the blobs of `ink` (8 bits, non-zero = ink) for Measure; a blob reaching out of a
    // window counts whole. Working images are kept for the next ink of the same size.
    void Label(const cv::Mat& ink);
    // The features of each window (corners in the labelled ink, all inside it), in order.
    Features Measure(const std::vector<cv::Point>& windows, int side);
    // The blob labels of the last Label (32-bit, 0 = no ink) and their number, background
    // included.
    const cv::Mat& Labels() const { return m_Labels; }
    int Blobs() const { return m_Blobs; }

    // The two-sided rank AUC (Mann-Whitney, tied values sharing their mean rank) of two
    // samples: 0.5 when they cannot be told apart, 1 when they separate fully; NaN when
    // either is empty.
    static double Rank_AUC(const std::vector<double>& a, const std::vector<double>& b);
    // How well the best single feature tells the windows of `a` from those of `b`: the
    // largest of the three AUCs; 0.5 when either has no window.
    static double Separation(const Features& a, const Features& b);

private:
    cv::Mat m_Labels, m_Stats, m_Centroids;
    cv::Mat m_Centres; // blobs whose centroid falls in each pixel
    std::vector<int> m_Seen;
    int m_Blobs = 0; // labels, background included
};

} // namespace ZarvicImage
