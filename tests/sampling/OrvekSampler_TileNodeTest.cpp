/*
 * Checks the tile tree behind the sampler: how a tile derives its direction, code and vertices,
 * how refine splits it into children, and how the tree is walked and collapsed. Two geometric
 * helpers judge whether children stay within their parent and fill it, and a recursive leaf
 * collector gives the reference order for the iterator. Tiles start as leaves, so a test calls
 * refine before it asks for children. Most expected values are worked out here from the direction
 * table and the golden-ratio constants.
 */
#include "sampling/OrvekSampler_TileLeafIterator.h"
#include "sampling/OrvekSampler_TileNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace OrvekSampler;
using TileNode = Quasisampler::TileNode;

namespace {

// Half the cross product of P1P2 and P1P3: positive when P1, P2, P3 turn counterclockwise with y
// up, negative when they turn the other way.
double Signed_Area(const TileNode& t)
{
    const Point2D a = t.getP1(), b = t.getP2(), c = t.getP3();
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Inside or on the triangle, up to the rounding of the stored directions.
bool Covers(const TileNode& t, Point2D p)
{
    const Point2D v[3] = {t.getP1(), t.getP2(), t.getP3()};
    // Grows with the tile, since side is a length: a tile of scale 200 allows 0.002.
    const double tolerance = 1e-5 * t.getScale();
    bool negative = false, positive = false;
    for (int k = 0; k < 3; ++k) {
        const Point2D a = v[k], b = v[(k + 1) % 3];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // Dividing by the edge's length turns the cross product into a signed distance from the
        // edge's line.
        const double side = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / len;
        negative |= side < -tolerance;
        positive |= side > tolerance;
    }
    // A point is outside only if it is clearly left of one edge and clearly right of another, so
    // the answer does not depend on the winding.
    return !(negative && positive);
}

// Leaves in depth-first order, children in slot order.
void Collect_Leaves(TileNode* t, std::vector<TileNode*>& out)
{
    if (t->isTerminal()) {
        out.push_back(t);
        return;
    }
    for (unsigned int k = 0; k < t->getNumChildren(); ++k)
        Collect_Leaves(t->getChild(k), out);
}

} // namespace

TEST(OrvekVvect, UnitDirectionsEvery18Degrees)
{
    // The table starts at +y and turns counterclockwise: index 5 is 90 degrees, which gives (-1,
    // 0).
    for (int i = 0; i < kDirections; ++i) {
        const double a = i * M_PI / 10.0;
        EXPECT_NEAR(vvect[i].x, -std::sin(a), 5e-7) << i;
        EXPECT_NEAR(vvect[i].y, std::cos(a), 5e-7) << i;
    }
    EXPECT_EQ(vvect[0], Point2D(0, 1));
    EXPECT_EQ(vvect[5], Point2D(-1, 0));
    EXPECT_EQ(vvect[10], Point2D(0, -1));
    EXPECT_EQ(vvect[15], Point2D(1, 0));
}

TEST(OrvekTileNode, ConstructorReducesDirectionAndBuildsTheCode)
{
    // Without a parent the level is 0 and the code is kept as given; direction 47 is reduced
    // modulo 20 to 7.
    TileNode root(nullptr, 4, Point2D(1, 2), 47, 0b10, 0, 3.0);
    EXPECT_EQ(root.getDirection(), 7);
    EXPECT_EQ(root.getLevel(), 0u);
    EXPECT_EQ(root.getFCode(), 0b10u);
    EXPECT_TRUE(root.isTerminal());
    EXPECT_EQ(root.getP1(), Point2D(1, 2));

    // The parent's code moves up two bits before the new ones join: 0b10 and 0b01 make 0b1001.
    TileNode child(&root, 0, Point2D(0, 0), 25, 0b01, 3, 1.0);
    EXPECT_EQ(child.getDirection(), 5);
    EXPECT_EQ(child.getLevel(), 1u);
    EXPECT_EQ(child.getFCode(), 0b1001u);
    EXPECT_EQ(child.getSlot(), 3);
    EXPECT_TRUE(child.isSamplingType());
}

TEST(OrvekTileNode, VerticesFollowTheType)
{
    // Each row gives the lengths of P1P2 and P1P3 in units of the scale, and their turns from the
    // tile's direction in steps of 18 degrees.
    const struct { int type; double second; int secondStep; double third; int thirdStep; } cases[] = {
        {0, 1.0, 0, 1.0, 5}, {1, 1.0, 0, 1.0, 5}, {2, 1.0, 0, PHI, 4},
        {3, 1.0, 0, PHI, 4}, {4, PHI2, 0, PHI, 2}, {5, PHI2, 0, PHI, 2},
    };
    // For type 5 the third vertex uses direction 13 + 2 = 15, which is +x, so it lies at (-1 + 2.5
    // * PHI, 4).
    const int d = 13;
    const double s = 2.5;
    for (const auto& c : cases) {
        TileNode t(nullptr, c.type, Point2D(-1, 4), d, 0, 0, s);
        const Point2D& u = vvect[(d + c.secondStep) % 20];
        const Point2D& w = vvect[(d + c.thirdStep) % 20];
        EXPECT_NEAR(t.getP2().x, -1 + c.second * s * u.x, 1e-12) << c.type;
        EXPECT_NEAR(t.getP2().y, 4 + c.second * s * u.y, 1e-12) << c.type;
        EXPECT_NEAR(t.getP3().x, -1 + c.third * s * w.x, 1e-12) << c.type;
        EXPECT_NEAR(t.getP3().y, 4 + c.third * s * w.y, 1e-12) << c.type;
    }
}

TEST(OrvekTileNode, ChildrenPartitionTheirParent)
{
    // The area types (2 ... 5) split into area children that fill them exactly; a sampling
    // child sits on a point of the parent.
    for (int type = 2; type <= 5; ++type) {
        // Direction 19 makes the third vertex wrap past the end of the table: 19 + 4 becomes 3 for
        // types 2 and 3.
        for (int d : {0, 7, 14, 19}) {
            TileNode t(nullptr, type, Point2D(0.3, -0.2), d, 0, 0, 1.0);
            t.refine();
            ASSERT_FALSE(t.isTerminal());
            // Indexed by type; the loop starts at 2, so the first two entries are not read.
            const unsigned int expectedChildren[] = {0, 0, 3, 2, 4, 4};
            ASSERT_EQ(t.getNumChildren(), expectedChildren[type]);
            double area = 0.0;
            for (unsigned int k = 0; k < t.getNumChildren(); ++k) {
                const TileNode& c = *t.getChild(k);
                EXPECT_EQ(c.getSlot(), static_cast<int>(k));
                EXPECT_EQ(c.getLevel(), 1u);
                EXPECT_DOUBLE_EQ(c.getScale(), 1.0 / PHI);
                EXPECT_TRUE(Covers(t, c.getP1())) << type << " " << k;
                if (c.isSamplingType())
                    continue;
                // A child wound the other way would subtract from the sum below, so the
                // orientation is checked first.
                EXPECT_GT(Signed_Area(c), 0.0);
                EXPECT_TRUE(Covers(t, c.getP2()) && Covers(t, c.getP3())) << type << " " << k;
                area += Signed_Area(c);
            }
            EXPECT_NEAR(area, Signed_Area(t), 1e-5) << "type " << type << " dir " << d;
        }
    }
}

TEST(OrvekTileNode, SamplingTilesAlternateOnTheirPoint)
{
    // Type 0 yields type 1 in the same direction, which yields type 0 turned by 10 steps, half a
    // turn. Both append two zero bits, so the code only shifts.
    TileNode zero(nullptr, 0, Point2D(2, 3), 4, 0b01, 0, 1.0);
    zero.refine();
    ASSERT_EQ(zero.getNumChildren(), 1u);
    const TileNode& one = *zero.getChild(0);
    EXPECT_EQ(one.getType(), 1);
    EXPECT_EQ(one.getDirection(), 4);
    EXPECT_EQ(one.getP1(), zero.getP1());
    EXPECT_EQ(one.getFCode(), 0b0100u);
    zero.getChild(0)->refine();
    const TileNode& back = *one.getChild(0);
    EXPECT_EQ(back.getType(), 0);
    EXPECT_EQ(back.getDirection(), 14);
    EXPECT_EQ(back.getFCode(), 0b010000u);
}

TEST(OrvekTileNode, ChildCodesAppendTheirNewBits)
{
    TileNode root(100, 100); // type 5, code 0
    root.refine();
    const unsigned int codes[] = {2, 0, 1, 2};
    const int types[] = {5, 4, 3, 0};
    for (unsigned int k = 0; k < 4; ++k) {
        EXPECT_EQ(root.getChild(k)->getFCode(), codes[k]) << k;
        EXPECT_EQ(root.getChild(k)->getType(), types[k]) << k;
    }
    root.getChild(0)->refine();
    // Child 0 has code 2 and is of type 5 again, so its own first child appends 2 once more:
    // 0b1010.
    EXPECT_EQ(root.getChild(0)->getChild(0)->getFCode(), (2u << 2) ^ 2u);
}

TEST(OrvekTileNode, RootCoversTheRegion)
{
    const struct { double w, h; } cases[] = {{100, 100}, {726, 555}, {10, 400}, {1, 0.5}};
    for (const auto& c : cases) {
        const TileNode root(c.w, c.h);
        EXPECT_EQ(root.getType(), 5);
        EXPECT_EQ(root.getDirection(), 15);
        // Twice the longer side, whichever it is: 1452 for 726 x 555 and 800 for 10 x 400.
        EXPECT_DOUBLE_EQ(root.getScale(), 2 * std::max(c.w, c.h));
        for (Point2D corner : {Point2D(0, 0), Point2D(c.w, 0), Point2D(0, c.h), Point2D(c.w, c.h)})
            EXPECT_TRUE(Covers(root, corner)) << c.w << "x" << c.h;
    }
}

TEST(OrvekTileNode, WalkVisitsLeavesDepthFirst)
{
    TileNode root(50, 50);
    // An uneven tree: refine some leaves a few times.
    for (int pass = 0; pass < 4; ++pass) {
        // The leaves are gathered before any is refined, so new children wait for the next pass.
        // The leaf count goes from 1 to 4 to 8 over the first two passes.
        std::vector<TileNode*> leaves;
        Collect_Leaves(&root, leaves);
        for (size_t k = 0; k < leaves.size(); k += 2)
            leaves[k]->refine();
    }
    std::vector<TileNode*> expected;
    Collect_Leaves(&root, expected);

    std::vector<TileNode*> walked;
    Quasisampler::TileLeafIterator it;
    it.begin(&root);
    // begin already stands on the first leaf, so it is read before next is called; a plain while
    // loop would skip it.
    do
        walked.push_back(&*it);
    while (it.next());
    EXPECT_FALSE(it.valid());
    EXPECT_EQ(walked, expected);

    // nextNode visits every tile once: the leaves plus the refined ones.
    size_t nodes = 0;
    for (TileNode* n = &root; n; n = n->nextNode())
        ++nodes;
    size_t refined = 0;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const TileNode&)> count = [&](const TileNode& t) {
        refined += !t.isTerminal();
        for (unsigned int k = 0; k < t.getNumChildren(); ++k)
            count(*t.getChild(k));
    };
    count(root);
    EXPECT_EQ(nodes, expected.size() + refined);
}

TEST(OrvekTileNode, LeafRefinedUnderTheIteratorIsEnteredNext)
{
    TileNode root(50, 50);
    root.refine();
    Quasisampler::TileLeafIterator it;
    it.begin(&root);
    TileNode* first = &*it;
    ASSERT_EQ(first, root.getChild(0));
    // The iterator stands on this leaf while it gains children; next must look at the tree as it
    // is now and descend, not go on to the sibling.
    first->refine();
    ASSERT_TRUE(it.next());
    EXPECT_EQ(&*it, first->getChild(0));
}

TEST(OrvekTileNode, CollapseMakesTheTileALeafAgain)
{
    TileNode root(50, 50);
    root.refine();
    // Gives the tree a second level, so collapse has to drop grandchildren too.
    root.getChild(1)->refine();
    root.collapse();
    EXPECT_TRUE(root.isTerminal());
    EXPECT_EQ(root.getNumChildren(), 0u);
    EXPECT_EQ(root.nextNode(), nullptr);
    root.refine(); // refinable again
    EXPECT_EQ(root.getNumChildren(), 4u);
}

TEST(OrvekTileNode, DisplacedPointUsesScaleAndFrame)
{
    TileNode t(nullptr, 0, Point2D(10, 20), 3, 0b000001, 0, 4.0);
    const Point2D p = t.getDisplacedSamplingPoint(1);
    // The same index, code and direction as the tile's own; the tile then scales the vector by 4
    // and adds its point.
    const Point2D v = Quasisampler::calcDisplacementVector(1, 0b000001, 3);
    EXPECT_DOUBLE_EQ(p.x, 10 + 4.0 * v.x);
    EXPECT_DOUBLE_EQ(p.y, 20 + 4.0 * v.y);
    // With this table the displacement is zero, leaving the tile's own point.
    EXPECT_EQ(t.getDisplacedSamplingPoint(1, zeroLut), Point2D(10, 20));
}
