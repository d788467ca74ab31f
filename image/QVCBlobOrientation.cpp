/*
 * Reduces each labelled blob to a slant vector, averages those vectors over the ink pixels of
 * windows, and compares two sets of windows. Label has to run first, because Measure reads the
 * label picture and the per-blob tables it leaves behind; Separation needs only two Measure
 * results.
 */
#include "image/QVCBlobOrientation.h"

#include "image/QVCWindowStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZarvicImage {

void QVCBlobOrientation::Label(const cv::Mat& labels, int blobs)
{
    // Shares the caller's pixels instead of copying them, so the labels must stay unchanged until
    // the last Measure.
    m_Labels = labels;
    // Slot 0 stands for no ink, so `blobs` has to be one more than the highest label to be used.
    const std::size_t n = static_cast<std::size_t>(std::max(blobs, 0));
    // Sums of 1, x, y, xx, yy, xy per blob, relative to the blob's first pixel so that large
    // pictures keep their precision.
    std::vector<double> s(n * 6, 0.0);
    std::vector<cv::Point> first(n, cv::Point(-1, -1));
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        for (int x = 0; x < labels.cols; ++x) {
            const int b = row[x];
            if (b <= 0 || static_cast<std::size_t>(b) >= n)
                continue;
            cv::Point& o = first[static_cast<std::size_t>(b)];
            if (o.x < 0)
                o = cv::Point(x, y);
            const double u = x - o.x, v = y - o.y;
            double* t = &s[static_cast<std::size_t>(b) * 6];
            t[0] += 1.0;
            t[1] += u;
            t[2] += v;
            t[3] += u * u;
            t[4] += v * v;
            t[5] += u * v;
        }
    }
    m_Cos2.assign(n, 0.0);
    m_Sin2.assign(n, 0.0);
    for (std::size_t b = 1; b < n; ++b) {
        const double* t = &s[b * 6];
        if (t[0] <= 0.0)
            continue;
        const double mx = t[1] / t[0], my = t[2] / t[0];
        const double sxx = t[3] / t[0] - mx * mx, syy = t[4] / t[0] - my * my;
        const double sxy = t[5] / t[0] - mx * my;
        const double trace = sxx + syy;
        if (trace <= 0.0)
            continue; // a single pixel has no slant
        // Two pixels side by side have sxx 0.25, syy 0 and sxy 0, giving (1, 0); two on a diagonal
        // have 0.25 for all three, giving (0, 1).
        m_Cos2[b] = (sxx - syy) / trace;
        m_Sin2[b] = 2.0 * sxy / trace;
    }
}

QVCBlobOrientation::Features QVCBlobOrientation::Measure(const std::vector<cv::Point>& windows,
                                                         int side) const
{
    Features f;
    for (const cv::Point& at : windows) {
        double c = 0.0, s = 0.0;
        int inked = 0;
        // Nothing is clipped here: each window must lie wholly inside the labelled picture.
        for (int v = at.y; v < at.y + side; ++v) {
            const int* row = m_Labels.ptr<int>(v);
            for (int u = at.x; u < at.x + side; ++u) {
                const int b = row[u];
                if (b <= 0 || static_cast<std::size_t>(b) >= m_Cos2.size())
                    continue;
                c += m_Cos2[static_cast<std::size_t>(b)];
                s += m_Sin2[static_cast<std::size_t>(b)];
                ++inked;
            }
        }
        // A window without ink keeps zeros and is still pushed, so entry i belongs to window i.
        if (inked > 0) {
            c /= inked;
            s /= inked;
        }
        f.cos2.push_back(c);
        f.sin2.push_back(s);
        f.strength.push_back(std::hypot(c, s));
    }
    return f;
}

double QVCBlobOrientation::Separation(const Features& a, const Features& b)
{
    if (a.empty() || b.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return std::max({QVCWindowStats::Rank_AUC(a.cos2, b.cos2),
                     QVCWindowStats::Rank_AUC(a.sin2, b.sin2),
                     QVCWindowStats::Rank_AUC(a.strength, b.strength)});
}

} // namespace ZarvicImage
