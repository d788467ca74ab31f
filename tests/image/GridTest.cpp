/*
 * Checks the pixel grid's geometry against small rectangles whose numbers can be worked out by
 * hand. Corners are pixel positions and belong to the grid, so a side counts pixels: its corner
 * difference plus one. Validity, hit tests and pixel indices all follow from those four corners.
 * The transform is separate state that clearing or assigning a grid leaves alone, and it takes
 * effect in the display transform, where the grid is turned first and moved afterwards.
 */
#include "image/QVCGrid.h"
#include "tests/support/ClassicScope.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZarvicImage;
using QVUtils::Pnt2d;
using QVUtils::Vec3d;

namespace {

void Expect_Point(const Pnt2d& p, double x, double y)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
}

} // namespace

TEST(GridTest, CreateFromCornerAndSize)
{
    // Corners run from the low corner along x, then up, then back: the far column is 10 + 5 - 1 =
    // 14 and the far row 20 + 3 - 1 = 22.
    QVCGrid g(Pnt2d(10, 20), 5, 3);
    Expect_Point(g.Corners()[0], 10, 20);
    Expect_Point(g.Corners()[1], 14, 20);
    Expect_Point(g.Corners()[2], 14, 22);
    Expect_Point(g.Corners()[3], 10, 22);
    EXPECT_DOUBLE_EQ(g.Width(), 5);
    EXPECT_DOUBLE_EQ(g.Height(), 3);
    Expect_Point(g.Center(), 12, 21);
    EXPECT_DOUBLE_EQ(g.Area(), 15);
    // The diagonal is corner 2 minus corner 0, so each part is one less than the 5 by 3 size.
    Expect_Point(g.Diagonal(), 4, 2);
}

TEST(GridTest, CreateFromTwoCorners)
{
    QVCGrid g;
    // Both given corners are included: the width is 8 - 3 + 1 = 6, while the centre is the plain
    // midpoint, (3 + 8) / 2 = 5.5.
    g.Create(Pnt2d(3, 4), Pnt2d(8, 6));
    Expect_Point(g.Corners()[1], 8, 4);
    Expect_Point(g.Corners()[3], 3, 6);
    EXPECT_DOUBLE_EQ(g.Width(), 6);
    EXPECT_DOUBLE_EQ(g.Height(), 3);
    Expect_Point(g.Center(), 5.5, 5);
}

TEST(GridTest, DefaultAndClearedGridsAreEmpty)
{
    QVCGrid g;
    EXPECT_FALSE(g.is_Valid());
    EXPECT_DOUBLE_EQ(g.Width(), 0);
    g.Create(Pnt2d(1, 1), 4, 4);
    // A nonzero angle is set first, since otherwise a Clear that also reset the transform would go
    // unnoticed.
    g.XForm().Angle() = 30;
    g.Clear();
    EXPECT_DOUBLE_EQ(g.Width(), 0);
    EXPECT_DOUBLE_EQ(g.Height(), 0);
    for (const Pnt2d& c : g.Corners())
        Expect_Point(c, 0, 0);
    Expect_Point(g.Center(), 0, 0);
    EXPECT_DOUBLE_EQ(g.XForm().Angle(), 30) << "Clear leaves the XForm alone";
}

TEST(GridTest, Validity)
{
    // A grid is valid only when both sides are at least 2 pixels, so a single row or column is
    // refused.
    struct Case {
        double w, h;
        bool valid;
    } cases[] = {{2, 2, true}, {1, 5, false}, {5, 1, false}, {1, 1, false}, {3, 7, true},
                 {0, 0, false}, {-2, 3, false}};
    for (const Case& c : cases) {
        QVCGrid g(Pnt2d(4, 9), c.w, c.h);
        EXPECT_EQ(g.is_Valid(), c.valid) << c.w << " x " << c.h;
    }
    // Corners in descending x order are not swapped into place; the grid stays invalid.
    QVCGrid inverted;
    inverted.Create(Pnt2d(10, 10), Pnt2d(5, 15));
    EXPECT_FALSE(inverted.is_Valid());
}

TEST(GridTest, IntersectIncludesEveryEdgePixel)
{
    QVCGrid g(Pnt2d(10, 20), 5, 3);
    for (int x = 10; x <= 14; ++x) {
        EXPECT_TRUE(g.Intersect(x, 20));
        EXPECT_TRUE(g.Intersect(Pnt2d(x, 22)));
        EXPECT_FALSE(g.Intersect(x, 19));
        EXPECT_FALSE(g.Intersect(x, 23));
    }
    for (int y = 20; y <= 22; ++y) {
        EXPECT_TRUE(g.Intersect(10, y));
        EXPECT_TRUE(g.Intersect(14, y));
        EXPECT_FALSE(g.Intersect(9, y));
        EXPECT_FALSE(g.Intersect(15, y));
    }
    EXPECT_TRUE(g.Intersect(14.0, 22.0));
    // The limit is the last pixel's own coordinate, 14, so a point half a pixel further is already
    // outside.
    EXPECT_FALSE(g.Intersect(14.5, 21.0));
}

TEST(GridTest, IntersectRectanglesSharingAnEdge)
{
    QVCGrid g(Pnt2d(10, 20), 5, 3); // x 10..14, y 20..22
    EXPECT_TRUE(g.Intersect(Pnt2d(14, 22), Pnt2d(30, 30))) << "touching at corner 2";
    EXPECT_TRUE(g.Intersect(Pnt2d(0, 0), Pnt2d(10, 20))) << "touching at corner 0";
    EXPECT_TRUE(g.Intersect(Pnt2d(11, 21), Pnt2d(12, 21))) << "inside";
    EXPECT_TRUE(g.Intersect(Pnt2d(0, 0), Pnt2d(100, 100))) << "around";
    EXPECT_FALSE(g.Intersect(Pnt2d(15, 20), Pnt2d(20, 22)));
    EXPECT_FALSE(g.Intersect(Pnt2d(0, 20), Pnt2d(9, 22)));
    EXPECT_FALSE(g.Intersect(Pnt2d(10, 23), Pnt2d(14, 30)));
    EXPECT_FALSE(g.Intersect(Pnt2d(10, 0), Pnt2d(14, 19)));

    // This grid shares just pixel (14, 22) with g, while the next one starts at column 15, one
    // past g's last.
    QVCGrid right(Pnt2d(14, 22), 3, 3);
    QVCGrid apart(Pnt2d(15, 20), 3, 3);
    EXPECT_TRUE(g.Intersect(right));
    EXPECT_TRUE(right.Intersect(g));
    EXPECT_FALSE(g.Intersect(apart));
}

TEST(GridTest, IndexIsRowMajorFromTheBottomRow)
{
    // The index is (y - 20) * 5 + (x - 10); for (14, 22) that is 2 * 5 + 4 = 14, the last of 15.
    QVCGrid g(Pnt2d(10, 20), 5, 3);
    EXPECT_EQ(g.get_Index(10, 20), 0);
    EXPECT_EQ(g.get_Index(14, 20), 4);
    EXPECT_EQ(g.get_Index(10, 21), 5);
    EXPECT_EQ(g.get_Index(14, 22), 5 * 3 - 1);
    int expected = 0;
    for (int y = 20; y <= 22; ++y)
        for (int x = 10; x <= 14; ++x)
            EXPECT_EQ(g.get_Index(x, y), expected++);
    // Column 15 of the top row would come out as 15 by the formula, so the range has to be tested
    // before the index is computed.
    EXPECT_EQ(g.get_Index(9, 20), -1);
    EXPECT_EQ(g.get_Index(15, 22), -1);
    EXPECT_EQ(g.get_Index(12, 19), -1);
    EXPECT_EQ(g.get_Index(12, 23), -1);
    EXPECT_EQ(g.get_Index(-100, -100), -1);
}

TEST(GridTest, CopyStartsWithZeroXFormAndAssignmentKeepsIt)
{
    QVCGrid g(Pnt2d(10, 20), 5, 3);
    g.XForm().Translation() = Pnt2d(3, -2);
    g.XForm().Angle() = 45;

    QVCGrid copy(g);
    EXPECT_DOUBLE_EQ(copy.Width(), 5);
    Expect_Point(copy.Corners()[2], 14, 22);
    Expect_Point(copy.Center(), 12, 21);
    EXPECT_TRUE(copy.XForm().is_Zero());

    // The target gets its own angle so the test can tell keeping it (10) from copying g's (45) or
    // resetting it (0).
    QVCGrid target(Pnt2d(0, 0), 2, 2);
    target.XForm().Angle() = 10;
    target = g;
    EXPECT_DOUBLE_EQ(target.Height(), 3);
    Expect_Point(target.Corners()[0], 10, 20);
    EXPECT_DOUBLE_EQ(target.XForm().Angle(), 10);
    Expect_Point(target.XForm().Translation(), 0, 0);
}

TEST(GridTest, XFormClears)
{
    QVCXForm x;
    EXPECT_TRUE(x.is_Zero());
    x.Translation() = Pnt2d(1, 2);
    x.Angle() = 3;
    // Copying a transform by itself carries its values over, unlike copying a grid, whose new
    // transform starts at zero.
    QVCXForm copy(x);
    Expect_Point(copy.Translation(), 1, 2);
    EXPECT_DOUBLE_EQ(copy.Angle(), 3);
    x.Clear();
    EXPECT_TRUE(x.is_Zero());
}

TEST(GridTest, DisplayTransformRotatesAboutTheCentreThenMoves)
{
    ZarvicTest::Classic_Scope classic; // turns about the corners' midpoint
    QVCGrid g(Pnt2d(10, 20), 5, 3); // centre (12, 21)
    // With a zero transform the display transform leaves points where they are.
    Vec3d c0 = g.Display_Transform().Transform_Point(Vec3d(10, 20, 0));
    EXPECT_NEAR(c0.x, 10, 1e-12);
    EXPECT_NEAR(c0.y, 20, 1e-12);

    g.XForm().Angle() = 90;
    g.XForm().Translation() = Pnt2d(100, 50);
    // The centre is unmoved by the turn, so it shows the translation alone: 12 + 100 and 21 + 50.
    Vec3d centre = g.Display_Transform().Transform_Point(Vec3d(12, 21, 0));
    EXPECT_NEAR(centre.x, 112, 1e-9);
    EXPECT_NEAR(centre.y, 71, 1e-9);
    // Corner 1 lies 2 right of the centre and 1 below; a quarter turn counter-clockwise puts
    // it 1 right and 2 above.
    Vec3d c1 = g.Display_Transform().Transform_Point(Vec3d(14, 20, 0));
    EXPECT_NEAR(c1.x, 113, 1e-9);
    EXPECT_NEAR(c1.y, 73, 1e-9);
}

TEST(GridTest, QuarterTurnsKeepThePixelsOnThePixelGrid)
{
    // Pixels 10..13 x 20..23: their middle is (12, 22). A quarter turn about it maps the
    // square of pixels onto itself, so a texel drawn on a pixel stays on a pixel.
    ZarvicTest::Classic_Scope view_sized(false);
    QVCGrid g(Pnt2d(10, 20), 4, 4);
    g.XForm().Angle() = 90;
    // The corner lies (-2, -2) from the middle and turns to (2, -2), giving (14, 20). Turning
    // about the corners' midpoint, (11.5, 21.5), would give x = 13 instead.
    const Vec3d lb = g.Display_Transform().Transform_Point(Vec3d(10, 20, 0));
    EXPECT_NEAR(lb.x, 14, 1e-9);
    EXPECT_NEAR(lb.y, 20, 1e-9);
    // A pixel's middle must land on another pixel's middle: (10.5, 20.5) goes to (13.5, 20.5), so
    // both fractions stay 0.5.
    const Vec3d pixel = g.Display_Transform().Transform_Point(Vec3d(10.5, 20.5, 0));
    EXPECT_NEAR(pixel.x - std::floor(pixel.x), 0.5, 1e-9);
    EXPECT_NEAR(pixel.y - std::floor(pixel.y), 0.5, 1e-9);
}
