/*
 * Checks the steps that concrete analyzers inherit: filtering grids by ink, perturbing them, and
 * laying windows over the object for one layer or for a series of layers. A tiny subclass exposes
 * the layer loop, while the tests call the single steps directly. Each test fills a container with
 * hand-made grids, passes it on with a mask and the parameters, and reads the outcome from the
 * grids' flags and transforms, from the windows produced, or from text captured on stderr.
 * Single-layer tests set the current ratio themselves before sampling; the layer loop sets it on
 * its own and leaves the last value behind.
 */
#include "stamp/QVCAnalyzer.h"
#include "tests/support/ClassicScope.h"

#include "HandMask.h"
#include "param/QVCDecalGParam.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCWndGrid.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace ZarvicImage;
using QVUtils::Pnt2d;
using StampTest::HandMask;

namespace {

// Only the shared steps: Analyze lays the windows of every layer from the given grids.
struct Layers_Only : QVCAnalyzer {
    // The first and third containers are ignored, so tests may pass null for them. The result is
    // true even when a layer fails, so a test must look at `windows` and stderr to see what
    // happened. The string handed on becomes the prefix of the failure reports.
    bool Analyze(QVCDecalCntr*, QVCDecalGCntr* grids, QVCDecalGCntr*,
                 std::vector<QVCWndGCntr*>& windows, QVCSampleMask* mask,
                 QVCDecalGParam* param) override
    {
        Sample_Layers(grids, windows, mask, param, "Layers_Only");
        return true;
    }
    // Does nothing and reports success, since the tests here build their grids by hand.
    bool Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>&, QVCDecalGCntr*, QVCDecalGCntr*,
                                      QVCSampleMask*, QVCDecalGParam*) override
    {
        return true;
    }
};

// A grid at (x, y) of the given size whose ink is `points` pixels (the first row onwards).
QVCDecalGrid* Grid(double x, double y, int w, int h, int points)
{
    // The caller receives a bare pointer and hands it to a container, which deletes it.
    auto* g = new QVCDecalGrid(Pnt2d(x, y), w, h);
    // Counts above w x h wrap round and repeat pixels: 1000 points in an 11 x 11 grid make 1000
    // entries over 121 different pixels.
    for (int i = 0; i < points; ++i)
        g->Points().emplace_back(i % w, (i / w) % h);
    return g;
}

// Gives each test a 30 x 30 object with its corner at (20, 10), a repeatable random sequence and
// windows that stay on their lattice.
struct AnalyzerShared : ::testing::Test {
    // These cases pin down the classic stage exactly.
    ZarvicTest::Classic_Scope classic;
    Layers_Only analyzer;
    QVCDecalGParam param;
    QVCDecalGCntr grids;
    // Raw pointers filled by Analyze; TearDown releases whatever the last run left here.
    std::vector<QVCWndGCntr*> windows;
    std::unique_ptr<HandMask> mask;

    void SetUp() override
    {
        // Makes the random draws repeatable, which the perturbation and jitter tests rely on.
        QVUtils::g_Fix_Rand = true;
        StampTest::Set_Viewport(0, 0, 200, 150);
        mask = std::make_unique<HandMask>(20, 10, StampTest::Full_Object(30, 30));
        // With jitter off, window corners can be computed by hand; the jitter test turns it on
        // again.
        param.Multi_Resolution().Perturb().set_Enabled(false);
    }
    void TearDown() override { QVUtils::Clear_Ptr_Vector(windows); }

    const QVCWndGrid* Window(const QVCWndGCntr& c, std::size_t i)
    {
        return static_cast<const QVCWndGrid*>(c.Grids()[i]);
    }
};

TEST_F(AnalyzerShared, FilterKeepsAGridAtExactlyTheAreaRatio)
{
    mask->Area_Value() = 10000; // with the default ratio 0.0002: two ink pixels
    // One grid for each ink count, so index i holds i + 1 pixels.
    for (int points : {1, 2, 3})
        grids.Grids().push_back(Grid(0, 0, 4, 4, points));
    ASSERT_TRUE(analyzer.Filter(&grids, mask.get(), &param));
    // 1 / 10000 = 0.0001 lies below the ratio 0.0002 and disables the grid, while 2 / 10000 equals
    // it and passes: the limit itself counts as enough.
    EXPECT_FALSE(static_cast<QVCDecalGrid*>(grids.Grids()[0])->Enabled());
    EXPECT_TRUE(static_cast<QVCDecalGrid*>(grids.Grids()[1])->Enabled());
    EXPECT_TRUE(static_cast<QVCDecalGrid*>(grids.Grids()[2])->Enabled());
}

TEST_F(AnalyzerShared, PerturbMovesOnlyOutlineGridsButDrawsForEvery)
{
    // The unflagged grid sits in the middle, so a Perturb that skipped its draws would shift the
    // numbers of the third grid and fail there.
    const bool flags[] = {true, false, true};
    for (bool f : flags) {
        grids.Grids().push_back(Grid(0, 0, 4, 4, 4));
        static_cast<QVCDecalGrid*>(grids.Grids().back())->Boundary_Flag() = f;
    }
    ASSERT_TRUE(analyzer.Perturb(&grids, mask.get(), &param));

    // The diagonal runs between the centres of the corner pixels, 29 steps on each axis: about
    // 41.01. Times 0.005 this bounds each shift to about 0.205 pixels either way.
    const double diag = std::sqrt(2.0 * 29 * 29);
    // Restarts the sequence that Perturb has just used, so this has to come after the call under
    // test.
    QVUtils::QV_SRand(1024);
    for (std::size_t i = 0; i < 3; ++i) {
        // The three draws must stay in the order x, y, angle and outside the branch below, because
        // they are consumed for unmoved grids too.
        const double dx = (QVUtils::QV_Rand_Fraction() - 0.5) * 2 * diag * 0.005;
        const double dy = (QVUtils::QV_Rand_Fraction() - 0.5) * 2 * diag * 0.005;
        const double a = (QVUtils::QV_Rand_Fraction() - 0.5) * 5.0;
        const QVCXForm& x = grids.Grids()[i]->XForm();
        if (flags[i]) {
            // Compared for exact equality, so a change in the order of the floating-point
            // operations, here or in Perturb, can break the test.
            EXPECT_EQ(x.Translation(), Pnt2d(dx, dy)) << i;
            EXPECT_EQ(x.Angle(), a) << i;
            EXPECT_FALSE(x.is_Zero());
        } else {
            EXPECT_TRUE(x.is_Zero()) << i;
        }
    }
}

TEST_F(AnalyzerShared, SharedStepsReportInvalidInputs)
{
    QVCWndGCntr out;
    HandMask empty(0, 0, StampTest::Full_Object(1, 1)); // a rectangle of one pixel is not valid
    // One capture spans the five calls; the loop below then asks that each step's report appears
    // at least once, not once per call.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(analyzer.Filter(nullptr, mask.get(), &param));
    EXPECT_FALSE(analyzer.Filter(&grids, nullptr, &param));
    EXPECT_FALSE(analyzer.Perturb(&grids, mask.get(), nullptr));
    EXPECT_FALSE(analyzer.Sample(&grids, nullptr, mask.get(), &param));
    EXPECT_FALSE(analyzer.Sample(&grids, &out, &empty, &param));
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* line : {"QVCAnalyzer::Filter: Invalid inputs",
                             "QVCAnalyzer::Perturb: Invalid inputs",
                             "QVCAnalyzer::Sample: Invalid inputs"})
        EXPECT_NE(err.find(line), std::string::npos) << line;
}

// One 30-pixel window per layer position (Cur_Ratio 1 on the 30 x 30 object): windows lie at
// offsets 0 and 15 on each axis; those at 30 miss the object.
TEST_F(AnalyzerShared, WindowKeepsGridsCentredInItThatCoverThreeTenths)
{
    // The limit is three tenths of the window's area: 0.3 x 30 x 30 = 270 pixels.
    struct Case {
        int a_points;
        bool a_enabled;
        bool first_kept;
    };
    // 270 pixels just reach the limit, 269 miss it by one, and the last case has enough ink but in
    // a disabled grid, which must not count.
    for (const Case c : {Case{270, true, true}, Case{269, true, false}, Case{270, false, false}}) {
        QVCDecalGCntr g;
        // A is centred at (25, 15), in the first window only; B overlaps the first window but
        // is centred at (50, 15), in the second.
        g.Grids().push_back(Grid(20, 10, 11, 11, c.a_points));
        static_cast<QVCDecalGrid*>(g.Grids()[0])->Enabled() = c.a_enabled;
        // B has ample points to carry a window alone. If overlap were enough for membership, the
        // first window would survive in the two cases where it must be dropped.
        g.Grids().push_back(Grid(45, 10, 11, 11, 1000));
        param.Multi_Resolution().set_Cur_Ratio(1.0);
        QVCWndGCntr out;
        ASSERT_TRUE(analyzer.Sample(&g, &out, mask.get(), &param));
        // Holds in every case, because the window at (35, 10) contains B's centre and is kept even
        // when the first one goes.
        ASSERT_FALSE(out.Grids().empty());
        const QVCWndGrid* first = Window(out, 0);
        // Once the window at (20, 10) is dropped, index 0 holds a later window, so the corner
        // tells whether the first was kept.
        EXPECT_EQ(first->Corners()[0] == Pnt2d(20, 10), c.first_kept) << c.a_points;
        if (c.first_kept) {
            ASSERT_EQ(first->DecalGrids().size(), 1u);
            EXPECT_EQ(first->DecalGrids()[0], g.Grids()[0]);
        }
        for (const QVCGrid* w : out.Grids()) {
            EXPECT_EQ(w->Width(), 30);
            EXPECT_NE(w->Corners()[0].x, 50); // the column past the object
            for (const QVCDecalGrid* d : static_cast<const QVCWndGrid*>(w)->DecalGrids())
                EXPECT_TRUE(w->Intersect(d->Center()));
        }
    }
}

TEST_F(AnalyzerShared, SampleFailsForSmallWindowsAndWhenNoWindowIsKept)
{
    // A single grid covering the whole object, so ink is plentiful and the window size alone
    // decides the two cases below.
    grids.Grids().push_back(Grid(20, 10, 30, 30, 900));
    struct Case {
        double ratio;
        const char* report; // null: success
    };
    for (const Case c : {Case{0.35, "Window size is too small"}, Case{0.37, nullptr}}) {
        // The product is cut to whole pixels: 10.5 becomes 10 and is refused, 11.1 becomes 11 and
        // is the smallest side accepted.
        param.Multi_Resolution().set_Cur_Ratio(c.ratio); // 30 x ratio: 10 and 11 pixels
        QVCWndGCntr out;
        testing::internal::CaptureStderr();
        EXPECT_EQ(analyzer.Sample(&grids, &out, mask.get(), &param), c.report == nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.report) {
            EXPECT_NE(err.find(std::string("QVCAnalyzer::Sample: ") + c.report), std::string::npos);
        }
    }
    // The ratio is still 0.37 from the loop, a valid window size, so the failure that follows
    // comes from having no enabled grid to fill a window.
    static_cast<QVCDecalGrid*>(grids.Grids()[0])->Enabled() = false;
    QVCWndGCntr out;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(analyzer.Sample(&grids, &out, mask.get(), &param));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "QVCAnalyzer::Sample: Empty grid container"),
              std::string::npos);
}

TEST_F(AnalyzerShared, LayersDoubleTheWindowAndSkipThoseThatFail)
{
    // A 200 x 100 object covered with ink: layers of 30, 60 and 120 pixels.
    StampTest::Set_Viewport(0, 0, 300, 200);
    mask = std::make_unique<HandMask>(10, 10, StampTest::Full_Object(200, 100));
    // 20 rows of 40 solid 5 x 5 grids tile the object without gaps, so windows of each size find
    // enough ink.
    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 200; x += 5)
            grids.Grids().push_back(Grid(10 + x, 10 + y, 5, 5, 25));
    ASSERT_TRUE(analyzer.Analyze(nullptr, &grids, nullptr, windows, mask.get(), &param));
    ASSERT_EQ(windows.size(), 3u);
    // Sides follow the object's longer side, 200: ratios 0.15, 0.3 and 0.6 give 30, 60 and 120
    // pixels.
    const int sides[] = {30, 60, 120};
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(windows[l]->Grids()[0]->Width(), sides[l]);
    // The loop leaves the ratio of the last layer in the parameters.
    EXPECT_DOUBLE_EQ(param.Multi_Resolution().Cur_Ratio(), 0.6);

    // A base of 0.05 makes 10-pixel windows in the first layer: reported and left out.
    QVUtils::Clear_Ptr_Vector(windows);
    // The layers become 10, 20 and 40 pixels; the first is under the 11-pixel minimum.
    param.Multi_Resolution().set_Base_Ratio(0.05);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(analyzer.Analyze(nullptr, &grids, nullptr, windows, mask.get(), &param));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Layers_Only::Analyze: Sample Windows : Layer 1 failed"),
              std::string::npos);
    ASSERT_EQ(windows.size(), 2u);
    // A failed layer leaves no empty slot, so index 0 now holds the second layer.
    EXPECT_EQ(windows[0]->Grids()[0]->Width(), 20);

    QVUtils::Clear_Ptr_Vector(windows);
    // No layers is no error: the loop body never runs and nothing is added.
    param.Multi_Resolution().set_Layer(0);
    ASSERT_TRUE(analyzer.Analyze(nullptr, &grids, nullptr, windows, mask.get(), &param));
    EXPECT_TRUE(windows.empty());
}

TEST_F(AnalyzerShared, JitteredWindowsRepeatWithFixedRandom)
{
    param.Multi_Resolution().Perturb().set_Enabled(true);
    // Half of 30 gives 15-pixel windows, hence the lattice step of 7.5 used below.
    param.Multi_Resolution().set_Cur_Ratio(0.5);
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 30; x += 3)
            grids.Grids().push_back(Grid(20 + x, 10 + y, 3, 3, 9));
    // Corners are stored as values because each run's windows die with their container.
    std::vector<Pnt2d> runs[2];
    for (auto& corners : runs) {
        QVCWndGCntr out;
        ASSERT_TRUE(analyzer.Sample(&grids, &out, mask.get(), &param));
        for (const QVCGrid* w : out.Grids())
            corners.push_back(w->Corners()[0]);
    }
    // Vector equality also demands the same number of windows in the same order.
    EXPECT_EQ(runs[0], runs[1]);
    // Jitter moves windows off the half-window lattice (steps of 7.5 from (20, 10)).
    bool off_lattice = false;
    for (const Pnt2d& c : runs[0])
        off_lattice |= std::fmod(c.x - 20, 7.5) != 0 || std::fmod(c.y - 10, 7.5) != 0;
    // Without this check the comparison above would pass even if jitter did nothing. 20, 10 and
    // 7.5 are exact in binary, so fmod gives exactly 0 on the lattice.
    EXPECT_TRUE(off_lattice);
}

} // namespace
