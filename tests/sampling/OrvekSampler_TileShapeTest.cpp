#include "sampling/OrvekSampler_TileNode.h"
#include "sampling/OrvekSampler_TileShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace OrvekSampler;
using TileNode = Quasisampler::TileNode;

namespace {

struct Box {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    void Add(Point2D p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bool Empty() const { return minX > maxX; }
    void Add(const Box& b)
    {
        if (b.Empty())
            return;
        Add(Point2D(b.minX, b.minY));
        Add(Point2D(b.maxX, b.maxY));
    }
};

// The points a tile's importance is asked at: its corners for an area tile, its point for a
// sampling tile.
Box Own_Box(const TileShape& t)
{
    Box b;
    b.Add(t.p1);
    if (!t.isSamplingType()) {
        b.Add(t.getP2());
        b.Add(t.getP3());
    }
    return b;
}

// Box of the points of all descendants of `tile`; records the largest distance, in units of a
// tile's scale, by which they leave the tile's own box.
Box Descendant_Box(const TileShape& tile, unsigned int depth, double& worstDrift)
{
    Box all;
    if (depth == 0)
        return all;
    TileShape children[kMaxChildren];
    const unsigned int n = Make_Children(tile, children);
    for (unsigned int k = 0; k < n; ++k) {
        all.Add(Own_Box(children[k]));
        all.Add(Descendant_Box(children[k], depth - 1, worstDrift));
    }
    if (all.Empty())
        return all;
    const Box own = Own_Box(tile);
    const double out = std::max({own.minX - all.minX, all.maxX - own.maxX, own.minY - all.minY,
                                 all.maxY - own.maxY, 0.0});
    worstDrift = std::max(worstDrift, out / tile.scale);
    return all;
}

} // namespace

TEST(OrvekTileShape, ChildrenMatchTheTreesChildren)
{
    for (int type = 0; type <= 5; ++type) {
        TileNode t(nullptr, type, Point2D(0.3, -0.2), 17, 0b10, 0, 2.0);
        t.refine();
        TileShape made[kMaxChildren];
        ASSERT_EQ(Make_Children(t.shape(), made), t.getNumChildren()) << type;
        for (unsigned int k = 0; k < t.getNumChildren(); ++k) {
            const TileNode& c = *t.getChild(k);
            EXPECT_EQ(made[k].p1, c.getP1());
            EXPECT_EQ(made[k].scale, c.getScale());
            EXPECT_EQ(made[k].fcode, c.getFCode());
            EXPECT_EQ(made[k].level, c.getLevel());
            EXPECT_EQ(made[k].type, c.getType());
            EXPECT_EQ(made[k].dir, c.getDirection());
        }
    }
}

// Leaving out tiles outside the region relies on descendants staying within their ancestor's
// box up to kDescendantDrift; the drift measured over nine levels is far below it.
TEST(OrvekTileShape, DescendantsStayInTheirAncestorsBox)
{
    for (int type = 2; type <= 5; ++type) {
        for (int d : {0, 3, 11, 19}) {
            TileShape t;
            t.p1 = Point2D(12.5, -7.0);
            t.scale = 100.0;
            t.type = static_cast<std::int8_t>(type);
            t.dir = static_cast<std::int8_t>(d);
            double worst = 0.0;
            Descendant_Box(t, 9, worst);
            EXPECT_LT(worst, 2e-5) << "type " << type << " dir " << d;
        }
    }
    EXPECT_GT(kDescendantDrift, 10 * 2e-5);
}

TEST(OrvekTileShape, LiesOutsideOnlyWhenClearOfTheRegion)
{
    // A type-5 tile of scale 1 pointing along +x spans about 2.6 x 0.95 from its point.
    const struct { int type; Point2D p1; bool outside; } cases[] = {
        {5, {3, 3}, false},     {5, {-2, 3}, false},  {5, {-3, 3}, true},   {5, {11, 3}, true},
        {5, {3, 10.5}, true},   {5, {3, -0.5}, false}, {5, {3, -1.5}, true}, {0, {-0.001, 5}, true},
        {0, {0, 0}, false},     {1, {9.999, 9.999}, false}, {1, {10, 5}, true},
    };
    for (const auto& c : cases) {
        TileShape t;
        t.p1 = c.p1;
        t.type = static_cast<std::int8_t>(c.type);
        t.dir = 15;
        EXPECT_EQ(Lies_Outside(t, 10, 10), c.outside) << c.type << " at " << c.p1.x << ", " << c.p1.y;
    }
}
