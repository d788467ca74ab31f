/*
 * Describes ink window by window and scores how well two groups of windows can be told apart.
 * Label must run first: it leaves the blob labels, areas and centroid counts in members, and
 * Measure reads them for windows such as those Windows_On picks. Separation then compares two such
 * results, feature by feature, through Rank_AUC.
 */
#include "image/QVCWindowStats.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace ZarvicImage {

int QVCWindowStats::Side(int width, int height)
{
    // A 1000 x 600 picture gives 45; a 200 x 100 one gives 9, which is raised to 16.
    return std::max(16, static_cast<int>(std::nearbyint(0.045 * std::max(width, height))));
}

std::vector<cv::Point> QVCWindowStats::Windows_On(const cv::Mat& where, int side, double share)
{
    std::vector<cv::Point> windows;
    if (where.empty() || side < 2 || where.cols < side || where.rows < side)
        return windows;
    const cv::Mat on = where != 0;
    // With side 16 and share 0.97 this is 248.32, so 249 of the 256 pixels must be set.
    const double least = share * side * side;
    // Neighbours overlap by half, and a remainder at the far edges stays uncovered: side 45 on 100
    // columns starts at 0, 22 and 44 and leaves out columns 89 to 99.
    const int step = std::max(1, side / 2);
    for (int y = 0; y + side <= where.rows; y += step)
        for (int x = 0; x + side <= where.cols; x += step)
            if (cv::countNonZero(on(cv::Rect(x, y, side, side))) >= least)
                windows.emplace_back(x, y);
    return windows;
}

void QVCWindowStats::Label(const cv::Mat& ink)
{
    m_Blobs = cv::connectedComponentsWithStats(ink, m_Labels, m_Stats, m_Centroids, 4, CV_32S);
    m_Centres.create(ink.size(), CV_16UC1);
    // create keeps the old buffer when the size is unchanged, so the counts of the previous ink
    // have to be wiped.
    m_Centres.setTo(0);
    // Label 0 is the background and has no place among the blobs.
    for (int b = 1; b < m_Blobs; ++b) {
        const int x = static_cast<int>(m_Centroids.at<double>(b, 0));
        const int y = static_cast<int>(m_Centroids.at<double>(b, 1));
        std::uint16_t& count = m_Centres.at<std::uint16_t>(y, x);
        // Several blobs can share a centroid pixel, such as a dot inside a ring; the count stops
        // at 65535 instead of wrapping to 0.
        count = static_cast<std::uint16_t>(std::min(0xFFFF, count + 1));
    }
}

QVCWindowStats::Features QVCWindowStats::Measure(const std::vector<cv::Point>& windows,
                                                 int side)
{
    Features f;
    const double area = static_cast<double>(side) * side;
    // Holds for each blob the last window that counted it, so nothing needs resetting between
    // windows; -1 matches no window index.
    m_Seen.assign(static_cast<std::size_t>(std::max(m_Blobs, 0)), -1);
    for (std::size_t w = 0; w < windows.size(); ++w) {
        const cv::Point at = windows[w];
        int inked = 0, centres = 0, blobs = 0;
        double total = 0.0;
        for (int v = at.y; v < at.y + side; ++v) {
            const int* labels = m_Labels.ptr<int>(v);
            const std::uint16_t* centre = m_Centres.ptr<std::uint16_t>(v);
            for (int u = at.x; u < at.x + side; ++u) {
                // Added before the background test, because the centroid of a ring or a bent blob
                // can lie on a pixel without ink.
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
        // Counts centroids, not blobs touched: a window crossed only by a blob centred elsewhere
        // gets 0 here but still a mean area.
        f.blob_count.push_back(centres);
        f.blob_area.push_back(blobs > 0 ? total / blobs : 0.0);
    }
    return f;
}

double QVCWindowStats::Rank_AUC(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.empty() || b.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::vector<std::pair<double, bool>> all;
    for (double v : a)
        all.emplace_back(v, true);
    for (double v : b)
        all.emplace_back(v, false);
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    double ranks = 0.0; // of `a`
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i, in_a = 0;
        while (j < all.size() && all[j].first == all[i].first)
            in_a += all[j++].second ? 1 : 0;
        // The tied run holds the 1-based ranks i + 1 to j. For a = {1, 2} and b = {2, 3} the two
        // 2s share rank 2.5, so the ranks of a sum to 3.5.
        const double mean_rank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2.0;
        ranks += mean_rank * static_cast<double>(in_a);
        i = j;
    }
    const double na = static_cast<double>(a.size()), nb = static_cast<double>(b.size());
    // Subtracts the smallest rank sum a can have, then divides by the number of pairs; the example
    // gives (3.5 - 3) / 4 = 0.125, returned as 0.875.
    const double auc = (ranks - na * (na + 1) / 2) / (na * nb);
    return std::max(auc, 1 - auc);
}

double QVCWindowStats::Separation(const Features& a, const Features& b)
{
    // Answers before Rank_AUC could put a NaN into the maximum.
    if (a.empty() || b.empty())
        return 0.5;
    return std::max({Rank_AUC(a.ink_share, b.ink_share), Rank_AUC(a.blob_count, b.blob_count),
                     Rank_AUC(a.blob_area, b.blob_area)});
}

} // namespace ZarvicImage
