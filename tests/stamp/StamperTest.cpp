/*
 * Checks the classic stamping stage: tiling the view, choosing a window for each tile, perturbing
 * the copies and dropping copies near the object. Layer builds windows over small decal grids, the
 * stamper turns them into stamp containers, and the cases compare tiles, copies and flags with
 * values worked out by hand or by replaying the random generator. The viewport, the generator and
 * g_Fix_Rand are shared by the whole program, so the fixture sets the viewport and the flag before
 * each case. The last cases cover texture sharing on a real context and the mask's distance image.
 */
#include "stamp/QVCStamperCPP.h"
#include "tests/support/ClassicScope.h"

#include "HandMask.h"
#include "StampGLFixture.h"
#include "param/QVCStampGParam.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGCntr.h"
#include "stamp/QVCStampGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCWndGrid.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVRandom.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

using namespace ZarvicImage;
using QVUtils::Pnt2d;
using StampTest::HandMask;
using StampTest::Set_Viewport;

namespace {

QVCStampGrid* Tile(const QVCStampGCntr& c, std::size_t i)
{
    // The container holds base class pointers and the cast is unchecked, so this suits stamp
    // containers only, with i below the number of tiles.
    return static_cast<QVCStampGrid*>(c.Grids()[i]);
}

// Windows of one size, each gathering the given number of small decal grids (held by `grids`),
// laid left to right from (x, y).
QVCWndGCntr* Layer(QVCDecalGCntr& grids, int windows, int size, int per_window = 1,
                   double x = 0.0, double y = 0.0)
{
    // The caller takes over the returned layer, while the decal grids are also listed in `grids`,
    // which has to outlive the layer's use.
    auto* layer = new QVCWndGCntr();
    for (int w = 0; w < windows; ++w) {
        auto* window = new QVCWndGrid(Pnt2d(x + w * size, y), size, size);
        for (int g = 0; g < per_window; ++g) {
            // With x = 100, y = 200 and size 10, grid 1 of window 1 starts at (112, 201).
            auto* grid = new QVCDecalGrid(Pnt2d(x + w * size + 2 * g, y + g), 4, 3);
            grid->Points() = {{0, 0}, {1, 2}};
            // Made-up, distinct texture numbers let a copy be matched to its source without a GL
            // context: the third grid in `grids` gets 1002.
            grid->TextureID() = 1000u + static_cast<unsigned>(grids.Grids().size());
            grids.Grids().push_back(grid);
            window->DecalGrids().push_back(grid);
        }
        layer->Grids().push_back(window);
    }
    return layer;
}

struct Stamper : ::testing::Test {
    // These cases pin down the classic stage exactly.
    ZarvicTest::Classic_Scope classic;
    QVCStampGParam param;
    QVCDecalGCntr grids;
    std::vector<QVCWndGCntr*> windows;
    std::vector<QVCStampGCntr*> stamps;

    void SetUp() override
    {
        QVUtils::g_Fix_Rand = true;
        Set_Viewport(0, 0, 800, 600);
    }
    void TearDown() override
    {
        // Stamps go before the windows they were made from; `grids` is a member and so lasts until
        // after both.
        QVUtils::Clear_Ptr_Vector(stamps);
        QVUtils::Clear_Ptr_Vector(windows);
        // Two cases switch this off, and the flag outlives the fixture.
        QVUtils::g_Fix_Rand = true;
    }
};

TEST_F(Stamper, TilesTheViewFromItsOriginPastTheFarEdges)
{
    struct Case {
        int vx, vy, vw, vh, size;
        std::size_t tiles;
        Pnt2d last;
    };
    // Each direction gets the whole number of sizes that fit, plus one. 800 / 90 gives 8 + 1
    // columns and 600 / 90 gives 6 + 1 rows, so 63 tiles with the last corner at (720, 540). A
    // view of exactly 90 still gets a second tile, which starts on the far edge. In the third case
    // the viewport's origin is added: 10 + 3 * 30 = 100 and 20 + 30 = 50.
    const Case cases[] = {
        {0, 0, 800, 600, 90, 63, Pnt2d(720, 540)},
        {0, 0, 90, 90, 90, 4, Pnt2d(90, 90)},
        {10, 20, 100, 50, 30, 8, Pnt2d(100, 50)},
    };
    for (const Case& c : cases) {
        Set_Viewport(c.vx, c.vy, c.vw, c.vh);
        std::unique_ptr<QVCWndGCntr> layer(Layer(grids, 1, c.size));
        QVCStampGCntr out;
        ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp_Specific(layer.get(), &out, &param));
        ASSERT_EQ(out.Grids().size(), c.tiles) << c.vw << " x " << c.vh;
        EXPECT_EQ(out.Grids().front()->Corners()[0], Pnt2d(c.vx, c.vy));
        EXPECT_EQ(out.Grids().back()->Corners()[0], c.last);
        // The second tile lies to the right of the first, so tiles are listed row by row.
        EXPECT_EQ(out.Grids()[1]->Corners()[0], Pnt2d(c.vx + c.size, c.vy));
        for (const QVCGrid* t : out.Grids()) {
            EXPECT_EQ(t->Width(), c.size);
            EXPECT_EQ(t->Height(), c.size);
        }
    }
}

// Replays the generator in the documented order and checks every choice and perturbation.
TEST_F(Stamper, DrawsInTheDocumentedOrder)
{
    Set_Viewport(0, 0, 20, 20); // 3 x 3 tiles of 10 pixels
    std::unique_ptr<QVCWndGCntr> layer(Layer(grids, 3, 10, 2, 100.0, 200.0));
    // At one half, the nine tiles should hold both carried and empty ones, so the replay goes
    // through both paths.
    param.set_Cur_Prob(0.5);
    QVCStampGCntr out;
    ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp_Specific(layer.get(), &out, &param));
    ASSERT_EQ(out.Grids().size(), 9u);

    auto u = [] { return QVUtils::QV_Rand_Fraction(); };
    // The replay has to start from the seed the stamping run used, and then make the same draws in
    // the same order; one draw too many or too few shifts every later comparison.
    QVUtils::QV_SRand(1024);
    const std::vector<int> order = QVCStamperCPP::Shuffled_Order(3);
    std::vector<QVCGrid*> chosen;
    for (int t = 0; t < 9; ++t) {
        // For a draw below 1, k is 0 or 1, so only the first two of the three shuffled windows are
        // used. With the order {2, 0, 1}, window 1 would not appear at all.
        const int k = static_cast<int>(u() * 2);
        // The second draw is made for every tile, empty or not. All tiles are chosen before any is
        // perturbed, which is why the replay needs two loops.
        chosen.push_back(u() <= 0.5 ? layer->Grids()[static_cast<std::size_t>(order[k])] : nullptr);
        EXPECT_EQ(Tile(out, t)->WindowGrid(), chosen.back()) << "tile " << t;
    }
    int carried = 0;
    for (int t = 0; t < 9; ++t) {
        const QVCStampGrid* tile = Tile(out, t);
        if (!chosen[t]) {
            EXPECT_TRUE(tile->DecalGrids().empty());
            // An empty tile takes no perturbation draws, so skipping it keeps the replay in step.
            continue;
        }
        ++carried;
        // The tile's move is cut to whole pixels towards zero: a draw of 0.8 gives 0.3 * 7.5 =
        // 2.25, so 2, and 0.2 gives -2.
        const int sx = static_cast<int>((u() - 0.5) * 10 * 0.75);
        const int sy = static_cast<int>((u() - 0.5) * 10 * 0.75);
        const double angle = (u() - 0.5) * 360.0;
        EXPECT_EQ(tile->XForm().Translation(), Pnt2d(sx, sy));
        EXPECT_EQ(tile->XForm().Angle(), angle);
        const auto* window = static_cast<const QVCWndGrid*>(chosen[t]);
        ASSERT_EQ(tile->DecalGrids().size(), 2u);
        for (std::size_t g = 0; g < 2; ++g) {
            const QVCDecalGrid* copy = tile->DecalGrids()[g];
            const QVCDecalGrid* source = window->DecalGrids()[g];
            // A copy's own move keeps its fraction and stays within half a pixel here: a draw of
            // 0.8 gives 0.3.
            const double dx = (u() - 0.5) * 2 * 10 * 0.05;
            const double dy = (u() - 0.5) * 2 * 10 * 0.05;
            const double da = (u() - 0.5) * 36.0;
            EXPECT_EQ(copy->XForm().Translation(), Pnt2d(dx, dy));
            EXPECT_EQ(copy->XForm().Angle(), da);
            // A copy keeps its place within the window. From the window at (100, 200) to the tile
            // at (0, 0), the grid at (102, 201) lands on (2, 1). The perturbation stays in XForm
            // and does not alter the corners.
            EXPECT_EQ(copy->Corners()[0],
                      source->Corners()[0] + (tile->Center() - window->Center()));
            EXPECT_EQ(copy->Width(), source->Width());
            EXPECT_EQ(copy->TextureID(), source->TextureID());
            EXPECT_EQ(copy->Points(), source->Points());
            EXPECT_TRUE(copy->Share_Texture());
            EXPECT_TRUE(copy->Stamp_Flag());
        }
    }
    // If all tiles were carried, or none, one branch above would have gone unchecked.
    EXPECT_GT(carried, 0);
    EXPECT_LT(carried, 9);
    std::size_t recorded = 0;
    for (const QVCGrid* w : layer->Grids())
        recorded += static_cast<const QVCWndGrid*>(w)->StampGrids().size();
    // Every carried tile is also listed by its source window, and empty tiles are listed by none.
    EXPECT_EQ(recorded, static_cast<std::size_t>(carried));
}

TEST_F(Stamper, ShuffleIsAPermutationThatVariesWithTheSeed)
{
    std::set<std::vector<int>> seen;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        QVUtils::QV_SRand(seed);
        std::vector<int> order = QVCStamperCPP::Shuffled_Order(4);
        // Stored before sorting, since sorting wipes out the order being counted.
        seen.insert(order);
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    }
    // Four items have 24 orders; 50 seeds must reach more than half of them.
    EXPECT_GT(seen.size(), 12u);
}

TEST_F(Stamper, LayerSharesFollowTheProbabilityTableAndRepeatTheLastEntry)
{
    // The shares need draws that differ between runs, led by the seeds set in the loop.
    QVUtils::g_Fix_Rand = false;
    param.Filter().set_Enabled(false);
    HandMask mask(300, 200, StampTest::Full_Object(50, 50));
    // The fourth layer has no share of its own and takes the third's.
    const double expected[] = {1.0, 0.8, 0.7, 0.7};
    double carried[4] = {};
    double total = 0.0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        QVUtils::QV_SRand(seed);
        for (int l = 0; l < 4; ++l)
            windows.push_back(Layer(grids, 1, 90));
        ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, &mask, &param));
        ASSERT_EQ(stamps.size(), 4u);
        for (int l = 0; l < 4; ++l)
            for (const QVCGrid* t : stamps[l]->Grids())
                carried[l] += static_cast<const QVCStampGrid*>(t)->WindowGrid() ? 1 : 0;
        // Each run lays 63 tiles per layer, 2520 over the 40 runs. A share of 0.7 then has a
        // standard error of about 0.009, so the tolerance of 0.03 leaves more than three of them.
        total += static_cast<double>(stamps[0]->Grids().size());
        // Stamp refuses a list that is not empty, so this has to be cleared before the next run.
        QVUtils::Clear_Ptr_Vector(stamps);
        QVUtils::Clear_Ptr_Vector(windows);
    }
    EXPECT_EQ(carried[0], total);
    for (int l = 1; l < 4; ++l)
        EXPECT_NEAR(carried[l] / total, expected[l], 0.03) << "layer " << l + 1;
    // Stamp writes the current layer's share into the caller's parameters and leaves the last one
    // there.
    EXPECT_EQ(param.Cur_Prob(), 0.7);
}

TEST_F(Stamper, ReportsInvalidInputsAndSkipsAFailedLayer)
{
    HandMask mask(300, 200, StampTest::Full_Object(50, 50));
    QVCStamperCPP* stamper = QVCStamperCPP::InstancePtr();

    // Only one capture of stderr can be open at a time, so each is read back before the next
    // begins.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(stamper->Stamp(windows, stamps, &mask, &param)); // no layer
    windows.push_back(Layer(grids, 1, 90));
    EXPECT_FALSE(stamper->Stamp(windows, stamps, nullptr, &param));
    EXPECT_FALSE(stamper->Stamp(windows, stamps, &mask, nullptr));
    QVCStampGCntr out;
    EXPECT_FALSE(stamper->Stamp_Specific(nullptr, &out, &param));
    EXPECT_FALSE(stamper->Stamp_Specific(windows[0], nullptr, &param));
    EXPECT_FALSE(stamper->Stamp_Specific(windows[0], &out, nullptr));
    EXPECT_FALSE(stamper->Filter(nullptr, &mask, &param));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("QVCStamper::Stamp: Invalid inputs"), std::string::npos);
    EXPECT_NE(err.find("QVCStamperCPP::Stamp_Specific: Invalid inputs"), std::string::npos);
    EXPECT_NE(err.find("QVCStamper::Filter: Invalid inputs"), std::string::npos);

    // An empty second layer fails alone; a stamp list that is not empty is refused.
    windows.push_back(new QVCWndGCntr());
    windows.push_back(Layer(grids, 1, 90));
    testing::internal::CaptureStderr();
    // One failed layer does not fail the call. Its place is not held open: with layer 2 gone, the
    // two stamps belong to layers 1 and 3, so indices into `stamps` and `windows` no longer agree.
    ASSERT_TRUE(stamper->Stamp(windows, stamps, &mask, &param));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("QVCStamper::Stamp: Stamp : Layer 2 failed"), std::string::npos);
    EXPECT_EQ(stamps.size(), 2u);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(stamper->Stamp(windows, stamps, &mask, &param));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Invalid inputs"), std::string::npos);
}

TEST_F(Stamper, LayerWhoseDropTestFailsIsKeptUnfiltered)
{
    HandMask mask(300, 200, StampTest::Full_Object(50, 50));
    // Without the object's picture there are no distances to drop copies by.
    mask.Mask_Image().Clear();
    windows.push_back(Layer(grids, 1, 90));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, &mask, &param));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "QVCStamper::Stamp: Stamp Filter : Layer 1 failed"),
              std::string::npos);
    ASSERT_EQ(stamps.size(), 1u);
    // The layer is kept with its flags still set, so every copy would be drawn.
    for (const QVCGrid* t : stamps[0]->Grids())
        for (const QVCDecalGrid* copy : static_cast<const QVCStampGrid*>(t)->DecalGrids())
            EXPECT_TRUE(copy->Stamp_Flag());
}

// A stamp container with one tile at `corner` carrying one 4 x 4 copy centred at `centre`.
struct One_Copy {
    QVCStampGCntr cntr;
    QVCStampGrid* tile;
    QVCDecalGrid* copy;
    One_Copy(Pnt2d corner, int size, Pnt2d centre)
    {
        tile = new QVCStampGrid(corner, size, size);
        // A grid 4 pixels wide runs from its corner to corner + 3, so its centre lies 1.5 in: a
        // centre of 310.5 puts the corner at 309.
        copy = new QVCDecalGrid(centre - Pnt2d(1.5, 1.5), 4, 4);
        copy->Share_Texture() = true;
        tile->DecalGrids().push_back(copy);
        cntr.Grids().push_back(tile);
    }
};

TEST_F(Stamper, DropTestCases)
{
    // The object fills the rectangle (300, 200) - (349, 249) of an 800 x 600 view.
    HandMask mask(300, 200, StampTest::Full_Object(50, 50));
    struct Case {
        const char* name;
        Pnt2d corner;
        int size;
        Pnt2d centre;
        Pnt2d tile_move; // tile perturbation
        bool sg_on;
        bool dropped;
    };
    // Corners include their last pixel, so a 40 pixel tile at 250 ends at 289 and misses the
    // rectangle, while one at 261 ends exactly at 300 and touches it. The moves of 400 carry the
    // shown centre to x = -89.5 or y = 610.5, both outside the view, where no copy is dropped.
    // With the tile perturbation disabled the same move is ignored, and the copy counts as lying
    // on the object.
    const Case cases[] = {
        {"centre on the object", Pnt2d(280, 180), 40, Pnt2d(310.5, 210.5), Pnt2d(0, 0), true, true},
        {"tile off the mask rectangle", Pnt2d(250, 150), 40, Pnt2d(310.5, 210.5), Pnt2d(0, 0),
         true, false},
        {"tile touching the rectangle at its corner", Pnt2d(261, 161), 40, Pnt2d(310.5, 210.5),
         Pnt2d(0, 0), true, true},
        {"displayed centre left of the view", Pnt2d(280, 180), 40, Pnt2d(310.5, 210.5),
         Pnt2d(-400, 0), true, false},
        {"displayed centre above the view", Pnt2d(280, 180), 40, Pnt2d(310.5, 210.5),
         Pnt2d(0, 400), true, false},
        {"tile move not shown", Pnt2d(280, 180), 40, Pnt2d(310.5, 210.5), Pnt2d(-400, 0), false,
         true},
        {"far from the object", Pnt2d(280, 180), 40, Pnt2d(310.5, 210.5), Pnt2d(300, 300), true,
         false},
    };
    for (const Case& c : cases) {
        One_Copy one(c.corner, c.size, c.centre);
        one.tile->XForm().Translation() = c.tile_move;
        // Starting from false shows whether Filter touched the copy at all: a tile off the
        // rectangle is skipped and its flag stays false, while a tested copy that is kept turns
        // true.
        one.copy->Stamp_Flag() = false;
        param.Perturb_SG().set_Enabled(c.sg_on);
        ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Filter(&one.cntr, &mask, &param));
        const bool tested = one.tile->Intersect(mask.Rectangle());
        EXPECT_EQ(one.copy->Stamp_Flag(), tested && !c.dropped) << c.name;
    }
}

TEST_F(Stamper, DropChanceFallsLinearlyWithTheDistance)
{
    // A measured frequency needs draws that differ from one run to the next.
    QVUtils::g_Fix_Rand = false;
    HandMask mask(300, 200, StampTest::Full_Object(50, 50));
    // The reach grows with the diagonal of the mask's rectangle, whose 50 pixels span 49 from
    // corner to corner, giving about 69.3.
    const double reach = 2.0 * param.Filter().Distance_Ratio() * std::sqrt(2.0 * 49 * 49);
    // Copies centred on the row through the object's middle, left of it.
    for (const double share : {0.25, 0.5, 1.2}) {
        const double x = 300 - std::round(share * reach);
        int drops = 0;
        const int runs = 2000;
        for (int r = 0; r < runs; ++r) {
            // The tile runs from x - 10 to x + 59, so it meets the rectangle only while x is at
            // least 241; otherwise the copy would not be tested.
            One_Copy one(Pnt2d(x - 10, 215), 70, Pnt2d(x + 0.5, 225.5));
            ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Filter(&one.cntr, &mask, &param));
            drops += one.copy->Stamp_Flag() ? 0 : 1;
        }
        // Rows come first in at(). The viewport starts at (0, 0) here, so window pixels index the
        // image directly.
        const double d = mask.Object_Distances()->at<float>(225, static_cast<int>(x));
        // Shares of the reach of 0.25, 0.5 and 1.2 should give drop rates near 0.75, 0.5 and 0.
        // The distance is read back from the image because x was rounded to a whole pixel.
        EXPECT_NEAR(static_cast<double>(drops) / runs, std::max(0.0, 1.0 - d / reach), 0.04)
            << "distance " << d;
    }
}

// The distance image covers the viewport: its pixel (0, 0) is the viewport's origin.
TEST_F(Stamper, DropTestReadsDistancesFromTheViewportOrigin)
{
    Set_Viewport(100, 50, 200, 100);
    HandMask mask(150, 80, StampTest::Full_Object(20, 20)); // object at window (150..169, 80..99)
    cv::Mat dist2(100, 200, CV_32FC1, cv::Scalar(100.0f));
    // The object's window corner (150, 80) less the viewport's origin (100, 50) gives (50, 30).
    dist2(cv::Rect(50, 30, 20, 20)).setTo(0.0f);
    mask.Dist2_Image().Clear();
    mask.Dist2_Image().Matrix(dist2, true);

    One_Copy on(Pnt2d(140, 70), 40, Pnt2d(160.5, 90.5));
    ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Filter(&on.cntr, &mask, &param));
    // Window pixel (160, 90) reads image pixel (60, 40), which is on the object, so the copy is
    // dropped.
    EXPECT_FALSE(on.copy->Stamp_Flag());
    // Window (60, 40) lies off the view (though its distance-image pixel is on the object).
    One_Copy off(Pnt2d(50, 30), 120, Pnt2d(60.5, 40.5));
    // The tile spans (50, 30) to (169, 149) and so meets the rectangle; the copy is tested and
    // kept only because its centre is outside the view.
    ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Filter(&off.cntr, &mask, &param));
    EXPECT_TRUE(off.copy->Stamp_Flag());
    // Window (210, 120) reads distance-image pixel (110, 70), far from the object.
    One_Copy far(Pnt2d(140, 70), 80, Pnt2d(210.5, 120.5));
    ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Filter(&far.cntr, &mask, &param));
    EXPECT_TRUE(far.copy->Stamp_Flag());
}

using StamperGL = StampTest::GLFixture;

TEST_F(StamperGL, DeletingStampsLeavesTheWindowTexturesAlive)
{
    Set_Viewport(0, 0, kWidth, kHeight);
    QVCDecalGCntr grids;
    auto* window = new QVCWndGrid(Pnt2d(10, 10), 20, 20);
    for (double x : {12.0, 20.0}) {
        // These grids carry real textures, which the stamped copies then share.
        QVCDecalGrid* g = Ink_Grid(x, 12, 6, 6);
        grids.Grids().push_back(g);
        window->DecalGrids().push_back(g);
    }
    std::vector<QVCWndGCntr*> windows{new QVCWndGCntr()};
    windows[0]->Grids().push_back(window);
    std::vector<QVCStampGCntr*> stamps;
    HandMask mask(40, 20, StampTest::Full_Object(10, 10));
    QVCStampGParam param;
    ASSERT_TRUE(QVCStamperCPP::InstancePtr()->Stamp(windows, stamps, &mask, &param));
    ASSERT_EQ(stamps.size(), 1u);
    // Without a copy in the first tile, deleting the stamps would prove nothing about shared
    // textures.
    ASSERT_FALSE(Tile(*stamps[0], 0)->DecalGrids().empty());
    QVUtils::Clear_Ptr_Vector(stamps);
    // glIsTexture turns false once a name has been deleted, so this fails if a copy freed the
    // texture it shares.
    for (const QVCGrid* g : grids.Grids())
        EXPECT_TRUE(glIsTexture(static_cast<const QVCDecalGrid*>(g)->TextureID()));
    // The windows go first; `grids` is a local and goes at the end of the test body, while the
    // fixture's context still exists.
    QVUtils::Clear_Ptr_Vector(windows);
}

} // namespace

// The view's distances are made when first asked for, over the viewport the mask was made
// with, even when the projector's viewport has changed since.
TEST_F(Stamper, ObjectDistancesUseTheViewportOfTheMask)
{
    Set_Viewport(100, 50, 200, 100);
    HandMask mask(150, 80, StampTest::Full_Object(20, 20)); // object at window (150..169, 80..99)
    EXPECT_EQ(mask.Dist2_Image().Matrix(), nullptr); // not made yet
    // A second viewport of another size shows which of the two the distances are made with: 200 x
    // 100 must come back, not 640 x 480.
    Set_Viewport(0, 0, 640, 480);
    const cv::Mat* dist2 = mask.Object_Distances();
    ASSERT_NE(dist2, nullptr);
    EXPECT_EQ(dist2->cols, 200);
    EXPECT_EQ(dist2->rows, 100);
    EXPECT_FLOAT_EQ(dist2->at<float>(30 + 5, 50 + 5), 0.0f); // on the object
    // Column 40 is ten left of the object's first column, 150 - 100 = 50.
    EXPECT_NEAR(dist2->at<float>(30 + 5, 50 - 10), 10.0f, 0.1f); // 10 pixels left of it
    mask.Clear();
    // The distances already made are emptied too, so that an earlier result cannot be handed back.
    mask.Dist2_Image().Clear();
    EXPECT_EQ(mask.Object_Distances(), nullptr); // no mask, nothing to measure
}
