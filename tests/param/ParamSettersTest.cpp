// Setters with side effects and the computed values of the parameter objects.
#include "param/QVCAppParam.h"
#include "param/QVCDecalParam.h"
#include "param/QVCRandSParam.h"
#include "param/QVCRange.h"
#include "param/QVCWndGCntrProp.h"
#include "utils/QVRandom.h"

#include <gtest/gtest.h>

#include <set>

using namespace ZarvicImage;

// Exercises the parameter objects directly through their setters and getters. Some setters clamp
// their input or recompute a derived ratio, and others write to shared state or ignore what they
// are given. Jitter draws from the one generator that QV_SRand seeds, so tests that compare
// sequences reseed it first.
TEST(RandSParam, DensityIsClampedAndDrivesCurRatio)
{
    // The stored density is held to 0 to 100, and the ratio is stored / 100 * vertex_ratio: 150
    // with 0.1 is stored as 100 and gives 0.1.
    struct Case {
        int density;
        double vertex_ratio;
        int stored;
        double cur_ratio;
    };
    const Case cases[] = {
        {60, 0.1, 60, 0.06}, {150, 0.1, 100, 0.1}, {-5, 0.1, 0, 0.0},
        {0, 0.1, 0, 0.0},    {100, 0.5, 100, 0.5}, {40, 0.25, 40, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.density);
        QVCRandSParam p;
        p.set_Vertex_Ratio(c.vertex_ratio);
        p.set_Density(c.density);
        EXPECT_EQ(p.Density(), c.stored);
        EXPECT_DOUBLE_EQ(p.Cur_Ratio(), c.cur_ratio);
    }
}

// Sets the two values in the reverse order, so set_Vertex_Ratio must recompute as well: 50 / 100 *
// 0.2 = 0.1.
TEST(RandSParam, VertexRatioUsesTheCurrentDensity)
{
    QVCRandSParam p;
    p.set_Density(50);
    p.set_Vertex_Ratio(0.2);
    EXPECT_DOUBLE_EQ(p.Cur_Ratio(), 0.1);
}

TEST(Range, DisplayTextJoinsBothEnds)
{
    struct Case {
        double minimum, maximum;
        const char* text;
    };
    const Case cases[] = {
        {0.33, 0.76, "0.33,0.76"}, {0.0, 0.4, "0,0.4"}, {0.0, 1.0, "0,1"},
        {-2.5, 1e-5, "-2.5,1e-05"}, {0.1 + 0.2, 100.0, "0.3,100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVCRange(c.minimum, c.maximum).Display_Text(), c.text);
}

TEST(Range, ParsesTwoNumbersOrChangesNothing)
{
    QVCRange r(0.0, 1.0);
    EXPECT_TRUE(r.Parse("0.2, 0.8"));
    EXPECT_DOUBLE_EQ(r.Minimum(), 0.2);
    EXPECT_DOUBLE_EQ(r.Maximum(), 0.8);
    // r is not reset between the bad texts, so a partial write such as taking 0.5 as the minimum
    // would show at once.
    for (const char* bad : {"0.5", "a,b", "1,2,3", ",", ""}) {
        EXPECT_FALSE(r.Parse(bad)) << bad;
        EXPECT_DOUBLE_EQ(r.Minimum(), 0.2);
        EXPECT_DOUBLE_EQ(r.Maximum(), 0.8);
    }
}

TEST(DecalParam, JitterScaleStaysWithinTheRangeAndTakesBothSigns)
{
    QVUtils::QV_SRand(7);
    QVCDecalParam p;
    bool shrank = false, grew = false;
    for (int i = 0; i < 5000; ++i) {
        const double s = p.Jitter_Scale();
        ASSERT_GE(s, 0.6);
        ASSERT_LE(s, 1.4);
        shrank |= s < 0.9;
        grew |= s > 1.1;
    }
    EXPECT_TRUE(shrank);
    EXPECT_TRUE(grew);
}

// The first draw picks the size and the second the sign: r1 = 0 gives j = 0.1, and an odd r2 turns
// that into a scale of 1.1.
TEST(DecalParam, JitterScaleFollowsTheTwoDraws)
{
    QVCDecalParam p;
    p.Jitter_Range().set_Minimum(0.1);
    p.Jitter_Range().set_Maximum(0.3);
    QVUtils::QV_SRand(1234);
    const int r1 = QVUtils::QV_Rand();
    const int r2 = QVUtils::QV_Rand();
    double j = 0.1 + (r1 / 32767.0) * 0.2;
    if (r2 % 2 == 1)
        j = -j;
    QVUtils::QV_SRand(1234);
    EXPECT_DOUBLE_EQ(p.Jitter_Scale(), 1.0 - j);
}

TEST(DecalParam, NoJitterIsExactlyOneAndDrawsNothing)
{
    QVCDecalParam p;
    p.set_Use_Jitter(false);
    QVUtils::QV_SRand(99);
    const int expected_next = QVUtils::QV_Rand();
    QVUtils::QV_SRand(99);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p.Jitter_Scale(), 1.0);
    // A call that used up a number would shift this one, and with it every later random result.
    EXPECT_EQ(QVUtils::QV_Rand(), expected_next);
}

TEST(DecalParam, ImportanceScaleMapsOntoTheRange)
{
    QVCDecalParam p;
    EXPECT_DOUBLE_EQ(p.Imptn_Scale(0.25), 0.25);
    p.Imptn_Range().set_Minimum(0.5);
    p.Imptn_Range().set_Maximum(0.1); // reversed ends: the span is still 0.4
    EXPECT_DOUBLE_EQ(p.Imptn_Scale(0.0), 0.5);
    EXPECT_DOUBLE_EQ(p.Imptn_Scale(1.0), 0.9);
}

TEST(WndGCntrProp, PerturbIsAlwaysTrue)
{
    QVCWndGCntrProp p;
    p.set_Perturb(false);
    EXPECT_TRUE(p.Perturb());
    // The base reference checks that a call through the interface ignores false too.
    QVCGCntrPropIT& as_interface = p;
    as_interface.set_Perturb(false);
    EXPECT_TRUE(as_interface.Perturb());
}

TEST(AppParam, FixRandIsTheProcessWideSwitch)
{
    // The switch outlives the test, so its value is put back at the end for the tests that follow.
    const bool saved = QVUtils::g_Fix_Rand;
    QVCAppParam first;
    first.set_Fix_Rand(false);
    EXPECT_FALSE(QVUtils::g_Fix_Rand);
    QVCAppParam second; // a new item keeps the user's choice
    EXPECT_FALSE(second.Fix_Rand());
    QVUtils::g_Fix_Rand = true;
    EXPECT_TRUE(first.Fix_Rand());
    QVUtils::g_Fix_Rand = saved;
}
