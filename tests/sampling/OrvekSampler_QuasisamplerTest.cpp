#include "sampling/OrvekSampler_Quasisampler.h"
#include "sampling/OrvekSampler_TileLeafIterator.h"
#include "sampling/OrvekSampler_TileNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

using namespace OrvekSampler;

namespace {

// Importance given by a function; remembers whether it was ever asked outside the region.
class FunctionSampler : public Quasisampler {
public:
    FunctionSampler(double w, double h, std::function<unsigned int(Point2D)> f)
        : Quasisampler(w, h), m_F(std::move(f)) {}
    unsigned int getImportanceAt(Point2D p) override
    {
        if (!(p.x >= 0 && p.x < width && p.y >= 0 && p.y < height))
            m_AskedOutside = true;
        return m_F(p);
    }
    bool m_AskedOutside = false;

private:
    std::function<unsigned int(Point2D)> m_F;
};

FunctionSampler Constant(double w, double h, unsigned int importance)
{
    return FunctionSampler(w, h, [importance](Point2D) { return importance; });
}

bool Inside(const Point2D& p, double w, double h)
{
    return p.x >= 0.0 && p.x < w && p.y >= 0.0 && p.y < h;
}

} // namespace

TEST(OrvekQuasisampler, RequiredSubdivisionLevel)
{
    const struct { unsigned int importance, level; } cases[] = {
        {0, 0}, {1, 1}, {100, 5}, {255, 6}, {25500, 11}, {100000, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quasisampler::getReqSubdivisionLevel(c.importance), c.level) << c.importance;
}

TEST(OrvekQuasisampler, FCodeValueWeighsLatestBitsMost)
{
    EXPECT_EQ(Quasisampler::calcFCodeValue(0b010101, 6), 20u); // 13 + 5 + 2
    EXPECT_EQ(Quasisampler::calcFCodeValue(0b100000, 6), 1u);
    EXPECT_EQ(Quasisampler::calcFCodeValue(0b000001, 6), 13u);
    EXPECT_EQ(Quasisampler::calcFCodeValue(0b000001, 2), 2u);
    // Bits above the counted ones do not contribute.
    EXPECT_EQ(Quasisampler::calcFCodeValue(0b1000000, 6), 0u);
    // Shifting a code by two bits while counting two more bits keeps its value.
    EXPECT_EQ(Quasisampler::calcFCodeValue(0b0101 << 2, 6), Quasisampler::calcFCodeValue(0b0101, 4));
    EXPECT_EQ(Quasisampler::calcStructuralIndex(0b11010101), 20u);
}

TEST(OrvekQuasisampler, FCodeValueMatchesItsDefinitionForAnyLength)
{
    // Sum over k = 2 ... n + 1 of fibonacci(k) for each set bit n - k + 1 (bits past 31 absent).
    const auto reference = [](unsigned int bits, unsigned int n) {
        unsigned int v = 0;
        for (unsigned int k = 2; k <= n + 1; ++k)
            if (n - k + 1 < 32 && ((bits >> (n - k + 1)) & 1u))
                v += Quasisampler::fibonacci(k);
        return v;
    };
    unsigned int bits = 12345;
    for (unsigned int trial = 0; trial < 4000; ++trial) {
        bits = bits * 1664525u + 1013904223u;
        const unsigned int n = trial % 40;
        ASSERT_EQ(Quasisampler::calcFCodeValue(bits, n), reference(bits, n)) << bits << " " << n;
    }
}

TEST(OrvekQuasisampler, Fibonacci)
{
    EXPECT_EQ(Quasisampler::fibonacci(0), 1u);
    EXPECT_EQ(Quasisampler::fibonacci(1), 1u);
    EXPECT_EQ(Quasisampler::fibonacci(2), 1u);
    EXPECT_EQ(Quasisampler::fibonacci(7), 13u);
    EXPECT_EQ(Quasisampler::fibonacci(32), 2178309u);
    EXPECT_EQ(Quasisampler::fibonacci(33), 3524578u);
    EXPECT_EQ(Quasisampler::fibonacci(35), 9227465u);
}

TEST(OrvekQuasisampler, ImportanceIndexFollowsTheFractionalOctave)
{
    const struct { unsigned int importance, index; } cases[] = {
        {0, 0}, {1, 4}, {2, 16}, {100, 13}, {255, 12}, {1000, 0}, {25500, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quasisampler::calcImportanceIndex(c.importance), c.index) << c.importance;

    // Over one octave (importances 6765 ... 17710) the index climbs through 0 ... 20 once.
    unsigned int previous = 0;
    std::vector<bool> seen(kImportanceIndices, false);
    for (unsigned int i = 6765; i < 17711; ++i) {
        const unsigned int index = Quasisampler::calcImportanceIndex(i);
        ASSERT_GE(index, previous) << i;
        previous = index;
        seen[index] = true;
    }
    for (int k = 0; k < kImportanceIndices; ++k)
        EXPECT_TRUE(seen[k]) << k;
}

TEST(OrvekQuasisampler, DisplacementUsesTheTileFrame)
{
    // Importance 1 has index 4; code 0b000001 has structural index 13.
    ASSERT_EQ(Quasisampler::calcImportanceIndex(1), 4u);
    const double a = lut[4][13][0], b = lut[4][13][1];
    for (int d : {0, 3, 17, 23}) {
        const Point2D v = Quasisampler::calcDisplacementVector(1, 0b000001, d);
        const Point2D& u = vvect[d % 20];
        const Point2D& w = vvect[(d + 5) % 20];
        EXPECT_DOUBLE_EQ(v.x, a * u.x + b * w.x) << d;
        EXPECT_DOUBLE_EQ(v.y, a * u.y + b * w.y) << d;
    }
    const Point2D none = Quasisampler::calcDisplacementVector(zeroLut, 1, 0b000001, 3);
    EXPECT_EQ(none, Point2D(0, 0));
}

TEST(OrvekQuasisampler, ZeroImportanceGivesNoPoint)
{
    FunctionSampler s = Constant(100, 100, 0);
    EXPECT_TRUE(s.getSamplingPoints(10).empty());
    EXPECT_TRUE(s.getSamplingPoints(0).empty());
}

TEST(OrvekQuasisampler, ConstantImportanceGivesAboutATenthPerSquare)
{
    for (double side : {100.0, 200.0}) {
        for (unsigned int importance : {1000u, 25500u}) {
            FunctionSampler s = Constant(side, side, importance);
            const std::vector<Point2D> pts = s.getSamplingPoints(10);
            const double expected = importance / 10.0;
            EXPECT_NEAR(static_cast<double>(pts.size()), expected, 0.15 * expected)
                << "side " << side << ", importance " << importance;
        }
    }
    // A region half as tall as wide holds half as many.
    FunctionSampler wide = Constant(200, 100, 25500);
    EXPECT_NEAR(static_cast<double>(wide.getSamplingPoints(10).size()), 1275.0, 0.15 * 1275.0);
}

TEST(OrvekQuasisampler, PointsStayInsideTheRegionAndImportanceIsOnlyAskedThere)
{
    const struct { double w, h; unsigned int importance; } cases[] = {
        {100, 60, 3000}, {37.5, 300, 25500}, {1, 1, 500},
    };
    for (const auto& c : cases) {
        FunctionSampler s = Constant(c.w, c.h, c.importance);
        const std::vector<Point2D> pts = s.getSamplingPoints(10);
        EXPECT_FALSE(pts.empty());
        for (const Point2D& p : pts)
            ASSERT_TRUE(Inside(p, c.w, c.h)) << p.x << ", " << p.y;
        EXPECT_FALSE(s.m_AskedOutside);
    }
}

TEST(OrvekQuasisampler, DensityFollowsTheImportance)
{
    // The left half asks for ten times the points of the right half.
    FunctionSampler s(200, 200, [](Point2D p) { return p.x < 100 ? 20000u : 2000u; });
    size_t left = 0, right = 0;
    for (const Point2D& p : s.getSamplingPoints(10))
        (p.x < 100 ? left : right)++;
    EXPECT_NEAR(static_cast<double>(left), 1000.0, 150.0);
    EXPECT_NEAR(static_cast<double>(right), 100.0, 20.0);
}

TEST(OrvekQuasisampler, SecondCallGivesTheSamePoints)
{
    FunctionSampler s(150, 90, [](Point2D p) { return static_cast<unsigned int>(50 * p.x + 10 * p.y); });
    const std::vector<Point2D> first = s.getSamplingPoints(10);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(s.getSamplingPoints(10), first);
}

TEST(OrvekQuasisampler, SubdivideAllRefinesEveryLeafOncePerPass)
{
    FunctionSampler s = Constant(10, 10, 0);
    s.subdivideAll(3); // no tiling yet: nothing happens
    EXPECT_EQ(s.getRoot(), nullptr);
    for (unsigned int level : {0u, 1u, 4u}) {
        s.buildAdaptiveSubdivision(level);
        Quasisampler::TileLeafIterator it;
        it.begin(const_cast<Quasisampler::TileNode*>(s.getRoot()));
        size_t leaves = 0;
        do {
            EXPECT_EQ(it->getLevel(), level);
            ++leaves;
        } while (it.next());
        EXPECT_GT(leaves, level == 0 ? 0u : level);
    }
}

TEST(OrvekQuasisampler, AdaptivePassRefinesToTheRequiredLevelAndNoFurther)
{
    const unsigned int importance = 3000; // requires level 9
    const unsigned int required = Quasisampler::getReqSubdivisionLevel(importance);
    ASSERT_EQ(required, 9u);
    FunctionSampler s = Constant(64, 64, importance);
    s.buildAdaptiveSubdivision(4);
    Quasisampler::TileLeafIterator it;
    it.begin(const_cast<Quasisampler::TileNode*>(s.getRoot()));
    size_t inside = 0;
    do {
        EXPECT_LE(it->getLevel(), required);
        if (Inside(it->getP1(), 64, 64)) {
            EXPECT_EQ(it->getLevel(), required);
            ++inside;
        }
    } while (it.next());
    EXPECT_GT(inside, 100u);
}

TEST(OrvekQuasisampler, FilterBoundsDropsOnlyOutsidePoints)
{
    FunctionSampler s = Constant(50, 50, 25500);
    s.buildAdaptiveSubdivision(10);
    std::vector<Point2D> all, inside;
    s.collectPoints(all, false);
    s.collectPoints(inside, true);
    size_t expectedInside = 0;
    for (const Point2D& p : all)
        expectedInside += Inside(p, 50, 50);
    EXPECT_EQ(inside.size(), expectedInside);
    EXPECT_GE(all.size(), inside.size());
}

// Guards the tiling and the emission rule against unintended change: the uncorrected points
// (reference points of the emitting tiles) of one run, as 17-digit text, hashed.
TEST(OrvekQuasisampler, ReferencePointsOfAKnownRunAreUnchanged)
{
    FunctionSampler s(726, 555, [](Point2D p) { return static_cast<unsigned int>(20 * p.x + 9 * p.y); });
    s.buildAdaptiveSubdivision(10);
    std::vector<Point2D> pts;
    s.collectPoints(pts, true, zeroLut);
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    char line[64];
    for (const Point2D& p : pts) {
        std::snprintf(line, sizeof line, "%.17g %.17g\n", p.x, p.y);
        for (const char* c = line; *c; ++c)
            hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    }
    EXPECT_EQ(pts.size(), 755u);
    EXPECT_EQ(hash, 16000382347605639804ull);
}

namespace {

// FNV-1a over the points as `zarvic points -o` writes them (17 significant digits).
std::uint64_t Points_Hash(const std::vector<Point2D>& pts)
{
    std::uint64_t hash = 1469598103934665603ull;
    char line[64];
    for (const Point2D& p : pts) {
        std::snprintf(line, sizeof line, "%.17g %.17g\n", p.x, p.y);
        for (const char* c = line; *c; ++c)
            hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    }
    return hash;
}

// Importance functions of different character: flat, a ramp, a step, and a disc with nothing
// outside it (so whole parts of the region ask for no point).
struct Importance_Case {
    const char* name;
    double w, h;
    std::function<unsigned int(Point2D)> f;
};

const Importance_Case kImportanceCases[] = {
    {"constant", 200, 200, [](Point2D) { return 25500u; }},
    {"ramp", 726, 555, [](Point2D p) { return static_cast<unsigned int>(20 * p.x + 9 * p.y); }},
    {"step", 300, 120, [](Point2D p) { return p.x < 100 ? 60000u : 700u; }},
    {"disc", 160, 90, [](Point2D p) {
         const double dx = p.x - 70, dy = p.y - 40;
         return dx * dx + dy * dy < 1600 ? static_cast<unsigned int>(90000 - 50 * (dx * dx + dy * dy)) : 0u;
     }},
};

} // namespace

// The sampled points (corrected, in walk order) of known runs, hashed: any change to the
// tiling, the emission rule, the correction or the order shows here. Speed work must keep these.
TEST(OrvekQuasisampler, SampledPointsOfKnownRunsAreUnchanged)
{
    const struct { int function; unsigned int level; size_t count; std::uint64_t hash; } cases[] = {
        {0, 0, 1666, 1494610246130185428ull},
        {0, 4, 2540, 8690899385896587180ull},
        {0, 10, 2552, 17010242352804135985ull},
        // At level 0 refinement stops at the root's children: none has a corner or its centre
        // inside these regions, so no point is made.
        {1, 0, 0, 1469598103934665603ull},
        {1, 4, 747, 8452207913930778838ull},
        {1, 10, 748, 17026030850046065612ull},
        {2, 0, 0, 1469598103934665603ull},
        {2, 4, 815, 14883713588713350064ull},
        {2, 10, 819, 3349386523397712029ull},
        {3, 0, 0, 1469598103934665603ull},
        {3, 4, 980, 6270887090580203817ull},
        {3, 10, 985, 3528989477343924147ull},
    };
    for (const auto& c : cases) {
        const Importance_Case& ic = kImportanceCases[c.function];
        FunctionSampler s(ic.w, ic.h, ic.f);
        const std::vector<Point2D> pts = s.getSamplingPoints(c.level);
        EXPECT_EQ(pts.size(), c.count) << ic.name << " level " << c.level;
        EXPECT_EQ(Points_Hash(pts), c.hash) << ic.name << " level " << c.level;
    }
}

// The one-walk sampling must give what the tiling gives: same points, same order. The cases
// include a spot of very high importance on the region's border, refined to level 21, where
// tile codes no longer keep all their bits.
TEST(OrvekQuasisampler, SamplingEqualsTheBuiltTilingsPoints)
{
    std::vector<Importance_Case> cases(std::begin(kImportanceCases), std::end(kImportanceCases));
    cases.push_back({"border spot", 1000, 1000, [](Point2D p) {
                         const double dx = p.x - 0.2, dy = p.y - 500;
                         return dx * dx + dy * dy < 0.25 ? 400000000u : 0u;
                     }});
    for (const Importance_Case& c : cases) {
        for (unsigned int level : {0u, 4u, 10u}) {
            FunctionSampler s(c.w, c.h, c.f);
            std::vector<Point2D> fromTiling;
            s.buildAdaptiveSubdivision(level);
            s.collectPoints(fromTiling, true);
            EXPECT_EQ(s.getSamplingPoints(level), fromTiling) << c.name << " level " << level;
            EXPECT_EQ(s.getRoot(), nullptr);
        }
    }
}
