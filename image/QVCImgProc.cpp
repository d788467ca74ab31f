/*
 * Turns a mask into outline contours and then into dashes along their smooth stretches.
 * Find_Bounding_Info fills the contours and the rectangle, Compute_Curvature adds a corner
 * strength to each point, and Break_Contour groups the weak-corner points into runs and cuts these
 * into dashes. The calls must come in that order, since all state passes through the QVCCntrData:
 * curvature needs the points, and breaking needs the magnitudes. Points are relative to the
 * rectangle, so the curvature source has to be the mask cropped to it.
 */
#include "image/QVCImgProc.h"

#include "param/QVCBrkParam.h"
#include "utils/Throw_Debug_Msg.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZarvicImage {

namespace {

using Contour = std::vector<cv::Point>;

void Report(const char* function, const char* message)
{
    Throw_Debug_Msg("QVCImgProc", function, message);
}

// Grows the rectangle by the margin on every side and clamps it to the image.
cv::Rect Grow_And_Clamp(const cv::Rect& r, long long margin, const cv::Size& image)
{
    // Signed 64-bit arithmetic lets the left and top edges go below zero before the clamp. For x =
    // 2, width 5, margin 4 and an image 20 wide, the columns run from max(0, -2) = 0 to min(19,
    // 10) = 10, which makes a width of 11.
    long long first_col = std::max<long long>(0, r.x - margin);
    long long first_row = std::max<long long>(0, r.y - margin);
    long long last_col = std::min<long long>(image.width - 1, r.x + r.width - 1 + margin);
    long long last_row = std::min<long long>(image.height - 1, r.y + r.height - 1 + margin);
    return cv::Rect(static_cast<int>(first_col), static_cast<int>(first_row),
                    static_cast<int>(last_col - first_col + 1),
                    static_cast<int>(last_row - first_row + 1));
}

QVCLineSeg* Make_Line_Seg(const Contour& contour, double length, const cv::Point& origin)
{
    auto* seg = new QVCLineSeg();
    seg->Length() = length;
    seg->Points().reserve(contour.size());
    for (const cv::Point& p : contour)
        seg->Points().emplace_back(p.x - origin.x, p.y - origin.y);
    return seg;
}

// Candidate marks of Break_Contour.
enum : unsigned char { kNotCandidate = 0, kCandidate = 1, kTaken = 2 };

// The runs of consecutive candidates, found by popping the candidate stack (highest index
// first) and growing each run forward and backward around the closed contour.
std::vector<std::vector<int>> Find_Runs(const QVCLineSeg& contour, double threshold)
{
    // The mark array lets each candidate enter one run only. With n = 8 and candidates 0, 1, 5 and
    // 7, the seed 7 grows forward over the seam to 0 and 1, giving the run 7, 0, 1; then 5 forms a
    // run alone, and the stacked 1 and 0 are skipped as taken.
    const int n = contour.Length2();
    const std::vector<double>& mags = contour.Magnitudes();
    std::vector<unsigned char> mark(n, kNotCandidate);
    std::vector<int> stack;
    for (int i = 0; i < n; ++i) {
        if (mags[i] <= threshold) {
            mark[i] = kCandidate;
            stack.push_back(i);
        }
    }

    std::vector<std::vector<int>> runs;
    while (!stack.empty()) {
        int seed = stack.back();
        stack.pop_back();
        if (mark[seed] != kCandidate)
            continue;
        // Taking the seed before growing is what ends the loops when every point is a candidate:
        // the forward walk comes back to the seed and stops there.
        mark[seed] = kTaken;
        int end = seed;
        for (int i = (seed + 1) % n; mark[i] == kCandidate; i = (i + 1) % n) {
            mark[i] = kTaken;
            end = i;
        }
        int start = seed;
        for (int i = (seed - 1 + n) % n; mark[i] == kCandidate; i = (i - 1 + n) % n) {
            mark[i] = kTaken;
            start = i;
        }
        std::vector<int> run;
        // The end is tested after the push, so a run of one point still yields that point, and a
        // run round the whole contour yields each index once.
        for (int i = start;; i = (i + 1) % n) {
            run.push_back(i);
            if (i == end)
                break;
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

double Distance(const QVUtils::Pnt2s& a, const QVUtils::Pnt2s& b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Divides a run into stretches of one spacing of arc; each stretch opens a dash that keeps
// the points within its first dash length.
void Lay_Dashes(const QVCLineSeg& contour, const std::vector<int>& run, double spacing,
                double dash_length, std::vector<QVCIdxSeg*>& dashes)
{
    const std::vector<QVUtils::Pnt2s>& points = contour.Points();
    // Arc length since the current dash opened. With unit steps, spacing 10 and dash length 4,
    // points 0 to 4 form the first dash, 5 to 9 are the gap, and point 10 opens the next.
    double accumulated = 0.0;
    QVCIdxSeg* dash = nullptr;
    for (size_t k = 0; k < run.size(); ++k) {
        if (k == 0) {
            dash = new QVCIdxSeg();
            dash->Indices().push_back(run[k]);
            dashes.push_back(dash);
            continue;
        }
        accumulated += Distance(points[run[k - 1]], points[run[k]]);
        if (accumulated <= dash_length)
            dash->Indices().push_back(run[k]);
        if (accumulated >= spacing) {
            dash = new QVCIdxSeg();
            dash->Indices().push_back(run[k]);
            dashes.push_back(dash);
            // Any overshoot is dropped, so the next spacing counts from the point that really
            // opened the dash. With diagonal steps and spacing 10, that is the eighth step, at
            // about 11.3.
            accumulated = 0.0;
        }
    }
}

} // namespace

bool QVCImgProc::Find_Bounding_Info(const cv::Mat* src, cv::Rect& rect, QVCCntrData& data,
                                    unsigned int margin)
{
    if (!src || src->empty())
        return false;
    if (src->channels() > 1) {
        Report("Find_Bounding_Info", "Source image must be single channel");
        return false;
    }

    // A 0/255 copy: contour finding alters its input, and it takes 8-bit images only.
    cv::Mat work = (*src != 0);
    std::vector<Contour> contours;
    cv::findContours(work, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));
    if (contours.empty()) {
        Report("Find_Bounding_Info", "No object pixels in the source image");
        return false;
    }

    cv::Rect all;
    std::vector<double> lengths(contours.size());
    size_t longest = 0;
    // Starts below zero so that a one-pixel contour, whose length is 0, can still be chosen. On
    // equal lengths the first contour found stays.
    double longest_length = -1e10;
    for (size_t i = 0; i < contours.size(); ++i) {
        cv::Rect box = cv::boundingRect(contours[i]);
        all = (i == 0) ? box : (all | box);
        lengths[i] = cv::arcLength(contours[i], true);
        if (lengths[i] > longest_length) {
            longest_length = lengths[i];
            longest = i;
        }
    }

    const bool multi = data.is_Multi();
    cv::Rect bound = multi ? all : cv::boundingRect(contours[longest]);
    rect = Grow_And_Clamp(bound, margin, src->size());

    // The old contours go only after the last failing return; clearing sooner would lose them on a
    // mask without object pixels.
    data.Clear();
    const cv::Point origin(rect.x, rect.y);
    if (multi) {
        for (size_t i = 0; i < contours.size(); ++i)
            data.Contours().push_back(Make_Line_Seg(contours[i], lengths[i], origin));
    } else {
        data.Contours().push_back(Make_Line_Seg(contours[longest], lengths[longest], origin));
    }
    return true;
}

void QVCImgProc::Compute_Curvature(const cv::Mat* src, QVCCntrData& data)
{
    if (!src || src->empty() || src->channels() != 1)
        return;

    // Shares the pixels of src at first. A conversion changes the type and so allocates a new
    // buffer, which leaves the caller's image unaltered.
    cv::Mat source = *src;
    if (source.depth() != CV_8U && source.depth() != CV_32F)
        src->convertTo(source, CV_32F);
    // Replicated borders, as OpenCV's old C interface used for both operations.
    cv::Mat response, dilated;
    cv::cornerMinEigenVal(source, response, 5, 3, cv::BORDER_REPLICATE);
    // Two passes of the 3 x 3 maximum reach two pixels each way, so outline points beside a corner
    // peak take its strength as well.
    cv::dilate(response, dilated, cv::Mat(), cv::Point(-1, -1), 2, cv::BORDER_REPLICATE);

    for (QVCLineSeg* contour : data.Contours()) {
        std::vector<double>& mags = contour->Magnitudes();
        mags.clear();
        mags.reserve(contour->Points().size());
        double min_value = 1e9, max_value = -1e9;
        for (const QVUtils::Pnt2s& p : contour->Points()) {
            int col = std::clamp<int>(p.x, 0, dilated.cols - 1);
            int row = std::clamp<int>(p.y, 0, dilated.rows - 1);
            double value = dilated.at<float>(row, col);
            mags.push_back(value);
            min_value = std::min(min_value, value);
            max_value = std::max(max_value, value);
        }
        double range = std::fabs(max_value - min_value);
        // A contour of equal responses would divide by zero; with a range of 1 all its magnitudes
        // become 0, and Break_Contour then sees the whole contour as smooth. Otherwise, responses
        // 2, 6 and 10 become 0, 0.5 and 1.
        if (range < 1e-6)
            range = 1.0;
        for (double& m : mags)
            m = (m - min_value) / range;
    }
}

bool QVCImgProc::Break_Contour(QVCCntrData& data, const QVCBrkParam* breaker)
{
    if (!breaker)
        return false;
    data.Clear_Segments();

    for (QVCLineSeg* contour : data.Contours()) {
        if (!contour->has_Mags()) {
            Report("Break_Contour", "Invalid magnitudes");
            return false;
        }
        const std::vector<double>& mags = contour->Magnitudes();
        // Taking the maximum needs a non-empty list, which has_Mags has just ensured.
        const double threshold = breaker->Mag_Ratio() * *std::max_element(mags.begin(), mags.end());
        const double spacing = breaker->Smpl_Ratio() * contour->Length();
        // For example, a Length of 400 with Smpl_Ratio 0.05 and Lnth_Ratio 0.6 gives a spacing of
        // 20 and dashes of up to 12.
        const double dash_length = breaker->Lnth_Ratio() * spacing;

        std::vector<QVCIdxSeg*> dashes;
        for (const std::vector<int>& run : Find_Runs(*contour, threshold))
            Lay_Dashes(*contour, run, spacing, dash_length, dashes);
        // One entry is added per contour, in contour order, so an index into Segments also names
        // the contour whose Points the dashes refer to.
        data.Segments().push_back(std::move(dashes));
    }
    return true;
}

} // namespace ZarvicImage
