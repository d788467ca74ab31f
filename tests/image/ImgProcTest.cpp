/*
 * Follows outlines through three steps: finding contours and their bounding rectangle in a mask,
 * giving each contour point a curvature magnitude from 0 to 1, and breaking the weakly curved
 * stretches into dashes. The steps share one contour data object and depend on their order,
 * because breaking needs one magnitude per point. Contour points are relative to the returned
 * rectangle, so curvature is measured on the mask cropped to it. Dashes are lists of indices into
 * a contour's points. The breaking tests mostly skip the first two steps and set magnitudes by
 * hand, which makes the expected indices exact.
 */
#include "image/QVCImgProc.h"

#include "param/QVCBrkParam.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ZarvicImage;
using QVUtils::Pnt2s;

namespace {

// A 0/255 mask with filled axis-aligned boxes, given as first column, first row, width, height.
cv::Mat Mask(int cols, int rows, const std::vector<cv::Rect>& boxes)
{
    // The matrix takes rows before columns, the reverse of this helper's arguments.
    cv::Mat m(rows, cols, CV_8UC1, cv::Scalar(0));
    // A matrix indexed by a rectangle is a view on the same pixels, so setTo fills m itself. The
    // box must lie inside the image or OpenCV throws.
    for (const cv::Rect& b : boxes)
        m(b).setTo(255);
    return m;
}

// Outlines run through pixel centres, so a side of n pixels is n - 1 long.
const cv::Rect kSmall(5, 5, 10, 5);   // perimeter 2 * (9 + 4) = 26
const cv::Rect kLarge(30, 10, 20, 20); // perimeter 4 * 19 = 76

// Checks that a contour is closed, walks 8-neighbours and lies on object pixels of the mask,
// given the rectangle its points are relative to.
void Expect_Closed_Outline(const QVCLineSeg& c, const cv::Mat& mask, const cv::Rect& r)
{
    // An empty contour would otherwise pass, as the loop would have nothing to check. A failure
    // here ends only this helper, and the calling test carries on.
    ASSERT_GT(c.Length2(), 0);
    for (int i = 0; i < c.Length2(); ++i) {
        const Pnt2s& p = c.Points()[i];
        // The modulo pairs the last point with the first, which is what proves the outline closed.
        const Pnt2s& q = c.Points()[(i + 1) % c.Length2()];
        EXPECT_LE(std::abs(p.x - q.x), 1);
        EXPECT_LE(std::abs(p.y - q.y), 1);
        // Adding the rectangle's origin turns the point back into image coordinates; at() takes
        // the row first.
        EXPECT_EQ(mask.at<unsigned char>(p.y + r.y, p.x + r.x), 255) << "point " << i;
    }
}

std::vector<std::vector<int>> Dash_Indices(const std::vector<QVCIdxSeg*>& dashes)
{
    // Copying the indices out from behind the pointers lets a test compare all dashes of a
    // contour, order included, with one nested list.
    std::vector<std::vector<int>> out;
    for (const QVCIdxSeg* d : dashes)
        out.push_back(d->Indices());
    return out;
}

// A square outline of side 251 walked one pixel a step: 1000 points, arc length 1000, corners
// at indices 0, 250, 500 and 750.
QVCLineSeg* Square_Outline()
{
    auto* c = new QVCLineSeg();
    const int side = 250;
    // Each side stops one step before its far corner, which the next side adds as its first point,
    // so no corner appears twice.
    for (int i = 0; i < side; ++i) c->Points().emplace_back(i, 0);
    for (int i = 0; i < side; ++i) c->Points().emplace_back(side, i);
    for (int i = 0; i < side; ++i) c->Points().emplace_back(side - i, side);
    for (int i = 0; i < side; ++i) c->Points().emplace_back(0, side - i);
    // The arc length is set by hand because no contour search fills it in here, and the breaking
    // tests derive their dash spacing from it.
    c->Length() = 1000;
    return c;
}

} // namespace

TEST(FindBoundingInfoTest, SingleContourKeepsOnlyTheLongest)
{
    cv::Mat m = Mask(60, 40, {kSmall, kLarge});
    QVCCntrData data;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 0));
    EXPECT_EQ(r, kLarge);
    ASSERT_EQ(data.Contours().size(), 1u);
    const QVCLineSeg& c = *data.Contours()[0];
    EXPECT_NEAR(c.Length(), 76.0, 1e-9);
    // Every step along this box is one pixel straight, so the number of points equals the arc
    // length.
    EXPECT_EQ(c.Length2(), 76);
    // Finding contours leaves magnitudes unset; they come from the curvature step.
    EXPECT_FALSE(c.has_Mags());
    Expect_Closed_Outline(c, m, r);
    EXPECT_TRUE(data.Segments().empty());
}

TEST(FindBoundingInfoTest, MultiKeepsEveryContourAndBoundsThemAll)
{
    cv::Mat m = Mask(60, 40, {kSmall, kLarge});
    QVCCntrData data;
    // The flag lives in the contour data and is read during the search, so it has to be set before
    // the call.
    data.is_Multi() = true;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 0));
    // The | of two rectangles is the smallest one holding both, here (5, 5) with size 45 x 25.
    EXPECT_EQ(r, kSmall | kLarge);
    ASSERT_EQ(data.Contours().size(), 2u);
    std::vector<double> lengths;
    for (const QVCLineSeg* c : data.Contours()) {
        lengths.push_back(c->Length());
        Expect_Closed_Outline(*c, m, r);
    }
    // Sorting keeps the test independent of the order in which the contours are found.
    std::sort(lengths.begin(), lengths.end());
    EXPECT_NEAR(lengths[0], 26.0, 1e-9);
    EXPECT_NEAR(lengths[1], 76.0, 1e-9);
}

TEST(FindBoundingInfoTest, HolesAreContoursToo)
{
    cv::Mat m = Mask(40, 40, {cv::Rect(5, 5, 30, 30)});
    m(cv::Rect(15, 15, 10, 10)).setTo(0);
    QVCCntrData data;
    data.is_Multi() = true;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 0));
    EXPECT_EQ(data.Contours().size(), 2u) << "list mode keeps outer and hole borders";
    // The hole's border lies inside the outer one and so cannot widen the rectangle.
    EXPECT_EQ(r, cv::Rect(5, 5, 30, 30));
}

TEST(FindBoundingInfoTest, PointsAreRelativeToTheGrownRectangle)
{
    cv::Mat m = Mask(60, 40, {kLarge});
    QVCCntrData data;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 3));
    // The margin is added on all four sides: 30 - 3 = 27, 10 - 3 = 7 and 20 + 2 * 3 = 26.
    EXPECT_EQ(r, cv::Rect(27, 7, 26, 26));
    const std::vector<Pnt2s>& pts = data.Contours()[0]->Points();
    EXPECT_NE(std::find(pts.begin(), pts.end(), Pnt2s(3, 3)), pts.end())
        << "the blob's first pixel sits 3 in from the rectangle's corner";
    // The blob's last pixel, (49, 29), minus the rectangle's corner (27, 7) gives (22, 22).
    EXPECT_NE(std::find(pts.begin(), pts.end(), Pnt2s(22, 22)), pts.end());

    // The second search reuses the same data and must replace the old contour, or the first entry
    // would still hold points shifted by 3.
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 0));
    const std::vector<Pnt2s>& tight = data.Contours()[0]->Points();
    EXPECT_NE(std::find(tight.begin(), tight.end(), Pnt2s(0, 0)), tight.end());
    for (const Pnt2s& p : tight) {
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LT(p.x, r.width);
        EXPECT_LT(p.y, r.height);
    }
}

TEST(FindBoundingInfoTest, MarginIsClampedToTheImage)
{
    // Blob 2 pixels from the left and bottom edges and 4 from the right and top.
    cv::Mat m = Mask(20, 16, {cv::Rect(2, 2, 14, 10)});
    QVCCntrData data;
    cv::Rect r;
    // A margin of 5 overshoots on every side, for instance 2 - 5 = -3 and 16 + 5 = 21 in x, so the
    // result is the whole image.
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 5));
    EXPECT_EQ(r, cv::Rect(0, 0, 20, 16));
    // With 3, only the low sides are cut off. The high sides end at 16 + 3 = 19 and 12 + 3 = 15,
    // inside the image.
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 3));
    EXPECT_EQ(r, cv::Rect(0, 0, 19, 15));
    // Points follow the clamped corner: the first pixel sits 2 in from it, not the 3 asked for.
    const std::vector<Pnt2s>& pts = data.Contours()[0]->Points();
    EXPECT_NE(std::find(pts.begin(), pts.end(), Pnt2s(2, 2)), pts.end());
}

TEST(FindBoundingInfoTest, ObjectOnTheImageBorderKeepsItsBorderPixels)
{
    // The box touches three image borders. A search that skipped the outermost pixels would return
    // a smaller rectangle.
    cv::Mat m = Mask(20, 16, {cv::Rect(0, 0, 8, 16)});
    QVCCntrData data;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 0));
    EXPECT_EQ(r, cv::Rect(0, 0, 8, 16));
}

TEST(FindBoundingInfoTest, AnyNonZeroPixelIsObject)
{
    cv::Mat m(10, 10, CV_8UC1, cv::Scalar(0));
    // The value 1 would be lost if the mask were cut at a middle grey level.
    m(cv::Rect(2, 3, 4, 5)).setTo(1);
    QVCCntrData data;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 0));
    EXPECT_EQ(r, cv::Rect(2, 3, 4, 5));
    EXPECT_EQ(m.at<unsigned char>(3, 2), 1) << "the source is not altered";
}

TEST(FindBoundingInfoTest, ImageWithoutObjectPixelsFailsWithAReport)
{
    cv::Mat m(30, 30, CV_8UC1, cv::Scalar(0));
    QVCCntrData data;
    // The contour and the odd rectangle are there so that a failing call which cleared or
    // overwrote its outputs would show.
    data.Contours().push_back(new QVCLineSeg());
    cv::Rect r(1, 2, 3, 4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCImgProc::Find_Bounding_Info(&m, r, data, 0));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "QVCImgProc::Find_Bounding_Info: No object pixels in the source image\n");
    EXPECT_EQ(data.Contours().size(), 1u) << "data untouched";
    EXPECT_EQ(r, cv::Rect(1, 2, 3, 4)) << "rectangle untouched";
}

TEST(FindBoundingInfoTest, RejectsNullAndMultiChannelSources)
{
    QVCCntrData data;
    cv::Rect r;
    // One capture spans both calls, so neither a null nor an empty source may print anything.
    // Reading the capture ends it, which allows the next one below to start.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCImgProc::Find_Bounding_Info(nullptr, r, data, 0));
    cv::Mat empty;
    EXPECT_FALSE(QVCImgProc::Find_Bounding_Info(&empty, r, data, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    cv::Mat colour(10, 10, CV_8UC3, cv::Scalar(255, 255, 255));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCImgProc::Find_Bounding_Info(&colour, r, data, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCImgProc::Find_Bounding_Info: Source image must be single channel\n");
}

TEST(ComputeCurvatureTest, MagnitudesAreNormalisedPerContour)
{
    cv::Mat m = Mask(60, 40, {kSmall, kLarge});
    QVCCntrData data;
    data.is_Multi() = true;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 0));
    // The crop has the same origin as the contour points; the full mask would be read at the wrong
    // pixels.
    cv::Mat crop = m(r).clone();
    QVCImgProc::Compute_Curvature(&crop, data);
    for (const QVCLineSeg* c : data.Contours()) {
        ASSERT_TRUE(c->has_Mags());
        auto [lo, hi] = std::minmax_element(c->Magnitudes().begin(), c->Magnitudes().end());
        // Each contour is scaled by its own smallest and largest response, so both ends of the
        // range occur on the small box as well as the large one.
        EXPECT_DOUBLE_EQ(*lo, 0.0);
        EXPECT_DOUBLE_EQ(*hi, 1.0);
    }
}

TEST(ComputeCurvatureTest, CornersAreStrongAndStraightStretchesWeak)
{
    cv::Mat m = Mask(60, 60, {cv::Rect(10, 10, 40, 40)});
    QVCCntrData data;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 4));
    cv::Mat crop = m(r).clone();
    QVCImgProc::Compute_Curvature(&crop, data);
    const QVCLineSeg& c = *data.Contours()[0];
    ASSERT_TRUE(c.has_Mags());
    for (int i = 0; i < c.Length2(); ++i) {
        const Pnt2s& p = c.Points()[i];
        // With a margin of 4, the 40 pixel box has its outline at 4 and 4 + 39 = 43.
        bool corner = (p.x == 4 || p.x == 43) && (p.y == 4 || p.y == 43);
        // The middle of a side means within 7 pixels of 24 along it. Points between there and the
        // corners are in neither group and are not checked.
        bool mid_edge = (p.x == 4 || p.x == 43) ? std::abs(p.y - 24) < 8 : std::abs(p.x - 24) < 8;
        if (corner) {
            EXPECT_GT(c.Magnitudes()[i], 0.5) << p.x << "," << p.y;
        }
        if (mid_edge) {
            // The zero is exact because straight stretches share the lowest response, which the
            // scaling maps to 0.
            EXPECT_DOUBLE_EQ(c.Magnitudes()[i], 0.0) << p.x << "," << p.y;
        }
    }
}

TEST(ComputeCurvatureTest, EqualResponsesGiveZerosAndNullSourceDoesNothing)
{
    cv::Mat m = Mask(30, 30, {cv::Rect(5, 5, 20, 20)});
    QVCCntrData data;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 2));
    // Runs before the flat image below, while the contour still has no magnitudes that could hide
    // a change.
    QVCImgProc::Compute_Curvature(nullptr, data);
    EXPECT_FALSE(data.Contours()[0]->has_Mags());

    // On a uniform image the largest and smallest responses are equal, so scaling by their
    // difference would divide by zero. The contour must get zeros, not NaN, and still count as
    // having magnitudes.
    cv::Mat flat(r.height, r.width, CV_8UC1, cv::Scalar(0));
    QVCImgProc::Compute_Curvature(&flat, data);
    const QVCLineSeg& c = *data.Contours()[0];
    ASSERT_TRUE(c.has_Mags());
    for (double v : c.Magnitudes())
        EXPECT_EQ(v, 0.0);
}

TEST(BreakContourTest, DashesEverySpacingOnStraightRuns)
{
    QVCCntrData data;
    QVCLineSeg* c = Square_Outline();
    data.Contours().push_back(c);
    // Corners and two points either side of them are strong, the rest flat.
    c->Magnitudes().assign(1000, 0.0);
    // Adding 1000 before the modulo keeps the index from going negative: corner 0 with d = -2
    // gives 998.
    for (int corner : {0, 250, 500, 750})
        for (int d = -2; d <= 2; ++d)
            c->Magnitudes()[(corner + d + 1000) % 1000] = 1.0;

    // On an arc of 1000 the spacing is 0.02 * 1000 = 20 and the dash length 0.1 * 20 = 2.
    QVCBrkParam breaker; // Mag_Ratio 0.15, Smpl_Ratio 0.02, Lnth_Ratio 0.1
    breaker.set_Mag_Ratio(0.15);
    breaker.set_Smpl_Ratio(0.02);
    breaker.set_Lnth_Ratio(0.1);
    ASSERT_TRUE(QVCImgProc::Break_Contour(data, &breaker));
    ASSERT_EQ(data.Segments().size(), 1u);

    // Spacing 20 and dash length 2 of arc on four runs of 245 points (3..247, 253..497, ...),
    // found from the highest index down: a dash of three points every 20 points of each run.
    std::vector<std::vector<int>> expected;
    // Runs come highest first, but dashes within a run go upwards. Each run gives 13 dashes; the
    // last one of run 3..247 is 243, 244, 245.
    for (int run_start : {753, 503, 253, 3})
        for (int k = 0; k <= 240; k += 20)
            expected.push_back({run_start + k, run_start + k + 1, run_start + k + 2});
    EXPECT_EQ(Dash_Indices(data.Segments()[0]), expected);
}

TEST(BreakContourTest, LongDashesShareTheirBoundaryPoint)
{
    QVCCntrData data;
    QVCLineSeg* c = Square_Outline();
    data.Contours().push_back(c);
    c->Magnitudes().assign(1000, 1.0);
    for (int i = 100; i <= 110; ++i)
        c->Magnitudes()[i] = 0.0; // one run of 11 points, arc 10
    QVCBrkParam breaker;
    breaker.set_Mag_Ratio(0.5);
    breaker.set_Smpl_Ratio(0.004); // spacing 4
    breaker.set_Lnth_Ratio(1.0);   // dash length 4
    ASSERT_TRUE(QVCImgProc::Break_Contour(data, &breaker));
    // With dash length equal to spacing, a dash ends on the point where the next begins. The last
    // is cut short where the run ends, at 110.
    std::vector<std::vector<int>> expected = {
        {100, 101, 102, 103, 104}, {104, 105, 106, 107, 108}, {108, 109, 110}};
    EXPECT_EQ(Dash_Indices(data.Segments()[0]), expected);
}

TEST(BreakContourTest, RunsWrapPastTheLastPoint)
{
    QVCCntrData data;
    QVCLineSeg* c = Square_Outline();
    data.Contours().push_back(c);
    c->Magnitudes().assign(1000, 1.0);
    // These five points are neighbours on the closed outline although their indices jump from 999
    // to 0.
    for (int i : {997, 998, 999, 0, 1})
        c->Magnitudes()[i] = 0.0;
    QVCBrkParam breaker;
    breaker.set_Mag_Ratio(0.5);
    breaker.set_Smpl_Ratio(0.02);
    breaker.set_Lnth_Ratio(1.0); // one dash covers the whole run (shorter than a spacing)
    ASSERT_TRUE(QVCImgProc::Break_Contour(data, &breaker));
    // Indices stay in walking order and are not sorted. Cutting the run at index 0 would give two
    // dashes instead.
    std::vector<std::vector<int>> expected = {{997, 998, 999, 0, 1}};
    EXPECT_EQ(Dash_Indices(data.Segments()[0]), expected);
}

TEST(BreakContourTest, AllCandidatesMakeOneRunFromTheLastIndex)
{
    QVCCntrData data;
    auto* c = new QVCLineSeg();
    for (int i = 0; i < 8; ++i)
        c->Points().emplace_back(i, 0);
    c->Length() = 8;
    // With no strong point anywhere, there is nothing to mark where a run starts, so the search
    // must also stop after one full round.
    c->Magnitudes().assign(8, 0.0);
    data.Contours().push_back(c);
    QVCBrkParam breaker;
    breaker.set_Smpl_Ratio(10.0); // spacing 80: the run never reaches it
    breaker.set_Lnth_Ratio(1.0);  // every point within the dash length
    ASSERT_TRUE(QVCImgProc::Break_Contour(data, &breaker));
    ASSERT_EQ(data.Segments()[0].size(), 1u);
    // The run is 7, 0, 1, ..., 6; the step from 7 to 0 is 7 pixels long.
    std::vector<int> expected = {7, 0, 1, 2, 3, 4, 5, 6};
    // The whole run has an arc of 7 + 6 = 13, well under 80, so the first dash takes every point
    // once and no second one starts.
    EXPECT_EQ(data.Segments()[0][0]->Indices(), expected);
}

TEST(BreakContourTest, InvalidMagnitudesStopBreaking)
{
    QVCCntrData data;
    QVCLineSeg* good = Square_Outline();
    good->Magnitudes().assign(1000, 0.0);
    QVCLineSeg* bad = Square_Outline();
    // One magnitude too few for 1000 points is what makes this contour invalid.
    bad->Magnitudes().assign(999, 0.0);
    QVCLineSeg* later = Square_Outline();
    later->Magnitudes().assign(1000, 0.0);
    // The bad contour stands in the middle to show that those before it are broken and those after
    // it are not reached.
    data.Contours() = {good, bad, later};
    QVCBrkParam breaker;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCImgProc::Break_Contour(data, &breaker));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCImgProc::Break_Contour: Invalid magnitudes\n");
    ASSERT_EQ(data.Segments().size(), 1u) << "the first contour keeps its dashes";
    EXPECT_FALSE(data.Segments()[0].empty());
}

TEST(BreakContourTest, NullBreakerFailsAndABreakReplacesEarlierDashes)
{
    QVCCntrData data;
    QVCLineSeg* c = Square_Outline();
    c->Magnitudes().assign(1000, 0.0);
    data.Contours().push_back(c);
    EXPECT_FALSE(QVCImgProc::Break_Contour(data, nullptr));
    QVCBrkParam breaker;
    ASSERT_TRUE(QVCImgProc::Break_Contour(data, &breaker));
    // Breaking again must start from an empty list; appending would leave two entries for the one
    // contour.
    ASSERT_TRUE(QVCImgProc::Break_Contour(data, &breaker));
    EXPECT_EQ(data.Segments().size(), 1u);
    data.Clear();
    EXPECT_TRUE(data.Contours().empty());
    EXPECT_TRUE(data.Segments().empty());
}

TEST(BreakContourTest, DashesAvoidTheCornersOfAMaskOutline)
{
    cv::Mat m = Mask(120, 100, {cv::Rect(10, 10, 90, 70)});
    QVCCntrData data;
    cv::Rect r;
    ASSERT_TRUE(QVCImgProc::Find_Bounding_Info(&m, r, data, 4));
    cv::Mat crop = m(r).clone();
    QVCImgProc::Compute_Curvature(&crop, data);
    QVCBrkParam breaker;
    ASSERT_TRUE(QVCImgProc::Break_Contour(data, &breaker));
    const QVCLineSeg& c = *data.Contours()[0];
    const std::vector<QVCIdxSeg*>& dashes = data.Segments()[0];
    // Asks for at least as many dashes as the box has sides, and keeps the loop below from passing
    // with nothing to check.
    ASSERT_GE(dashes.size(), 4u);
    // The limit is read from the breaker, so the test follows whatever default it has.
    const double threshold = breaker.Mag_Ratio();
    for (const QVCIdxSeg* d : dashes)
        for (int i : d->Indices()) {
            // A point exactly at the threshold may still belong to a dash.
            EXPECT_LE(c.Magnitudes()[i], threshold);
            const Pnt2s& p = c.Points()[i];
            // The 90 x 70 box with a margin of 4 has its corners at 4 and 4 + 89 = 93 in x, and at
            // 4 and 4 + 69 = 73 in y.
            bool corner = (p.x == 4 || p.x == 93) && (p.y == 4 || p.y == 73);
            EXPECT_FALSE(corner);
        }
}
