/*
 * Picks the square windows that lie on a region once, then describes the ink of later images under
 * those same windows and compares two such descriptions by rank. The constructor fixes the window
 * places and the image size Measure demands; Measure fills three lists in window order, and
 * Separation hands them pairwise to Rank_AUC. Measure reuses member buffers, so calls on one
 * object must not overlap.
 */
#include "stamp/QVCWindowStats.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ZarvicImage {

namespace {

// A window counts for a region when nearly all of it lies there.
constexpr double kInRegion = 0.97;

// The integral image has one row and one column more than its source, so a window flush with the
// far edge still reads inside it.
int Sum(const cv::Mat& integral, int x, int y, int side)
{
    return integral.at<int>(y + side, x + side) - integral.at<int>(y, x + side) -
           integral.at<int>(y + side, x) + integral.at<int>(y, x);
}

} // namespace

QVCWindowStats::QVCWindowStats(const cv::Mat& where, int side)
    : m_Side(side), m_Size(where.size())
{
    if (where.empty() || side < 2 || where.cols < side || where.rows < side)
        return;
    cv::Mat in_region;
    // The comparison gives 255 per region pixel, hence the division below. With side 8 the area is
    // 64 and the bar 62.08, so 63 pixels must lie in the region.
    cv::integral(where != 0, in_region, CV_32S);
    const double area = static_cast<double>(side) * side;
    const int step = std::max(1, side / 2);
    for (int y = 0; y + side <= where.rows; y += step)
        for (int x = 0; x + side <= where.cols; x += step)
            if (Sum(in_region, x, y, side) / 255.0 >= kInRegion * area)
                m_Windows.emplace_back(x, y);
}

QVCWindowStats::Features QVCWindowStats::Measure(const cv::Mat& ink)
{
    Features f;
    if (m_Windows.empty() || ink.size() != m_Size)
        return f;
    const int n = cv::connectedComponentsWithStats(ink, m_Labels, m_Stats, m_Centroids, 4,
                                                   CV_32S);
    // An existing buffer of this size is kept, so the last call's counts must be cleared.
    m_Centres.create(ink.size(), CV_8UC1);
    m_Centres.setTo(0);
    for (int b = 1; b < n; ++b) {
        const int x = static_cast<int>(m_Centroids.at<double>(b, 0));
        const int y = static_cast<int>(m_Centroids.at<double>(b, 1));
        unsigned char& count = m_Centres.at<unsigned char>(y, x);
        count = static_cast<unsigned char>(std::min(255, count + 1));
    }
    const double area = static_cast<double>(m_Side) * m_Side;
    // Holds, per label, the last window that counted it; -1 lets window 0 count, and nothing needs
    // resetting between windows.
    m_Seen.assign(static_cast<std::size_t>(n), -1);
    f.ink_share.reserve(m_Windows.size());
    f.blob_count.reserve(m_Windows.size());
    f.blob_area.reserve(m_Windows.size());
    for (std::size_t w = 0; w < m_Windows.size(); ++w) {
        const cv::Point at = m_Windows[w];
        int inked = 0, centres = 0, blobs = 0;
        double total = 0.0;
        for (int v = at.y; v < at.y + m_Side; ++v) {
            const int* labels = m_Labels.ptr<int>(v);
            const unsigned char* centre = m_Centres.ptr<unsigned char>(v);
            for (int u = at.x; u < at.x + m_Side; ++u) {
                // Added before the background test, since the centroid of a ring or bent blob can
                // fall on a pixel without ink.
                centres += centre[u];
                const int b = labels[u];
                if (b == 0)
                    continue;
                ++inked;
                if (m_Seen[static_cast<std::size_t>(b)] == static_cast<int>(w))
                    continue;
                m_Seen[static_cast<std::size_t>(b)] = static_cast<int>(w);
                ++blobs;
                total += m_Stats.at<int>(b, cv::CC_STAT_AREA);
            }
        }
        f.ink_share.push_back(inked / area);
        f.blob_count.push_back(centres);
        f.blob_area.push_back(blobs > 0 ? total / blobs : 0.0);
    }
    return f;
}

double QVCWindowStats::Rank_AUC(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.empty() || b.empty())
        return 0.5;
    std::vector<std::pair<double, int>> all;
    for (double v : a)
        all.emplace_back(v, 0);
    for (double v : b)
        all.emplace_back(v, 1);
    std::sort(all.begin(), all.end());
    // Rank sum of `a`, tied values sharing the mean of their ranks.
    double rank_sum = 0.0;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j].first == all[i].first)
            ++j;
        // Positions i to j - 1 hold the 1-based ranks i + 1 to j.
        const double mean_rank = 0.5 * static_cast<double>(i + 1 + j);
        for (std::size_t k = i; k < j; ++k)
            if (all[k].second == 0)
                rank_sum += mean_rank;
        i = j;
    }
    const double na = static_cast<double>(a.size()), nb = static_cast<double>(b.size());
    // For a = {1, 2} and b = {2, 3} the rank sum is 1 + 2.5 = 3.5; less the minimum 3, over 4
    // pairs, that is 0.125, returned as 0.875.
    const double auc = (rank_sum - na * (na + 1.0) / 2.0) / (na * nb);
    return std::max(auc, 1.0 - auc);
}

double QVCWindowStats::Separation(const Features& a, const Features& b)
{
    if (a.empty() || b.empty())
        return 0.5;
    return std::max({Rank_AUC(a.ink_share, b.ink_share), Rank_AUC(a.blob_count, b.blob_count),
                     Rank_AUC(a.blob_area, b.blob_area)});
}

} // namespace ZarvicImage
