// The default pipeline's background and outline: the edge-to-edge tiling that fills the view
// to the object's ink, the outline gaps and the windows taken from the object's inside.
#include "stamp/QVCStamperCPP.h"

#include "HandMask.h"
#include "param/QVCDecalGParam.h"
#include "param/QVCStampGParam.h"
#include "stamp/QVCAnalyzerZI.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGCntr.h"
#include "stamp/QVCStampGrid.h"
#include "stamp/QVCObjectLook.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCWndGrid.h"
#include "tests/support/ClassicScope.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVRandom.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

using namespace ZarvicImage;
using QVUtils::Pnt2d;
using StampTest::HandMask;
using StampTest::Set_Viewport;

namespace {

// A grid inking a filled square of `side` pixels from `corner`.
QVCDecalGrid* Filled_Square(const Pnt2d& corner, int side)
{
    auto* grid = new QVCDecalGrid(corner, side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            grid->Points().emplace_back(x, y);
    return grid;
}

// A small grid of three diagonal pixels every `step` pixels over a 200 x 100 view.
void Lay_Dots(QVCDecalGCntr& dots, int step)
{
    for (int y = 0; y < 100; y += step)
        for (int x = 0; x < 200; x += step) {
            auto* grid = new QVCDecalGrid(Pnt2d(x, y), 3, 3);
            grid->Points() = {{0, 0}, {1, 1}, {2, 2}};
            dots.Grids().push_back(grid);
        }
}

// `count` windows of `size` pixels, each gathering one grid of a filled square of `ink` x
// `ink` pixels, `inset` pixels in from its lower left corner.
QVCWndGCntr* Square_Windows(QVCDecalGCntr& grids, int count, int size, int ink, int inset = 0)
{
    auto* layer = new QVCWndGCntr();
    for (int w = 0; w < count; ++w) {
        auto* window = new QVCWndGrid(Pnt2d(w * size, 0), size, size);
        auto* grid = Filled_Square(Pnt2d(w * size + inset, inset), ink);
        grids.Grids().push_back(grid);
        window->DecalGrids().push_back(grid);
        layer->Grids().push_back(window);
    }
    return layer;
}

struct TiledStamping : ::testing::Test {
    ZarvicTest::Classic_Scope view_sized{false};
    QVCStampGParam param;
    QVCDecalGCntr grids;
    std::vector<QVCWndGCntr*> windows;
    std::vector<QVCStampGCntr*> stamps;
    cv::Mat object = cv::Mat(100, 100, CV_8UC1, cv::Scalar(255));
    std::unique_ptr<HandMask> mask;

    void SetUp() override
    {
        QVUtils::g_Fix_Rand = true;
        Set_Viewport(0, 0, 800, 600);
        mask = std::make_unique<HandMask>(350.0, 250.0, object);
    }
    void TearDown() override
    {
        QVUtils::Clear_Ptr_Vector(stamps);
        QVUtils::Clear_Ptr_Vector(windows);
    }

    // Tiles six windows of 40 pixels, each with one 12-pixel square, in one trial: as a still
    // picture's (with the object's look unless `looked` is false: an object without windows
    // inside it) or as a video frame's (windows of whole blobs).
    void Stamp_Six_Windows(bool still, bool looked = true)
    {
        auto look = std::make_shared<QVCObjectLook>();
        look->side = 30;
        look->mask = object.clone();
        look->corner = {350, 250};
        QVUtils::Clear_Ptr_Vector(stamps);
        QVUtils::Clear_Ptr_Vector(windows);
        grids.Clear();
        windows.push_back(Square_Windows(grids, 6, 40, 12, 4));
        if (still && looked)
            windows[0]->Look() = look;
        windows[0]->Of_Whole_Blobs() = !still;
        param.set_Background_Trials(1);
        ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, mask.get(), &param));
    }

    // The view pixels the drawn copies ink: every ink pixel's centre carried through the
    // tile's and the copy's display transforms, as the stamp container draws them.
    cv::Mat Ink() const
    {
        cv::Mat ink(600, 800, CV_8UC1, cv::Scalar(0));
        for (const QVCGrid* g : stamps[0]->Grids()) {
            const auto* tile = static_cast<const QVCStampGrid*>(g);
            for (const QVCDecalGrid* copy : tile->DecalGrids()) {
                if (!copy->Stamp_Flag())
                    continue;
                const QVUtils::Matrix4d m = tile->Display_Transform() * copy->Display_Transform();
                for (const QVUtils::Pnt2s& p : copy->Points()) {
                    const QVUtils::Vec3d c = m.Transform_Point(QVUtils::Vec3d(
                        copy->Corners()[0].x + p.x + 0.5, copy->Corners()[0].y + p.y + 0.5, 0.0));
                    const int x = static_cast<int>(std::floor(c.x)), y = static_cast<int>(std::floor(c.y));
                    if (x >= 0 && y >= 0 && x < 800 && y < 600)
                        ink.at<unsigned char>(y, x) = 255;
                }
            }
        }
        return ink;
    }
    // The share of the view the drawn copies cover.
    double Cover() const { return cv::countNonZero(Ink()) / (800.0 * 600.0); }
};

TEST_F(TiledStamping, OneLayerTilesTheViewEdgeToEdgeWithQuarterTurnsAndNoTwinNeighbours)
{
    windows.push_back(Square_Windows(grids, 6, 50, 10));
    windows.push_back(Square_Windows(grids, 3, 100, 10)); // coarser layers are not stamped
    ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, mask.get(), &param));
    ASSERT_EQ(stamps.size(), 1u);

    std::set<std::pair<double, double>> corners;
    double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
    for (const QVCGrid* g : stamps[0]->Grids()) {
        const auto* tile = static_cast<const QVCStampGrid*>(g);
        const Pnt2d& c = tile->Corners()[0];
        EXPECT_TRUE(corners.emplace(c.x, c.y).second) << "two tiles at one place";
        EXPECT_EQ(tile->Width(), 50.0);
        EXPECT_EQ(std::fmod(tile->XForm().Angle(), 90.0), 0.0);
        EXPECT_EQ(tile->XForm().Translation().x, 0.0);
        min_x = std::min(min_x, c.x), min_y = std::min(min_y, c.y);
        max_x = std::max(max_x, c.x + 50), max_y = std::max(max_y, c.y + 50);
        // Its left neighbour, if any, shows another window.
        for (const QVCGrid* h : stamps[0]->Grids()) {
            const auto* other = static_cast<const QVCStampGrid*>(h);
            if (other->Corners()[0].x == c.x - 50 && other->Corners()[0].y == c.y) {
                EXPECT_NE(other->WindowGrid(), tile->WindowGrid());
            }
        }
    }
    for (const auto& [x, y] : corners) // one lattice: every corner a whole step from another
        EXPECT_EQ(std::fmod(x - min_x, 50.0), 0.0);
    EXPECT_LE(min_x, 0.0);
    EXPECT_LE(min_y, 0.0);
    EXPECT_GE(max_x, 800.0);
    EXPECT_GE(max_y, 600.0);
}

TEST_F(TiledStamping, BackgroundIsFilledToTheObjectsInk)
{
    // Each window is 4 % ink (10 x 10 of 50 x 50).
    struct Case {
        double object_ink;
        const char* what;
    };
    for (const Case& c : {Case{0.04, "as inked as the windows"}, Case{0.12, "denser"},
                          Case{0.02, "lighter"}}) {
        SCOPED_TRACE(c.what);
        QVUtils::Clear_Ptr_Vector(stamps);
        QVUtils::Clear_Ptr_Vector(windows);
        grids.Clear();
        windows.push_back(Square_Windows(grids, 6, 50, 10));
        windows[0]->Object_Ink() = c.object_ink;
        ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, mask.get(), &param));
        EXPECT_NEAR(Cover(), c.object_ink, 0.25 * c.object_ink);
    }
}

TEST_F(TiledStamping, GapsCoverTheirShareOfTheOutlineOnTheObjectAndGrowWithTheDegree)
{
    // A disc of radius 150 in a 400 x 400 mask.
    cv::Mat disc(400, 400, CV_8UC1, cv::Scalar(0));
    cv::circle(disc, cv::Point(200, 200), 150, cv::Scalar(255), cv::FILLED);
    HandMask round(0.0, 0.0, disc);
    QVCDecalGParam gp;
    cv::Mat inner;
    cv::erode(disc, inner, cv::Mat());
    const cv::Mat outline = disc - inner;
    double last = -1.0;
    for (double degree : {0.05, 0.1, 0.15}) {
        gp.Breaker().set_Lnth_Ratio(degree);
        const cv::Mat zone = QVCAnalyzerZI::Gap_Zone(round, gp, 10.0);
        ASSERT_FALSE(zone.empty());
        EXPECT_EQ(cv::countNonZero(zone & ~disc), 0) << "a gap off the object";
        cv::Mat near_outline;
        cv::dilate(outline, near_outline, cv::Mat(), cv::Point(-1, -1), 6);
        EXPECT_EQ(cv::countNonZero(zone & ~near_outline), 0) << "a gap reaching past its depth";
        const double share = static_cast<double>(cv::countNonZero(zone & outline)) /
                             cv::countNonZero(outline);
        EXPECT_NEAR(share, QVCAnalyzerZI::Gap_Share(gp), 0.12) << "degree " << degree;
        EXPECT_GT(share, last);
        last = share;
    }
}

TEST_F(TiledStamping, WindowsComeFromTheObjectsInside)
{
    // The object is the left half of a 200 x 100 mask; one small grid every 10 pixels.
    cv::Mat half(100, 200, CV_8UC1, cv::Scalar(0));
    half(cv::Rect(0, 0, 100, 100)).setTo(255);
    HandMask left(0.0, 0.0, half);
    QVCDecalGCntr dots;
    Lay_Dots(dots, 10);
    QVCDecalGParam gp;
    gp.Multi_Resolution().set_Cur_Ratio(0.15); // 30 px windows
    QVCWndGCntr kept;
    struct Sampler : QVCAnalyzerZI {} sampler;
    ASSERT_TRUE(sampler.Sample(&dots, &kept, &left, &gp));
    ASSERT_FALSE(kept.Grids().empty());
    for (const QVCGrid* w : kept.Grids())
        EXPECT_LE(w->Corners()[2].x, 100.0 + 0.1 * 30) << "a window mostly off the object";

    // No window lies mostly on a 12 px strip: the share asked for is lowered until some do.
    cv::Mat strip(100, 200, CV_8UC1, cv::Scalar(0));
    strip(cv::Rect(0, 0, 12, 100)).setTo(255);
    HandMask thin(0.0, 0.0, strip);
    QVCWndGCntr fallback;
    ASSERT_TRUE(sampler.Sample(&dots, &fallback, &thin, &gp));
    EXPECT_FALSE(fallback.Grids().empty());
}

} // namespace

// An object of two 30-pixel squares joined by a 12-pixel strip has room for two 30-pixel
// windows only. The background is tiled with copies of the windows: two of them repeat one
// pattern, and windows reaching off the object carry blank parts that line up into white
// lanes. Smaller windows are tried instead, and every window kept still lies on the object.
TEST_F(TiledStamping, ThinObjectsLendSmallerWindowsRatherThanTooFew)
{
    cv::Mat shape(100, 200, CV_8UC1, cv::Scalar(0));
    shape(cv::Rect(0, 0, 30, 30)).setTo(255);
    shape(cv::Rect(150, 60, 30, 30)).setTo(255);
    shape(cv::Rect(60, 0, 12, 100)).setTo(255);
    HandMask object(0.0, 0.0, shape);
    QVCDecalGCntr dots;
    Lay_Dots(dots, 5);
    struct Sampler : QVCAnalyzerZI {} sampler;
    const auto share_on_object = [&](const QVCGrid& w) {
        const cv::Rect r(static_cast<int>(w.Corners()[0].x), static_cast<int>(w.Corners()[0].y),
                         static_cast<int>(w.Width()), static_cast<int>(w.Height()));
        return static_cast<double>(cv::countNonZero(shape(r & cv::Rect(0, 0, 200, 100)))) / r.area();
    };
    struct Case {
        int fewest;
        std::size_t least_kept, most_kept;
        int least_side, most_side;
    };
    // Fewest_Windows 0 keeps the windows' size: the two squares.
    for (const Case c : {Case{8, 8, 1000, 11, 29}, Case{0, 2, 2, 30, 30}}) {
        QVCDecalGParam gp;
        gp.Multi_Resolution().Perturb().set_Enabled(false);
        gp.Multi_Resolution().set_Cur_Ratio(0.15); // 30 px windows
        gp.Multi_Resolution().set_Fewest_Windows(c.fewest);
        QVCWndGCntr kept;
        ASSERT_TRUE(sampler.Sample(&dots, &kept, &object, &gp));
        EXPECT_GE(kept.Grids().size(), c.least_kept) << c.fewest;
        EXPECT_LE(kept.Grids().size(), c.most_kept) << c.fewest;
        for (const QVCGrid* w : kept.Grids()) {
            EXPECT_GE(w->Width(), c.least_side);
            EXPECT_LE(w->Width(), c.most_side);
            EXPECT_GE(share_on_object(*w), 0.9) << "a window reaching off the object";
        }
    }
}

// A sparse object: its few splats all lie at one end, and every window kept shows one. The
// windows on the object that hold none are kept aside as bare, and the ink the background is
// brought to is measured over them too: the object's ink, not its splats'. Over the kept
// windows alone it would be many times the object's, and the copies would cover the
// background far more densely than the object (a light bar on a dark page).
TEST_F(TiledStamping, SparseObjectsInkIsMeasuredOverItsBareWindowsToo)
{
    cv::Mat bar(20, 200, CV_8UC1, cv::Scalar(255));
    HandMask object(0.0, 0.0, bar);
    QVCDecalGCntr splats;
    for (int x : {2, 14}) {
        auto* grid = new QVCDecalGrid(Pnt2d(x, 5), 8, 8);
        for (int y = 0; y < 8; ++y)
            for (int u = 0; u < 8; ++u)
                grid->Points().emplace_back(u, y);
        splats.Grids().push_back(grid);
    }
    QVCDecalGParam gp;
    gp.Multi_Resolution().Perturb().set_Enabled(false);
    gp.Multi_Resolution().set_Cur_Ratio(0.1); // 20 px windows every 10 px
    struct Sampler : QVCAnalyzerZI {} sampler;
    QVCWndGCntr layer;
    ASSERT_TRUE(sampler.Sample(&splats, &layer, &object, &gp));
    ASSERT_FALSE(layer.Grids().empty());
    ASSERT_GT(layer.Bare_Windows().size(), 10u);
    for (const QVCWndGCntr::Bare_Window& bare : layer.Bare_Windows()) {
        const QVCGrid window(bare.corner, bare.side, bare.side);
        for (const QVCGrid* g : splats.Grids())
            EXPECT_FALSE(window.Intersect(g->Center())) << "a bare window holds a splat";
    }

    // 128 ink pixels on a bar of 18 x 198 pixels one in from the outline.
    const double object_ink = 128.0 / (18.0 * 198.0);
    EXPECT_NEAR(QVCAnalyzerZI::Inside_Ink(splats, object, 0.0, &layer), object_ink, 0.01);
    EXPECT_GT(QVCAnalyzerZI::Inside_Ink(splats, object, 0.0, &layer, false), 5.0 * object_ink);

    // Without splats every pass keeps no window and is retried with a lower share on the
    // object; each retry starts its bare windows afresh, so no place is listed twice.
    QVCWndGCntr none;
    QVCDecalGCntr empty;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sampler.Sample(&empty, &none, &object, &gp));
    testing::internal::GetCapturedStderr();
    std::set<std::pair<double, double>> places;
    for (const QVCWndGCntr::Bare_Window& bare : none.Bare_Windows())
        places.emplace(bare.corner.x, bare.corner.y);
    EXPECT_FALSE(places.empty());
    EXPECT_EQ(places.size(), none.Bare_Windows().size());
}

TEST_F(TiledStamping, ACopysOwnPerturbationNeverJoinsItToOtherInk)
{
    // Windows of two 6 x 6 squares with three free pixels between them, copies moved by up
    // to a fifth of the tile and turned by up to 18 degrees: moved freely, many copies would
    // land on a neighbour and make a blob the object does not have.
    auto* layer = new QVCWndGCntr();
    for (int w = 0; w < 4; ++w) {
        auto* window = new QVCWndGrid(Pnt2d(w * 50, 0), 50, 50);
        for (int k = 0; k < 2; ++k) {
            auto* grid = Filled_Square(Pnt2d(w * 50 + 20 + 9 * k, 20), 6);
            grids.Grids().push_back(grid);
            window->DecalGrids().push_back(grid);
        }
        layer->Grids().push_back(window);
    }
    layer->Object_Ink() = 0.02;
    windows.push_back(layer);
    param.Perturb_DG().set_Move_Factor(0.2);
    param.Perturb_DG().set_Rotate_Factor(36.0);
    ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, mask.get(), &param));

    int moved = 0, copies = 0, joined = 0;
    for (const QVCGrid* g : stamps[0]->Grids())
        for (const QVCDecalGrid* copy : static_cast<const QVCStampGrid*>(g)->DecalGrids()) {
            if (!copy->Stamp_Flag())
                continue;
            ++copies;
            moved += copy->XForm().Translation().x != 0.0 || copy->XForm().Translation().y != 0.0;
        }
    // Every blob of the drawn background is one square: no two copies share or border on a
    // pixel unless neither was moved (copies of neighbouring tiles keep their own spacing).
    const cv::Mat ink = Ink();
    cv::Mat labels, stats, centroids;
    const int blobs = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8) - 1;
    for (int b = 1; b <= blobs; ++b)
        joined += stats.at<int>(b, cv::CC_STAT_AREA) > 50;
    ASSERT_GT(copies, 100);
    EXPECT_GT(moved, copies / 2);
    EXPECT_LT(joined, blobs / 20) << joined << " of " << blobs << " blobs are joined copies";
}

// Copies added to bring the background up to a dark object's ink touch ink already there
// only as often as the object's splats touch one another: never for a video frame's windows
// of whole blobs (Touch_Share 0), so every blob drawn is one copy; added wherever they fall
// (Touch_As_Object false, or a share of 1), they land on copies already placed and join them.
TEST_F(TiledStamping, AddedCopiesTouchInkAsOftenAsTheObjectsSplatsDo)
{
    struct Case {
        double touch_share;
        bool touch_as_object, joins;
    };
    for (const Case c : {Case{0.0, true, false}, Case{0.0, false, true}, Case{1.0, true, true}}) {
        SCOPED_TRACE(testing::Message() << "share " << c.touch_share << " as object " << c.touch_as_object);
        QVUtils::Clear_Ptr_Vector(stamps);
        QVUtils::Clear_Ptr_Vector(windows);
        grids.Clear();
        QVCWndGCntr* layer = Square_Windows(grids, 6, 40, 12, 4);
        layer->Object_Ink() = 0.3; // a third of the view: far above the tiling's 9 %
        layer->Touch_Share() = c.touch_share;
        windows.push_back(layer);
        param.set_Touch_As_Object(c.touch_as_object);
        ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, mask.get(), &param));

        cv::Mat labels, stats, centroids;
        const int blobs = cv::connectedComponentsWithStats(Ink(), labels, stats, centroids, 8) - 1;
        int joined = 0;
        for (int b = 1; b <= blobs; ++b)
            joined += stats.at<int>(b, cv::CC_STAT_AREA) > 144;
        ASSERT_GT(blobs, 200);
        EXPECT_EQ(joined > 0, c.joins) << joined << " of " << blobs << " blobs are joined copies";
        EXPECT_GT(Cover(), 0.09) << "the tiling's own copies stay";
    }
}

// Where tiles meet, a copy touches a neighbouring tile's ink only as often as the object's
// splats touch one another: windows wholly inked, laid edge to edge, make one blob of the
// whole view when seams may always touch, and blobs no larger than a window when never.
TEST_F(TiledStamping, CopiesTouchNeighbouringTilesAsOftenAsTheSeamShareSays)
{
    for (const double share : {0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << "seam share " << share);
        QVUtils::Clear_Ptr_Vector(stamps);
        QVUtils::Clear_Ptr_Vector(windows);
        grids.Clear();
        windows.push_back(Square_Windows(grids, 6, 40, 40));
        windows[0]->Seam_Touch_Share() = share;
        param.Perturb_DG().set_Enabled(false); // copies square to their tiles
        ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, mask.get(), &param));

        cv::Mat labels, stats, centroids;
        const int blobs = cv::connectedComponentsWithStats(Ink(), labels, stats, centroids, 8) - 1;
        int largest = 0;
        for (int b = 1; b <= blobs; ++b)
            largest = std::max(largest, stats.at<int>(b, cv::CC_STAT_AREA));
        if (share == 0.0)
            EXPECT_LE(largest, 40 * 40);
        else
            EXPECT_GT(largest, 100 * 40 * 40);
    }
}

// With the object's look, several backgrounds are drawn and the one whose windows around the
// object the object's windows are told from least is kept, and every kept tile is known to
// its window.
TEST_F(TiledStamping, OfSeveralBackgroundsTheOneHidingTheObjectBestIsKept)
{
    // The object: squares of 12 pixels every 40 over its 100 x 100 pixels, as its windows hold.
    cv::Mat object_ink(100, 100, CV_8UC1, cv::Scalar(0));
    for (int y = 4; y < 100; y += 40)
        for (int x = 4; x < 100; x += 40)
            cv::rectangle(object_ink, cv::Rect(x, y, 12, 12), cv::Scalar(255), cv::FILLED);
    auto look = std::make_shared<QVCObjectLook>();
    look->side = 30;
    look->mask = object.clone();
    look->corner = {350, 250};
    QVCWindowStats stats;
    stats.Label(object_ink);
    look->windows = stats.Measure(QVCWindowStats::Windows_On(object, look->side), look->side);
    ASSERT_FALSE(look->windows.empty());
    // Around the object as the stamper takes it: its box grown by half on every side, less
    // the object and its margin.
    cv::Mat around(600, 800, CV_8UC1, cv::Scalar(0));
    around(cv::Rect(300, 200, 200, 200)).setTo(255);
    around(cv::Rect(346, 246, 108, 108)).setTo(0);

    const auto separation = [&](int trials) {
        QVUtils::Clear_Ptr_Vector(stamps);
        QVUtils::Clear_Ptr_Vector(windows);
        grids.Clear();
        windows.push_back(Square_Windows(grids, 6, 40, 12, 4));
        windows[0]->Look() = look;
        param.set_Background_Trials(trials);
        EXPECT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, mask.get(), &param));
        std::size_t listed = 0;
        for (const QVCGrid* w : windows[0]->Grids())
            for (const QVCStampGrid* tile : static_cast<const QVCWndGrid*>(w)->StampGrids()) {
                EXPECT_EQ(tile->WindowGrid(), w);
                ++listed;
            }
        EXPECT_EQ(listed, stamps[0]->Grids().size());
        stats.Label(Ink());
        return QVCWindowStats::Separation(
            look->windows, stats.Measure(QVCWindowStats::Windows_On(around, look->side), look->side));
    };
    // Trials repeat the drawings of fewer trials and add more, so the kept background can
    // only get better with their number.
    double before = separation(1);
    const double first = before;
    for (int trials = 2; trials <= 6; ++trials) {
        const double kept = separation(trials);
        EXPECT_LE(kept, before) << trials << " trials";
        before = kept;
    }
    EXPECT_LT(before, first);
}

// How often the object's splats touch: grids sharing a pixel or bordering on one another
// (diagonally too) touch; a pixel of white between them keeps them apart.
TEST(SplatTouches, ShareOfSplatsTouchingAnother)
{
    HandMask object(0.0, 0.0, cv::Mat(40, 40, CV_8UC1, cv::Scalar(255)));
    struct Case {
        std::vector<std::pair<int, int>> corners;
        double share;
    };
    const Case cases[] = {
        {{{0, 0}, {4, 0}}, 0.0},                // one white column between
        {{{0, 0}, {3, 0}}, 1.0},                // side by side
        {{{0, 0}, {3, 3}}, 1.0},                // corner to corner
        {{{0, 0}, {1, 1}, {10, 10}}, 2.0 / 3},  // two overlap, one alone
        {{{5, 5}}, 0.0},                        // a single splat
    };
    for (const Case& c : cases) {
        QVCDecalGCntr grids;
        for (const auto& [x, y] : c.corners)
            grids.Grids().push_back(Filled_Square(Pnt2d(x, y), 3));
        EXPECT_DOUBLE_EQ(QVCAnalyzerZI::Touching_Share(grids, object), c.share)
            << c.corners.size() << " splats from (" << c.corners[0].first << ", "
            << c.corners[0].second << ")";
    }
}

// Windows copy only what the object's picture shows: a per-decal grid whose ink lies on a
// merged blob the filter switched off (a speck), or under no merged blob at all, stays out of
// the background; one the picture shows stays in. Least_Shown 0 copies every grid.
TEST(ShownSplats, OnlySplatsThePictureShowsAreCopied)
{
    cv::Mat square(40, 40, CV_8UC1, cv::Scalar(255));
    HandMask object(0.0, 0.0, square);
    auto Filled = [](double x, double y, int w, int h) {
        auto* grid = new QVCDecalGrid(Pnt2d(x, y), w, h);
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u)
                grid->Points().emplace_back(u, v);
        return grid;
    };
    const struct { double least; std::vector<bool> enabled; } cases[] = {
        {0.5, {true, false, false, true}},
        {0.0, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.least);
        QVCDecalGCntr merged, splats;
        merged.Grids().push_back(Filled(2, 2, 10, 10));  // shown
        merged.Grids().push_back(Filled(20, 20, 3, 3));  // a speck the filter switched off
        static_cast<QVCDecalGrid*>(merged.Grids()[1])->Enabled() = false;
        splats.Grids().push_back(Filled(4, 4, 6, 6));    // wholly on the shown blob
        splats.Grids().push_back(Filled(20, 20, 3, 3));  // the speck
        splats.Grids().push_back(Filled(30, 2, 5, 5));   // covered: nothing shows there
        splats.Grids().push_back(Filled(8, 4, 6, 6));    // two thirds on the shown blob
        QVCAnalyzerZI::Keep_Shown_Splats(QVCAnalyzerZI::Ink_Of(merged, object), splats, object,
                                         c.least);
        for (std::size_t i = 0; i < c.enabled.size(); ++i)
            EXPECT_EQ(static_cast<QVCDecalGrid*>(splats.Grids()[i])->Enabled(), c.enabled[i])
                << "grid " << i;
    }
}

// The tiles of a still picture and of a video frame turn their window by half turns, so the
// dashes of squashed splats keep the direction they have on the object; without Half_Turns
// the tiles take every quarter turn.
TEST_F(TiledStamping, TilesTurnByHalfTurnsUnlessAskedForQuarterTurns)
{
    struct Case {
        bool still;
        bool half_turns;
        std::set<int> turns;
    };
    for (const Case& c : {Case{true, true, {0, 180}}, Case{true, false, {0, 90, 180, 270}},
                          Case{false, true, {0, 180}}, Case{false, false, {0, 90, 180, 270}}}) {
        SCOPED_TRACE(::testing::Message() << (c.still ? "still" : "video frame")
                                          << ", Half_Turns " << c.half_turns);
        param.set_Half_Turns(c.half_turns);
        Stamp_Six_Windows(c.still);
        ASSERT_FALSE(HasFatalFailure());
        std::set<int> turns;
        for (const QVCGrid* tile : stamps[0]->Grids())
            turns.insert(static_cast<int>(std::lround(tile->XForm().Angle())) % 360);
        EXPECT_EQ(turns, c.turns);
    }
}

// A still picture's copies take their small moves but keep the turn of the splat they copy
// unless Turn_Splats, also when its object had no window inside to be judged by; a video
// frame's windows of whole blobs turn them either way.
TEST_F(TiledStamping, StillCopiesKeepTheirSplatsTurnUnlessAskedToTurnThem)
{
    struct Case {
        bool still;
        bool looked;
        bool turn_splats;
        bool turned;
    };
    for (const Case& c : {Case{true, true, false, false}, Case{true, false, false, false},
                          Case{true, true, true, true}, Case{false, false, false, true}}) {
        SCOPED_TRACE(::testing::Message() << (c.still ? "still" : "video frame")
                                          << (c.looked ? "" : " without a look")
                                          << ", Turn_Splats " << c.turn_splats);
        param.set_Turn_Splats(c.turn_splats);
        param.Perturb_DG().set_Move_Factor(0.2);
        Stamp_Six_Windows(c.still, c.looked);
        ASSERT_FALSE(HasFatalFailure());
        int copies = 0, moved = 0, turned = 0;
        for (const QVCGrid* g : stamps[0]->Grids())
            for (const QVCDecalGrid* copy : static_cast<const QVCStampGrid*>(g)->DecalGrids()) {
                ++copies;
                moved += copy->XForm().Translation().x != 0.0 || copy->XForm().Translation().y != 0.0;
                turned += copy->XForm().Angle() != 0.0;
            }
        ASSERT_GT(copies, 100);
        EXPECT_GT(moved, copies / 2);
        if (c.turned)
            EXPECT_GT(turned, copies / 2);
        else
            EXPECT_EQ(turned, 0);
    }
}
