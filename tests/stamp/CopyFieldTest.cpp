#include "stamp/QVCCopyField.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGrid.h"

#include <gtest/gtest.h>

using namespace ZarvicImage;
using QVUtils::Matrix4d;
using QVUtils::Pnt2d;

namespace {

// A one-pixel copy whose ink covers view pixel (x, y).
QVCDecalGrid Dot(int x, int y)
{
    QVCDecalGrid dot(Pnt2d(x, y), 1, 1);
    dot.Points().emplace_back(0, 0);
    return dot;
}

// The field's tests for a copy drawn with `display`, as the stamper asks them.
bool Place(QVCCopyField& field, const QVCStampGrid& tile, const QVCDecalGrid& copy,
           const Matrix4d& display, double touch_chance = 1.0)
{
    QVCCopyField::Footprint pixels;
    field.Footprint_Of(copy, display, pixels);
    return field.Place(tile, pixels, QVCCopyField::Centre_Of(copy, display), touch_chance);
}
bool Touches(const QVCCopyField& field, const QVCDecalGrid& copy, const Matrix4d& display,
             const QVCStampGrid* apart_from = nullptr)
{
    QVCCopyField::Footprint pixels;
    field.Footprint_Of(copy, display, pixels);
    return field.Touches(pixels, apart_from);
}

struct Touch_Case {
    int x, y;     // the placed dot, in a 20 x 10 field
    int qx, qy;   // the dot asked about
    bool touches; // shares or borders on the placed one (8 neighbours)
};

class CopyFieldTouches : public testing::TestWithParam<Touch_Case> {};

} // namespace

TEST_P(CopyFieldTouches, InkTouchesItsPixelAndItsEightNeighbours)
{
    const Touch_Case c = GetParam();
    QVCCopyField field(0, 0, 20, 10, 0.0);
    const QVCStampGrid tile(Pnt2d(0, 0), 20, 10);
    ASSERT_TRUE(Place(field, tile, Dot(c.x, c.y), Matrix4d()));
    EXPECT_EQ(Touches(field, Dot(c.qx, c.qy), Matrix4d()), c.touches);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbourhoods, CopyFieldTouches,
    testing::Values(Touch_Case{5, 5, 5, 5, true}, Touch_Case{5, 5, 6, 5, true},
                    Touch_Case{5, 5, 4, 6, true}, Touch_Case{5, 5, 6, 4, true},
                    Touch_Case{5, 5, 7, 5, false}, Touch_Case{5, 5, 5, 3, false},
                    Touch_Case{5, 5, 7, 7, false},
                    // at the field's corners and edges, off-view neighbours count for nothing
                    Touch_Case{0, 0, 1, 1, true}, Touch_Case{19, 9, 18, 8, true},
                    Touch_Case{19, 9, 17, 9, false}, Touch_Case{0, 9, 0, 8, true},
                    Touch_Case{19, 0, 20, 0, false}));

TEST(CopyField, CoverCountsEachInkedPixelOnce)
{
    QVCCopyField field(0, 0, 10, 10, 0.0);
    const QVCStampGrid tile(Pnt2d(0, 0), 10, 10);
    ASSERT_TRUE(Place(field, tile, Dot(3, 3), Matrix4d()));
    ASSERT_TRUE(Place(field, tile, Dot(3, 3), Matrix4d()));
    ASSERT_TRUE(Place(field, tile, Dot(4, 3), Matrix4d()));
    EXPECT_DOUBLE_EQ(field.Cover(), 0.02);
}

// Copies of one tile keep the object's own arrangement, touching or not; only ink of another
// tile counts as a touch then, and its touches are refused as often as the chance says.
TEST(CopyField, OnlyAnotherTilesInkCountsAgainstACopy)
{
    QVCCopyField field(0, 0, 20, 10, 0.0);
    const QVCStampGrid mine(Pnt2d(0, 0), 10, 10), other(Pnt2d(10, 0), 10, 10);
    ASSERT_TRUE(Place(field, mine, Dot(5, 5), Matrix4d()));
    EXPECT_TRUE(Touches(field, Dot(6, 5), Matrix4d()));
    EXPECT_FALSE(Touches(field, Dot(6, 5), Matrix4d(), &mine));
    EXPECT_TRUE(Touches(field, Dot(6, 5), Matrix4d(), &other));
    EXPECT_TRUE(Place(field, mine, Dot(6, 5), Matrix4d(), 0.0)) << "its own tile's ink";
    EXPECT_FALSE(Place(field, other, Dot(7, 5), Matrix4d(), 0.0)) << "another tile's ink";
    EXPECT_TRUE(Place(field, other, Dot(9, 5), Matrix4d(), 0.0)) << "apart from it";

    // Emptied, the field knows no ink and no tile.
    field.Reset();
    EXPECT_FALSE(Touches(field, Dot(6, 5), Matrix4d()));
    EXPECT_DOUBLE_EQ(field.Cover(), 0.0);
}
