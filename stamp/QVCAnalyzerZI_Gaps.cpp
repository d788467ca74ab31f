// The outline gaps of QVCAnalyzerZI: stretches of the contour, placed at random, where the
// splats that reach the outline are hidden.
#include "stamp/QVCAnalyzerZI.h"

#include "decal/QVCDecal.h"
#include "param/QVCDecalGParam.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "utils/QVClassic.h"
#include "utils/QVRandom.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ZarvicImage {

using QVUtils::QV_Rand_Fraction;

namespace {

// The median splat of the run, as the diameter of a disc of its ink area.
double Median_Of_Areas(std::vector<double> areas)
{
    // Without areas there is no middle element to read; the 0 returned here makes Gap_Zone give
    // back an empty zone.
    if (areas.empty())
        return 0.0;
    // Only the middle element has to land in its place, so no full sort is needed. An even count
    // takes the upper of the two middle values: 10, 20, 30, 40 gives 30. The vector is a copy, so
    // the caller's order is untouched.
    std::nth_element(areas.begin(), areas.begin() + areas.size() / 2, areas.end());
    // Solves area = pi x (d / 2)^2 for d: an area of 314 pixels gives a diameter of about 20.
    return 2.0 * std::sqrt(areas[areas.size() / 2] / M_PI);
}

// Measured before any splat is hidden, so splats that later fall to the gaps still count in the
// median that sizes those gaps.
double Median_Made_Diameter(const std::vector<std::pair<QVCDecal*, QVCDecalGrid*>>& made)
{
    std::vector<double> areas;
    for (const auto& [decal, grid] : made)
        areas.push_back(grid->Texture_Area());
    return Median_Of_Areas(areas);
}

} // namespace

double QVCAnalyzerZI::Median_Diameter(const QVCDecalGCntr& grids)
{
    std::vector<double> areas;
    for (const QVCGrid* g : grids.Grids())
        areas.push_back(static_cast<const QVCDecalGrid*>(g)->Texture_Area());
    return Median_Of_Areas(areas);
}

double QVCAnalyzerZI::Inside_Ink(const QVCDecalGCntr& grids, QVCSampleMask& mask, double margin,
                                 const QVCWndGCntr* within, bool with_bare)
{
    const cv::Mat* object = mask.Mask_Image().Matrix();
    if (!object || object->empty())
        return -1.0;
    cv::Mat inside = *object == 255;
    // The empty kernel means 3 x 3, so each step peels one pixel: a margin of 7.6 peels 8, and a
    // margin of 0 still peels 1.
    const int steps = std::max(1, static_cast<int>(std::lround(margin)));
    cv::Mat eroded;
    cv::erode(inside, eroded, cv::Mat(), cv::Point(-1, -1), steps);
    // An object thinner than twice the margin erodes away; its whole area is then measured
    // instead.
    if (cv::countNonZero(eroded) == 0)
        eroded = inside;
    const int X0 = static_cast<int>(mask.Rectangle().Corners()[0].x);
    const int Y0 = static_cast<int>(mask.Rectangle().Corners()[0].y);
    if (within && !within->Grids().empty()) {
        cv::Mat covered(object->size(), CV_8UC1, cv::Scalar(0));
        // Window corners are in view coordinates and may lie outside the mask rectangle, even at
        // negative positions; the intersection cuts each window to the part the matrix holds.
        const auto cover = [&](const QVUtils::Pnt2d& corner, int w, int h) {
            const cv::Rect r(static_cast<int>(std::floor(corner.x)) - X0,
                             static_cast<int>(std::floor(corner.y)) - Y0, w, h);
            covered(r & cv::Rect(0, 0, covered.cols, covered.rows)).setTo(255);
        };
        for (const QVCGrid* w : within->Grids())
            cover(w->Corners()[0], static_cast<int>(w->Width()), static_cast<int>(w->Height()));
        if (with_bare)
            for (const QVCWndGCntr::Bare_Window& bare : within->Bare_Windows())
                cover(bare.corner, bare.side, bare.side);
        // Windows that all miss the eroded object are ignored, since applying them would leave no
        // pixel to measure.
        if (cv::countNonZero(eroded & covered) > 0)
            eroded &= covered;
    }
    const cv::Mat ink = Ink_Of(grids, mask);
    const int area = cv::countNonZero(eroded);
    // Both counts are taken on the same pixels, so the share stays within 0 and 1; -1 remains for
    // an object without a single 255 pixel.
    return area > 0 ? static_cast<double>(cv::countNonZero(ink & eroded)) / area : -1.0;
}

cv::Mat QVCAnalyzerZI::Ink_Of(const QVCDecalGCntr& grids, const QVCSampleMask& mask)
{
    const QVCGrid& rect = mask.Rectangle();
    cv::Mat ink(static_cast<int>(rect.Height()), static_cast<int>(rect.Width()), CV_8UC1,
                cv::Scalar(0));
    for (const QVCGrid* g : grids.Grids()) {
        const auto* grid = static_cast<const QVCDecalGrid*>(g);
        if (!grid->Enabled())
            continue;
        const cv::Point origin = Ink_Origin(*grid, rect);
        // Points are relative to their grid, so the origin shifts them into the mask rectangle.
        // Pixels outside it are dropped, and a pixel inked by several grids counts once.
        for (const QVUtils::Pnt2s& p : grid->Points()) {
            const int x = origin.x + p.x, y = origin.y + p.y;
            if (x >= 0 && y >= 0 && x < ink.cols && y < ink.rows)
                ink.at<unsigned char>(y, x) = 255;
        }
    }
    return ink;
}

// Works in two passes over a map of pixel owners: the first finds shared pixels while filling the
// map, the second finds neighbours. With three grids of which two touch, the result is 2/3.
double QVCAnalyzerZI::Touching_Share(const QVCDecalGCntr& grids, const QVCSampleMask& mask)
{
    const QVCGrid& rect = mask.Rectangle();
    const int W = static_cast<int>(rect.Width()), H = static_cast<int>(rect.Height());
    std::vector<const QVCDecalGrid*> enabled;
    for (const QVCGrid* g : grids.Grids())
        if (static_cast<const QVCDecalGrid*>(g)->Enabled())
            enabled.push_back(static_cast<const QVCDecalGrid*>(g));
    if (enabled.size() < 2 || W <= 0 || H <= 0)
        return 0.0;
    // Each pixel remembers the last grid that inked it; a pixel inked twice joins both.
    cv::Mat owner(H, W, CV_32SC1, cv::Scalar(-1));
    std::vector<char> touches(enabled.size(), 0);
    const auto for_each_pixel = [&](std::size_t k, auto visit) {
        const cv::Point origin = Ink_Origin(*enabled[k], rect);
        for (const QVUtils::Pnt2s& p : enabled[k]->Points()) {
            const int x = origin.x + p.x, y = origin.y + p.y;
            if (x >= 0 && y >= 0 && x < W && y < H)
                visit(x, y);
        }
    };
    const auto join = [&](std::size_t k, int other) {
        // Marks both sides at once; -1 (no ink) and the grid's own pixels join nothing.
        if (other >= 0 && static_cast<std::size_t>(other) != k)
            touches[k] = touches[static_cast<std::size_t>(other)] = 1;
    };
    for (std::size_t k = 0; k < enabled.size(); ++k)
        for_each_pixel(k, [&](int x, int y) {
            int& at = owner.at<int>(y, x);
            // The former owner must be joined before the next line overwrites it, as the map keeps
            // one owner per pixel.
            join(k, at);
            at = static_cast<int>(k);
        });
    // Needs the finished map: during the first pass a grid could not see neighbours that are drawn
    // after it.
    for (std::size_t k = 0; k < enabled.size(); ++k)
        for_each_pixel(k, [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < W && y + dy < H)
                        join(k, owner.at<int>(y + dy, x + dx));
        });
    const auto touching = std::count(touches.begin(), touches.end(), 1);
    return static_cast<double>(touching) / static_cast<double>(enabled.size());
}

void QVCAnalyzerZI::Keep_Shown_Splats(const cv::Mat& shown, QVCDecalGCntr& splats,
                                      const QVCSampleMask& mask, double least_share)
{
    for (QVCGrid* g : splats.Grids()) {
        auto* grid = static_cast<QVCDecalGrid*>(g);
        // Only ever switches off: a disabled grid stays so, and a share equal to least_share keeps
        // its splat.
        if (grid->Enabled() && Share_On(*grid, mask, shown) < least_share)
            grid->Enabled() = false;
    }
}

void QVCAnalyzerZI::Set_Object_Ink(const QVCDecalGCntr& grids, const QVCDecalGCntr& splats,
                                   QVCSampleMask& mask, std::vector<QVCWndGCntr*>& windows,
                                   std::size_t first, bool with_bare)
{
    if (QVUtils::g_Classic || windows.size() <= first)
        return;
    // Measured once, on the windows of the first layer, and given to every later layer too, -1
    // included.
    const double ink =
        Inside_Ink(grids, mask, Median_Diameter(splats), windows[first], with_bare);
    for (std::size_t i = first; i < windows.size(); ++i)
        windows[i]->Object_Ink() = ink;
}

double QVCAnalyzerZI::Gap_Share(const QVCDecalGParam& param)
{
    const QVCGapParam& gaps = param.Gaps();
    // With Base_Share 0.1, Share_Per_Degree 0.02 and Lnth_Ratio 10 the share is 0.3. The cap of
    // 0.9 leaves some outline between the gaps in Gap_Zone.
    return std::clamp(gaps.Base_Share() + gaps.Share_Per_Degree() * param.Breaker().Lnth_Ratio(),
                      0.0, 0.9);
}

cv::Mat QVCAnalyzerZI::Gap_Zone(QVCSampleMask& mask, const QVCDecalGParam& param,
                                double diameter)
{
    const cv::Mat* object = mask.Mask_Image().Matrix();
    const double share = Gap_Share(param);
    // The negated comparisons also turn away NaN, and a share of 0 must not reach the division
    // below.
    if (!object || object->empty() || !(share > 0.0) || !(diameter > 0.0))
        return cv::Mat();
    const double length = std::max(2.0, param.Gaps().Length() * diameter);
    const int depth = std::max(1, static_cast<int>(std::lround(param.Gaps().Depth() * diameter)));
    // The discs drawn along a stretch reach `depth` past both of its ends, so the stretches
    // themselves are that much shorter and the kept ones that much longer.
    const double reach = std::min(2.0 * depth, length - 1.0);
    const double gap = length - reach;
    // Example: diameter 10, Length 3, Depth 0.5 and share 0.25 give length 30, depth 5, reach 10,
    // gap 20 and keep 100. The discs widen the 20 to 30 of every 120 pixels, which is the share of
    // 0.25.
    const double keep = length * (1.0 - share) / share + reach;

    std::vector<std::vector<cv::Point>> contours;
    // Outlines of holes are listed too, and every contour pixel is kept, so the walk below
    // advances by 1 or about 1.41 pixels at a time.
    cv::findContours(*object == 255, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    cv::Mat zone(object->size(), CV_8UC1, cv::Scalar(0));
    QVUtils::Fix_Rand_Reseed();
    for (const std::vector<cv::Point>& contour : contours) {
        // Each contour starts at a random point of a random stretch.
        bool in_gap = QV_Rand_Fraction() < share;
        double left = (in_gap ? gap : keep) * QV_Rand_Fraction();
        for (std::size_t i = 0; i < contour.size(); ++i) {
            // The first point is measured from the last one, as the contour is closed.
            const cv::Point step = contour[i] - contour[i == 0 ? contour.size() - 1 : i - 1];
            left -= std::sqrt(static_cast<double>(step.dot(step)));
            if (left <= 0.0) {
                in_gap = !in_gap;
                // A random fraction from 0 to 1 varies each stretch between 0.5 and 1.5 times its
                // nominal length, which keeps the average and so the share.
                left = (in_gap ? gap : keep) * (0.5 + QV_Rand_Fraction());
            }
            if (in_gap)
                cv::circle(zone, contour[i], depth, cv::Scalar(255), cv::FILLED, cv::LINE_8);
        }
    }
    // The discs are centred on the outline and spill over it; only their object pixels may count
    // as gap.
    zone.setTo(0, *object != 255);
    return zone;
}

void QVCAnalyzerZI::Convert_With_Gaps(std::vector<QVCDecal*>& decals, QVCDecalGCntr* grids2,
                                      QVCSampleMask& mask, const QVCDecalGParam& param,
                                      QVCInkBox& ink_box)
{
    std::vector<std::pair<QVCDecal*, QVCDecalGrid*>> made;
    // The reads run parallel to the decals, skipped ones included, so both are indexed by the same
    // i.
    std::vector<Alone_Read> reads = Render_Alone(decals, ink_box);
    for (std::size_t i = 0; i < decals.size(); ++i) {
        QVCDecal* decal = decals[i];
        if (!decal || !is_Qualified(*decal))
            continue;
        QVCDecalGrid* grid = Convert_Decal(*decal, reads[i], mask, param, 128, true, nullptr);
        // The pixels are in the grid by now; releasing each image here keeps them from piling up
        // until the loop ends.
        reads[i].Red.release();
        if (grid)
            made.emplace_back(decal, grid);
    }
    // The gaps are sized by the median splat, so every grid must exist before the first one can be
    // judged.
    const cv::Mat zone = param.Breaker().Enabled()
                             ? Gap_Zone(mask, param, Median_Made_Diameter(made))
                             : cv::Mat();
    std::vector<bool> hidden(made.size(), false);
    // An empty zone hides nothing, and the short circuit keeps it from reaching Share_On.
    for (std::size_t i = 0; i < made.size(); ++i)
        hidden[i] = !zone.empty() &&
                    Share_On(*made[i].second, mask, zone) >= param.Gaps().Area_Ratio();
    // An object small on screen can be outline all over, and gaps would hide every splat it
    // has: a picture with no ink on the object and nothing for the background to copy. Its
    // outline is broken enough by the few splats it has.
    if (!made.empty() && std::all_of(hidden.begin(), hidden.end(), [](bool h) { return h; }))
        hidden.assign(made.size(), false);
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Takes over the raw pointer: a hidden splat's grid is deleted at the end of the turn, a
        // kept one is released to the container.
        std::unique_ptr<QVCDecalGrid> owned(made[i].second);
        if (hidden[i]) {
            // is_Qualified rejects the decal from here on, so a later Render_Merged leaves its ink
            // out of the merged blobs as well.
            made[i].first->Visible() = false;
            continue;
        }
        grids2->Grids().push_back(owned.release());
    }
}

} // namespace ZarvicImage
