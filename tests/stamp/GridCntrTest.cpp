/*
 * Tests the containers of ink grids, windows and stamps: who deletes what, and what Render puts on
 * the screen. Ink grids belong to their container, windows merely point at them, and stamps own
 * copies that borrow the originals' textures. The drawing tests fill a container, switch on the
 * wanted options, render and then probe single pixels of the framebuffer. Pictures add up until
 * the frame is cleared, so tests clear between renders where earlier ink would mislead. Render
 * also writes to the options: a selection out of range is corrected in place.
 */
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGCntr.h"
#include "stamp/QVCStampGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCWndGrid.h"

#include "StampGLFixture.h"
#include "param/QVCDecalGCntrProp.h"
#include "param/QVCStampGCntrProp.h"
#include "param/QVCWndGCntrProp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace ZarvicImage;
using QVUtils::Pnt2d;

namespace {

// Counts living grids, so a test can see who deleted them. The base destructor is virtual, so
// deletion through a base pointer is counted too. Copying would upset the count, because just the
// default constructor adds to it.
struct Counted_Grid : QVCDecalGrid {
    static inline int alive = 0;
    Counted_Grid() { ++alive; }
    ~Counted_Grid() override { --alive; }
};

// Display options with every switch off.
template <class Prop>
std::unique_ptr<Prop> Options()
{
    auto prop = std::make_unique<Prop>();
    prop->set_Grid(false);
    prop->set_Rectangle(false);
    prop->set_Boundary(false);
    prop->set_Perturb(false);
    // -1 selects no single grid, so every enabled one is drawn.
    prop->set_Selected(-1);
    return prop;
}

// Three 10 x 10 ink grids side by side at x = 5, 30, 55, y = 5.
void Fill_Three(QVCDecalGCntr& cntr)
{
    // The container takes over each grid. Their middles lie near x = 10, 35 and 60, the columns
    // probed by the selection tests.
    for (double x : {5.0, 30.0, 55.0})
        cntr.Grids().push_back(StampTest::GLFixture::Ink_Grid(x, 5, 10, 10));
}

using GridCntrGL = StampTest::GLFixture;

// True when some pixel of the band of rows y - 1 .. y (the outline of a horizontal edge at y)
// between x0 and x1 has the colour.
bool Edge_Has(int x0, int x1, int y, unsigned char r, unsigned char g, unsigned char b)
{
    // Two rows are searched because a line on the border between pixels may be rasterised into
    // either.
    for (int yy = y - 1; yy <= y; ++yy)
        for (int x = x0; x <= x1; ++x) {
            auto p = StampTest::GLFixture::Pixel(x, yy);
            if (p[0] == r && p[1] == g && p[2] == b)
                return true;
        }
    return false;
}

} // namespace

TEST(GridCntrTest, ClearDeletesTheGrids)
{
    // The counter is static and outlives each test, so every user sets it to zero first.
    Counted_Grid::alive = 0;
    {
        QVCDecalGCntr cntr;
        cntr.Grids().push_back(new Counted_Grid());
        cntr.Grids().push_back(new Counted_Grid());
        cntr.Clear();
        EXPECT_EQ(Counted_Grid::alive, 0);
        EXPECT_TRUE(cntr.Grids().empty());
        // Added after Clear, so that the destructor has something left to delete.
        cntr.Grids().push_back(new Counted_Grid());
    }
    EXPECT_EQ(Counted_Grid::alive, 0) << "the destructor deletes what is left";
}

TEST(GridCntrTest, WindowGridsOwnNothing)
{
    Counted_Grid::alive = 0;
    // These live on the stack: a window that deleted its grids would corrupt memory as well as the
    // count.
    Counted_Grid a, b;
    {
        auto* window = new QVCWndGrid(Pnt2d(0, 0), 20, 20);
        window->DecalGrids() = {&a, &b};
        QVCWndGCntr windows;
        windows.Grids().push_back(window);
        window->Clear();
        EXPECT_TRUE(window->DecalGrids().empty());
        EXPECT_TRUE(window->StampGrids().empty());
        // Filled again so that the window is destroyed with a grid still in its list, the case
        // that matters for ownership.
        window->DecalGrids() = {&a};
    }
    EXPECT_EQ(Counted_Grid::alive, 2);
}

TEST(GridCntrTest, StampGridsOwnTheirCopies)
{
    Counted_Grid::alive = 0;
    QVCWndGrid window(Pnt2d(0, 0), 20, 20);
    QVCStampGrid stamp(Pnt2d(40, 0), 20, 20);
    EXPECT_EQ(stamp.WindowGrid(), nullptr);
    // The stamp stores the window's address without owning it: Clear drops the link and leaves the
    // window itself alone.
    stamp.WindowGrid(&window);
    EXPECT_EQ(stamp.WindowGrid(), &window);
    // Unlike a window, a stamp deletes the grids in its list, so they must come from new.
    stamp.DecalGrids().push_back(new Counted_Grid());
    stamp.DecalGrids().push_back(new Counted_Grid());
    stamp.Clear();
    EXPECT_EQ(Counted_Grid::alive, 0);
    EXPECT_EQ(stamp.WindowGrid(), nullptr);
    EXPECT_DOUBLE_EQ(stamp.Width(), 0);
}

TEST(GridCntrTest, NullOptionsDrawNothing)
{
    QVCDecalGCntr decals;
    QVCWndGCntr windows;
    QVCStampGCntr stamps;
    // There is no OpenGL fixture here, so Render has to return before its first drawing call. The
    // test passes by not crashing.
    decals.Render(nullptr);
    windows.Render(nullptr);
    stamps.Render(nullptr);
}

TEST_F(GridCntrGL, SelectedPastTheEndDrawsTheLastGridAndStaysThere)
{
    QVCDecalGCntr cntr;
    Fill_Three(cntr);
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    // With three grids the last valid index is 2; the correction is written back to the options,
    // where a caller can read it.
    prop->set_Selected(7);
    cntr.Render(prop.get());
    EXPECT_EQ(prop->Selected(), 2);
    EXPECT_TRUE(is_White(10, 10));
    EXPECT_TRUE(is_White(35, 10));
    EXPECT_TRUE(is_Black(60, 10));

    Clear_White();
    // A second render with the corrected value must change nothing.
    cntr.Render(prop.get());
    EXPECT_EQ(prop->Selected(), 2);
    EXPECT_TRUE(is_Black(60, 10));
    EXPECT_TRUE(is_White(35, 10));
}

TEST_F(GridCntrGL, NegativeSelectedBecomesTheFirstGrid)
{
    QVCDecalGCntr cntr;
    Fill_Three(cntr);
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    // Below -1 the value is an error and becomes 0; -1 itself keeps its meaning of no selection.
    prop->set_Selected(-3);
    cntr.Render(prop.get());
    EXPECT_EQ(prop->Selected(), 0);
    EXPECT_TRUE(is_Black(10, 10));
    EXPECT_TRUE(is_White(35, 10));
    EXPECT_TRUE(is_White(60, 10));
}

TEST_F(GridCntrGL, EmptyContainerSetsSelectedToNone)
{
    QVCDecalGCntr cntr;
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    // With no grid to fall back on, even a positive index turns into -1.
    prop->set_Selected(5);
    cntr.Render(prop.get());
    EXPECT_EQ(prop->Selected(), -1);
}

TEST_F(GridCntrGL, AllGridsDrawOnlyEnabledOnesButTheSelectedOneAlways)
{
    QVCDecalGCntr cntr;
    Fill_Three(cntr);
    // The middle grid is disabled: skipped when everything is drawn, shown when it is the
    // selection.
    static_cast<QVCDecalGrid*>(cntr.Grids()[1])->Enabled() = false;
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    cntr.Render(prop.get());
    EXPECT_EQ(prop->Selected(), -1);
    EXPECT_TRUE(is_Black(10, 10));
    EXPECT_TRUE(is_White(35, 10));
    EXPECT_TRUE(is_Black(60, 10));

    Clear_White();
    prop->set_Selected(1);
    cntr.Render(prop.get());
    EXPECT_TRUE(is_Black(35, 10));
    EXPECT_TRUE(is_White(10, 10));
}

TEST_F(GridCntrGL, InkIsOpaqueBlackOnlyWhereThePointsAre)
{
    // A 10 x 10 grid whose left half has ink.
    auto* g = new QVCDecalGrid(Pnt2d(20, 20), 10, 10);
    // Ink fills columns 20 to 24 on the screen, so x = 21 probes ink and x = 27 the empty half.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            g->Points().emplace_back(x, y);
    ASSERT_TRUE(g->Create_Texture());
    QVCDecalGCntr cntr;
    cntr.Grids().push_back(g);
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    // On a white background, texels wrongly drawn as opaque white would go unseen; green reveals
    // them.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    cntr.Render(prop.get());
    EXPECT_TRUE(is_Black(21, 25));
    auto background = Pixel(27, 25);
    EXPECT_EQ(background[0], 0) << "transparent texels leave the green background";
    EXPECT_EQ(background[1], 255);
    EXPECT_EQ(background[2], 0);
}

TEST_F(GridCntrGL, PowerOfTwoTexturesDrawTheSameInk)
{
    QVCDecalGrid::Force_Power_Of_Two(true);
    // The grid fills 10 of 16 columns and 6 of 8 rows, so wrong texture coordinates would stretch
    // or shrink the ink.
    auto* g = new QVCDecalGrid(Pnt2d(20, 20), 10, 6); // texture 16 x 8
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            g->Points().emplace_back(x, y);
    ASSERT_TRUE(g->Create_Texture());
    QVCDecalGCntr cntr;
    cntr.Grids().push_back(g);
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    cntr.Render(prop.get());
    EXPECT_TRUE(is_Black(21, 22));
    EXPECT_TRUE(is_White(27, 22));
    // Row 27 is seven rows above the grid's lower edge, past its six rows but within the eight of
    // the texture.
    EXPECT_TRUE(is_White(21, 27)) << "nothing beyond the grid's rows";
}

TEST_F(GridCntrGL, GridWithoutTextureShowsOnlyItsOutlines)
{
    // Create_Texture is not called, so the ink switch alone must leave the frame white.
    auto* g = new QVCDecalGrid(Pnt2d(20, 20), 10, 10);
    g->Boundary_Flag() = true;
    QVCDecalGCntr cntr;
    cntr.Grids().push_back(g);
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    cntr.Render(prop.get());
    for (int y = 15; y < 35; ++y)
        for (int x = 15; x < 35; ++x)
            ASSERT_TRUE(is_White(x, y)) << x << "," << y;

    prop->set_Rectangle(true);
    cntr.Render(prop.get());
    EXPECT_TRUE(Edge_Has(22, 27, 20, 255, 0, 0)) << "red rectangle";
    EXPECT_TRUE(is_White(25, 25));

    Clear_White();
    prop->set_Rectangle(false);
    prop->set_Boundary(true);
    // The selection overrides the disabled state for outlines as it does for ink.
    prop->set_Selected(0);
    g->Enabled() = false;
    cntr.Render(prop.get());
    EXPECT_TRUE(Edge_Has(22, 27, 20, 0, 0, 255)) << "blue boundary outline";

    Clear_White();
    // The option alone is not enough: an outline needs the grid's own boundary flag too.
    g->Boundary_Flag() = false;
    cntr.Render(prop.get());
    EXPECT_FALSE(Edge_Has(22, 27, 20, 0, 0, 255));
}

TEST_F(GridCntrGL, PerturbDrawsWithTheDisplayTransform)
{
    QVCDecalGCntr cntr;
    cntr.Grids().push_back(Ink_Grid(10, 10, 10, 10));
    // Stored in the grid but applied just when the options ask for it: the probe at y = 15 moves
    // to y = 45.
    cntr.Grids()[0]->XForm().Translation() = Pnt2d(0, 30);
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    cntr.Render(prop.get());
    EXPECT_TRUE(is_Black(15, 15));
    EXPECT_TRUE(is_White(15, 45));

    Clear_White();
    prop->set_Perturb(true);
    cntr.Render(prop.get());
    EXPECT_TRUE(is_White(15, 15));
    EXPECT_TRUE(is_Black(15, 45));
}

TEST_F(GridCntrGL, RenderRestoresMatricesAndState)
{
    QVCDecalGCntr cntr;
    Fill_Three(cntr);
    // Together with the three switches below, this sends Render through its ink, rectangle and
    // boundary drawing, so each must clean up after itself.
    static_cast<QVCDecalGrid*>(cntr.Grids()[0])->Boundary_Flag() = true;
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    prop->set_Rectangle(true);
    prop->set_Boundary(true);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Unusual matrices are set on purpose; a Render that reset them to the identity instead of
    // restoring them would be caught.
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.25, 0, 0);
    GLdouble projection[16], modelview[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    GLint attrib_depth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attrib_depth);

    cntr.Render(prop.get());

    GLdouble projection2[16], modelview2[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection2);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview2);
    for (int i = 0; i < 16; ++i) {
        // Exact equality is right here, since saved matrices come back bit for bit.
        EXPECT_EQ(projection[i], projection2[i]);
        EXPECT_EQ(modelview[i], modelview2[i]);
    }
    GLint attrib_depth2 = 0, mode = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attrib_depth2);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // A differing depth would mean a push without its pop, which in the end overflows the stack.
    EXPECT_EQ(attrib_depth, attrib_depth2);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint polygon_mode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygon_mode);
    EXPECT_EQ(polygon_mode[0], GL_FILL);
    // glGetError also reports errors from earlier calls, so this covers the whole test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GridCntrGL, WindowsAlwaysApplyTheirOwnTransform)
{
    QVCDecalGCntr decals;
    decals.Grids().push_back(Ink_Grid(10, 10, 6, 6)); // left part of the window
    auto* decal = static_cast<QVCDecalGrid*>(decals.Grids()[0]);

    QVCWndGCntr windows;
    auto* window = new QVCWndGrid(Pnt2d(10, 10), 30, 20); // centre (24.5, 19.5)
    // The window borrows the grid from `decals`, which is declared first and therefore outlives
    // `windows`.
    window->DecalGrids().push_back(decal);
    // The half turn goes about the window's centre: x becomes 49 - x and y becomes 39 - y. Ink at
    // 10 to 15 on both axes lands at x 34 to 39 and y 24 to 29, around the probe (36, 26).
    window->XForm().Angle() = 180; // turns the left part to the right
    windows.Grids().push_back(window);

    auto prop = Options<QVCWndGCntrProp>();
    prop->set_Grid(true);
    // Options has just asked for false, so the window options override that setting.
    EXPECT_TRUE(prop->Perturb()) << "window options always perturb";
    windows.Render(prop.get());
    EXPECT_TRUE(is_White(12, 12));
    EXPECT_TRUE(is_Black(36, 26));

    Clear_White();
    window->XForm().Angle() = 0;
    // With the window's angle back at 0, this shift alone moves the ink from x 10 to 15 to x 30 to
    // 35.
    decal->XForm().Translation() = Pnt2d(20, 0); // the decal grid's own perturbation
    windows.Render(prop.get());
    EXPECT_TRUE(is_White(12, 12));
    EXPECT_TRUE(is_Black(32, 12));
}

TEST_F(GridCntrGL, StampsDrawFlaggedCopiesWithTheirTransforms)
{
    QVCDecalGCntr decals;
    decals.Grids().push_back(Ink_Grid(10, 10, 6, 6));
    decals.Grids().push_back(Ink_Grid(20, 10, 6, 6));
    auto* original = static_cast<QVCDecalGrid*>(decals.Grids()[0]);
    auto* unflagged = static_cast<QVCDecalGrid*>(decals.Grids()[1]);

    QVCStampGCntr stamps;
    auto* stamp = new QVCStampGrid(Pnt2d(10, 10), 20, 20);
    auto* copy = new QVCDecalGrid(*original);
    // The copy carries the original's texture name; without this flag the stamp's copy would
    // delete it.
    copy->Share_Texture() = true;
    copy->Stamp_Flag() = true;
    copy->XForm().Translation() = Pnt2d(0, 30);
    // Copied from a grid whose stamp flag is false, and left so, to show that being in the list
    // does not suffice for drawing.
    auto* hidden = new QVCDecalGrid(*unflagged);
    hidden->Share_Texture() = true;
    stamp->DecalGrids() = {copy, hidden};
    stamp->XForm().Translation() = Pnt2d(40, 0);
    stamps.Grids().push_back(stamp);

    auto prop = Options<QVCStampGCntrProp>();
    prop->set_Grid(true);
    // Options does not touch this switch, so it is set here to start with both transforms off.
    prop->set_Perturb_DG(false);
    stamps.Render(prop.get());
    EXPECT_TRUE(is_Black(12, 12)) << "no transform";
    EXPECT_TRUE(is_White(22, 12)) << "copies without Stamp_Flag are not drawn";

    Clear_White();
    // The stamp's transform adds 40 to x: the probe (12, 12) moves to (52, 12).
    prop->set_Perturb(true);
    stamps.Render(prop.get());
    EXPECT_TRUE(is_White(12, 12));
    EXPECT_TRUE(is_Black(52, 12)) << "stamp transform";

    Clear_White();
    // Both shifts add up: (12, 12) goes to (12 + 40, 12 + 30) = (52, 42).
    prop->set_Perturb_DG(true);
    stamps.Render(prop.get());
    EXPECT_TRUE(is_White(52, 12));
    EXPECT_TRUE(is_Black(52, 42)) << "stamp transform, then the copy's own";

    Clear_White();
    // The switches are independent: without the stamp's shift, the copy's 30 rows remain.
    prop->set_Perturb(false);
    stamps.Render(prop.get());
    EXPECT_TRUE(is_Black(12, 42)) << "the copy's own transform only";
}

// The whole framebuffer, row by row.
std::vector<unsigned char> Frame()
{
    // Four bytes per pixel for the fixture's full frame, so two frames compare with a plain ==.
    std::vector<unsigned char> rgba(StampTest::GLFixture::kWidth * StampTest::GLFixture::kHeight * 4);
    glFinish();
    glReadPixels(0, 0, StampTest::GLFixture::kWidth, StampTest::GLFixture::kHeight, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

TEST_F(GridCntrGL, StampsDrawnTogetherLeaveWhatCopyByCopyDrawingLeaves)
{
    // Four textures with scattered ink; copies of them alternate, overlap, sit at half pixels
    // and turn, so any change of pixels from drawing them grouped by texture would show.
    QVCDecalGCntr decals;
    // Sizes run from 9 x 7 to 12 x 13, so the textures differ in shape as well as content.
    for (int k = 0; k < 4; ++k) {
        auto* g = new QVCDecalGrid(Pnt2d(0, 0), 9 + k, 7 + 2 * k);
        for (int y = 0; y < 7 + 2 * k; ++y)
            for (int x = 0; x < 9 + k; ++x)
                if ((x * 7 + y * 3 + k) % 5 < 2)
                    g->Points().emplace_back(x, y);
        // On failure the test ends here, before the grid has been handed to the container.
        ASSERT_TRUE(g->Create_Texture());
        decals.Grids().push_back(g);
    }
    std::vector<std::unique_ptr<QVCStampGCntr>> singles;
    QVCStampGCntr together;
    for (int i = 0; i < 24; ++i) {
        // The steps 13 and 7 scatter the corners with overlaps, and odd copies get half a pixel: i
        // = 1 gives (17.5, 10).
        const Pnt2d corner(4 + (i * 13) % 70 + 0.5 * (i % 2), 3 + (i * 7) % 45);
        auto* stamp = new QVCStampGrid(corner, 16, 16);
        stamp->XForm().Angle() = 90.0 * (i % 4);
        // Textures come in the order 0, 3, 2, 1 and repeat, so neighbouring copies differ and
        // grouping by texture would really reorder the drawing.
        auto* copy = new QVCDecalGrid(*static_cast<QVCDecalGrid*>(decals.Grids()[(i * 3) % 4]));
        copy->Share_Texture() = true;
        copy->Stamp_Flag() = true;
        // Moves the copy to its stamp's corner while keeping its own width and height.
        copy->Create(corner, copy->Width(), copy->Height());
        copy->XForm().Translation() = Pnt2d(i % 3 - 1.0, 0.0);
        copy->XForm().Angle() = 4.0 * (i % 5) - 8.0;
        stamp->DecalGrids().push_back(copy);
        together.Grids().push_back(stamp);

        auto* single_stamp = new QVCStampGrid(corner, 16, 16);
        // Transforms are assigned by hand here and for the copy below, since copying a grid starts
        // with a zero transform.
        single_stamp->XForm() = stamp->XForm();
        auto* single_copy = new QVCDecalGrid(*copy);
        single_copy->Share_Texture() = true;
        single_copy->XForm() = copy->XForm();
        single_stamp->DecalGrids().push_back(single_copy);
        // A container for each stamp forces the drawing to go copy by copy, leaving nothing to
        // group.
        singles.push_back(std::make_unique<QVCStampGCntr>());
        singles.back()->Grids().push_back(single_stamp);
    }
    auto prop = Options<QVCStampGCntrProp>();
    prop->set_Grid(true);
    prop->set_Perturb(true);
    prop->set_Perturb_DG(true);

    // Drawn in the same order in which the stamps were added to `together`, so overlaps fall
    // alike.
    for (const std::unique_ptr<QVCStampGCntr>& single : singles)
        single->Render(prop.get());
    // Must be read before the frame is cleared for the second picture.
    const std::vector<unsigned char> one_by_one = Frame();
    Clear_White();
    together.Render(prop.get());
    const std::vector<unsigned char> grouped = Frame();

    EXPECT_EQ(grouped, one_by_one);
    // Two blank frames would be equal as well, so the comparison counts for something just when
    // zero bytes, that is ink, are present.
    EXPECT_NE(std::count(grouped.begin(), grouped.end(), 0), 0) << "some ink was drawn";
}

TEST_F(GridCntrGL, DeletingStampsLeavesTheOriginalTextures)
{
    auto decals = std::make_unique<QVCDecalGCntr>();
    decals->Grids().push_back(Ink_Grid(10, 10, 6, 6));
    auto* original = static_cast<QVCDecalGrid*>(decals->Grids()[0]);
    const GLuint id = original->TextureID();

    auto windows = std::make_unique<QVCWndGCntr>();
    auto* window = new QVCWndGrid(Pnt2d(0, 0), 30, 30);
    window->DecalGrids().push_back(original);
    windows->Grids().push_back(window);

    auto stamps = std::make_unique<QVCStampGCntr>();
    auto* stamp = new QVCStampGrid(Pnt2d(40, 0), 30, 30);
    // Stamp and window point at each other, but neither link means ownership.
    stamp->WindowGrid(window);
    window->StampGrids().push_back(stamp);
    auto* copy = new QVCDecalGrid(*original);
    copy->Share_Texture() = true;
    copy->Stamp_Flag() = true;
    stamp->DecalGrids().push_back(copy);
    stamps->Grids().push_back(stamp);

    // Stamps go first. The window then still lists a deleted stamp, so destroying the window must
    // not follow that pointer.
    stamps.reset();
    windows.reset();
    EXPECT_TRUE(glIsTexture(id));
    auto prop = Options<QVCDecalGCntrProp>();
    prop->set_Grid(true);
    // Drawing again shows that the texture survives with its content, not merely as a name.
    decals->Render(prop.get());
    EXPECT_TRUE(is_Black(12, 12)) << "the original still draws";

    decals.reset();
    // The original's sharing flag was never set, so its destructor frees the texture when the
    // container deletes it.
    EXPECT_FALSE(glIsTexture(id)) << "the decal-grid container owns the texture";
}

TEST_F(GridCntrGL, SelectedStampAndWindowAreClampedToo)
{
    QVCStampGCntr stamps;
    QVCWndGCntr windows;
    for (int i = 0; i < 3; ++i) {
        // Grids without ink or texture will do, since the selection is corrected whatever there is
        // to draw.
        stamps.Grids().push_back(new QVCStampGrid(Pnt2d(i * 20, 0), 10, 10));
        windows.Grids().push_back(new QVCWndGrid(Pnt2d(i * 20, 0), 10, 10));
    }
    auto stamp_prop = Options<QVCStampGCntrProp>();
    stamp_prop->set_Grid(true);
    stamp_prop->set_Selected(7);
    stamps.Render(stamp_prop.get());
    EXPECT_EQ(stamp_prop->Selected(), 2);
    auto window_prop = Options<QVCWndGCntrProp>();
    // The rectangle switch is used instead of the ink one, so the correction does not depend on
    // ink being drawn.
    window_prop->set_Rectangle(true);
    window_prop->set_Selected(-3);
    windows.Render(window_prop.get());
    EXPECT_EQ(window_prop->Selected(), 0);
}
