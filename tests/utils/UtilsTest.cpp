#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVClosestPoint.h"
#include "utils/QVCColorTable.h"
#include "utils/QVCHeldReports.h"
#include "utils/QVCLight.h"
#include "utils/QVCSingleton.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

using namespace QVUtils;

TEST(ColorRamp, KnownPositions)
{
    struct Case { double t; RGBA<std::uint8_t> rgba; };
    const Case cases[] = {
        {0.0, {20, 66, 250, 255}},
        {1.0, {255, 69, 0, 255}},
        {1.0 / 3.0, {0, 255, 0, 255}},
        {0.5, {127, 255, 0, 255}},
        {2.0 / 3.0, {255, 255, 0, 255}},
    };
    const auto* ramp = QVCColorTable_RGB::InstancePtr();
    for (const Case& c : cases)
        EXPECT_EQ(ramp->get_Interpolate(c.t), c.rgba) << "t = " << c.t;
}

TEST(ColorRamp, SingletonIsShared)
{
    EXPECT_EQ(QVCColorTable_RGB::InstancePtr(), QVCColorTable_RGB::InstancePtr());
    EXPECT_EQ(QVCColorTable_RGB::InstancePtr()->Colors().size(), 4u);
}

TEST(Light, IdentityModelviewLooksDownNegativeZ)
{
    QVCLight light;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    light.Update(identity);
    EXPECT_EQ(light.Light_Pos(), Vec3d(0, 0, 0));
    EXPECT_EQ(light.Light_Vec(), Vec3d(0, 0, -1));
    EXPECT_EQ(light.Light_Up(), Vec3d(0, 1, 0));
}

TEST(Light, EyePositionOfRotatedTranslatedCamera)
{
    // Camera rotated 90 degrees about y and pulled back by 5: the eye is at +5 along x.
    Matrix4d view = Matrix4d::Translation(Vec3d(0, 0, -5)) *
                    Quaterniond(Vec3d(0, 1, 0), -M_PI / 2).To_Matrix();
    QVCLight light;
    light.Update(view.Data());
    EXPECT_NEAR(light.Light_Pos().x, 5.0, 1e-12);
    EXPECT_NEAR(light.Light_Pos().y, 0.0, 1e-12);
    EXPECT_NEAR(light.Light_Pos().z, 0.0, 1e-12);
    EXPECT_NEAR(light.Light_Vec().x, -1.0, 1e-12);
}

TEST(Random, RangeAndExactRepeatAfterReseed)
{
    QV_SRand(1024);
    std::vector<int> first;
    std::vector<bool> seen(QV_RAND_MAX + 1, false);
    for (int i = 0; i < 2000000; ++i) {
        int r = QV_Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, QV_RAND_MAX);
        if (i < 100)
            first.push_back(r);
        seen[r] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), QV_RAND_MAX + 1); // whole range
    QV_SRand(1024);
    for (int expected : first)
        EXPECT_EQ(QV_Rand(), expected);
}

TEST(Random, FixRandReseedUsesTheReseedValue)
{
    const unsigned saved = Reseed_Value();
    set_Reseed_Value(77);
    QV_SRand(77);
    const int a = QV_Rand();
    QV_Rand();
    Fix_Rand_Reseed();
    EXPECT_EQ(QV_Rand(), a);

    g_Fix_Rand = false;
    Fix_Rand_Reseed(); // no reseed: the sequence goes on
    QV_SRand(77);
    QV_Rand();
    const int b = QV_Rand();
    g_Fix_Rand = true;
    set_Reseed_Value(saved);
    EXPECT_NE(a, b);
}

namespace {
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    virtual ~Counted() { --alive; }
};
} // namespace

TEST(ClearPtrVector, DeletesNonNullAndEmpties)
{
    std::vector<Counted*> list{new Counted, nullptr, new Counted};
    Clear_Ptr_Vector(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Counted::alive, 0);
}

TEST(MathTypes, NormalizeAndRotationKeepTinyInputs)
{
    Vec3d tiny(1e-7, 0, 0);
    EXPECT_EQ(tiny.Normalized(), tiny);
    Quaterniond q(Vec3d(0, 0, 1e-7), 1.0);
    EXPECT_EQ(q.Rotate(Vec3d(1, 2, 3)), Vec3d(1, 2, 3));
    Vec3d r = Quaterniond(Vec3d(0, 0, 2), M_PI / 2).Rotate(Vec3d(1, 0, 0));
    EXPECT_NEAR(r.x, 0.0, 1e-12);
    EXPECT_NEAR(r.y, 1.0, 1e-12);
    EXPECT_EQ(Vec3d(1, 0, 0).Cross(Vec3d(0, 1, 0)), Vec3d(0, 0, 1));
}

// Each region of the plane around a triangle has its own nearest point: the projection inside,
// a side's foot beside it, a corner beyond it; a triangle without area, its longest side.
TEST(ClosestPoint, EveryRegionOfTheTriangle)
{
    const Vec3d a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case {
        Vec3d p, expected;
    } cases[] = {
        {{0.2, 0.3, 5.0}, {0.2, 0.3, 0.0}},   // above the inside
        {{0.5, -1.0, 3.0}, {0.5, 0.0, 0.0}},  // beside side ab
        {{1.0, 1.0, -2.0}, {0.5, 0.5, 0.0}},  // beside side bc
        {{-2.0, 0.4, 0.0}, {0.0, 0.4, 0.0}},  // beside side ca
        {{3.0, -1.0, 0.0}, {1.0, 0.0, 0.0}},  // beyond corner b
        {{-1.0, -1.0, 1.0}, {0.0, 0.0, 0.0}}, // beyond corner a
        {{-0.5, 3.0, 0.0}, {0.0, 1.0, 0.0}},  // beyond corner c
        {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},   // on a corner
    };
    for (const Case& k : cases) {
        const Vec3d x = Closest_On_Triangle(k.p, a, b, c);
        EXPECT_NEAR((x - k.expected).Length(), 0.0, 1e-12)
            << "p " << k.p.x << " " << k.p.y << " " << k.p.z << " gave " << x.x << " " << x.y
            << " " << x.z;
    }
    const Vec3d line = Closest_On_Triangle({1.5, 1.0, 0.0}, a, b, {2.0, 0.0, 0.0});
    EXPECT_NEAR((line - Vec3d(1.5, 0.0, 0.0)).Length(), 0.0, 1e-12);
}

namespace {

// The standard error stream into `printed` while it lives.
struct Cerr_Capture {
    explicit Cerr_Capture(std::ostringstream& printed) : saved(std::cerr.rdbuf(printed.rdbuf())) {}
    ~Cerr_Capture() { std::cerr.rdbuf(saved); }
    std::streambuf* const saved;
};

} // namespace

// A hold keeps its own thread's reports only: a line another thread reports meanwhile is
// printed (or held by that thread's own hold and handed over), never dropped with this one's.
TEST(HeldReports, EachThreadHoldsItsOwnLines)
{
    std::ostringstream printed;
    std::vector<std::string> handed;
    {
        Cerr_Capture capture(printed);
        QVUtils::QVCHeldReports held;
        Throw_Debug_Msg("Main", "Stage", "held");
        std::thread([] { Throw_Debug_Msg("Other", "Write", "printed"); }).join();
        std::thread([&handed] {
            QVUtils::QVCHeldReports own;
            Throw_Debug_Msg("Other", "Write", "handed over");
            handed = own.Hand_Over();
        }).join();
        held.Drop();
    }
    {
        Cerr_Capture capture(printed);
        Throw_Debug_Msg("Main", "Stage", "after");
    }
    EXPECT_EQ(printed.str(), "Other::Write: printed\nMain::Stage: after\n");
    EXPECT_EQ(handed, std::vector<std::string>{"Other::Write: handed over"});
}

// A hold made inside another takes the thread's lines until it ends; what it releases goes to
// the hold around it, which still decides whether they are printed.
TEST(HeldReports, NestedHoldsTakeTheirOwnLinesAndReleaseIntoTheOuterOne)
{
    std::ostringstream printed;
    std::vector<std::string> inner_lines;
    {
        Cerr_Capture capture(printed);
        QVUtils::QVCHeldReports outer;
        Throw_Debug_Msg("Video", "Load", "outer");
        {
            QVUtils::QVCHeldReports inner;
            Throw_Debug_Msg("Key", "Read", "handed over");
            inner_lines = inner.Hand_Over();
        }
        {
            QVUtils::QVCHeldReports inner;
            Throw_Debug_Msg("Key", "Read", "released");
        }
        Throw_Debug_Msg("Video", "Load", "after");
        EXPECT_EQ(printed.str(), "");
        outer.Release();
    }
    EXPECT_EQ(inner_lines, std::vector<std::string>{"Key::Read: handed over"});
    EXPECT_EQ(printed.str(), "Video::Load: outer\nKey::Read: released\nVideo::Load: after\n");
}
