#include "tools/OrvekLutBuilder.h"
#include "tools/PointSetMetrics.h"
#include "utils/QVRandom.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OrvekSampler;

namespace {

// A uniform coordinate in [0, side) with 30 random bits from the process-wide generator.
double Uniform(double side)
{
    const int high = QVUtils::QV_Rand(), low = QVUtils::QV_Rand();
    return (high * 32768.0 + low) / 1073741824.0 * side;
}

double Lloyd_Energy(const std::vector<Point2D>& sites, double w, double h, int n = 200)
{
    // Sum over a fine grid of squared distances to the nearest site.
    double e = 0.0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double px = (x + 0.5) * w / n, py = (y + 0.5) * h / n;
            double best = 1e300;
            for (const Point2D& s : sites)
                best = std::min(best, (s.x - px) * (s.x - px) + (s.y - py) * (s.y - py));
            e += best;
        }
    }
    return e;
}

} // namespace

TEST(OrvekLutBuilder, ClipAndCentroidOfAPolygon)
{
    // A square straddling the box's corner keeps only its part inside.
    const std::vector<cv::Point2d> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const std::vector<cv::Point2d> clipped = OrvekLut::Clip_To_Box(square, 10, 10);
    cv::Point2d c;
    EXPECT_NEAR(OrvekLut::Polygon_Centroid(clipped, c), 1.0, 1e-12);
    EXPECT_NEAR(c.x, 0.5, 1e-12);
    EXPECT_NEAR(c.y, 0.5, 1e-12);
}

TEST(OrvekLutBuilder, LloydStepMovesPointsToTheirCellCentroids)
{
    // Two points in a 2 x 1 box: the cells split at x = 1.05.
    std::vector<Point2D> pts = {{0.2, 0.5}, {1.9, 0.5}};
    EXPECT_NEAR(OrvekLut::Lloyd_Step(pts, 2.0, 1.0), 2.0, 1e-4);
    EXPECT_NEAR(pts[0].x, 0.525, 1e-4);
    EXPECT_NEAR(pts[1].x, 1.525, 1e-4);
    EXPECT_NEAR(pts[0].y, 0.5, 1e-4);

    // On random points the cells fill the box and every step lowers the quantisation energy.
    QVUtils::QV_SRand(3);
    std::vector<Point2D> cloud;
    for (int k = 0; k < 60; ++k)
        cloud.emplace_back(Uniform(20.0), Uniform(20.0));
    double energy = Lloyd_Energy(cloud, 20, 20);
    for (int step = 0; step < 3; ++step) {
        EXPECT_NEAR(OrvekLut::Lloyd_Step(cloud, 20, 20), 400.0, 1e-2);
        const double next = Lloyd_Energy(cloud, 20, 20);
        EXPECT_LT(next, energy);
        energy = next;
    }
}

TEST(OrvekLutBuilder, TileFrameOffsetInvertsTheDisplacement)
{
    // With a table holding one known entry, the emitted points sit at exactly that offset in
    // their tiles' frames.
    static CorrectionTable table = {};
    const unsigned int importance = 3000;
    const unsigned int row = Quasisampler::calcImportanceIndex(importance);
    for (int j = 0; j < kStructuralIndices; ++j) {
        table[row][j][0] = 0.1 + 0.01 * j;
        table[row][j][1] = -0.2 + 0.02 * j;
    }
    OrvekLut::ConstantSampler sampler(60, 60, importance);
    sampler.buildAdaptiveSubdivision(Quasisampler::getReqSubdivisionLevel(importance));
    const std::vector<OrvekLut::TilePoint> tps = OrvekLut::Emit_Points(sampler, table);
    ASSERT_GT(tps.size(), 100u);
    std::vector<Point2D> collected;
    sampler.collectPoints(collected, true, table);
    ASSERT_EQ(collected.size(), tps.size());
    for (size_t k = 0; k < tps.size(); ++k) {
        ASSERT_EQ(tps[k].pos, collected[k]);
        const Point2D o = OrvekLut::Tile_Frame_Offset(tps[k], tps[k].pos);
        EXPECT_NEAR(o.x, table[row][tps[k].structuralIndex][0], 1e-5);
        EXPECT_NEAR(o.y, table[row][tps[k].structuralIndex][1], 1e-5);
    }
}

TEST(OrvekLutBuilder, AveragesNothingWithoutRelaxationAndSomethingWithIt)
{
    const unsigned int importance = OrvekLut::Importance_For_Index(5, 9);
    ASSERT_EQ(Quasisampler::calcImportanceIndex(importance), 5u);

    OrvekLut::OffsetSums still;
    const size_t n = OrvekLut::Accumulate_Tiling(importance, 100, 0, 3, zeroLut, still);
    EXPECT_GT(n, 300u);
    long counted = 0;
    for (int j = 0; j < kStructuralIndices; ++j) {
        counted += still.count[5][j];
        EXPECT_NEAR(still.Mean(5, j).x, 0.0, 1e-12);
        EXPECT_NEAR(still.Mean(5, j).y, 0.0, 1e-12);
    }
    EXPECT_GT(counted, 0);
    EXPECT_LT(counted, static_cast<long>(n)); // the border band is left out

    OrvekLut::OffsetSums relaxed;
    OrvekLut::Accumulate_Tiling(importance, 100, 3, 3, zeroLut, relaxed);
    double moved = 0.0;
    for (int j = 0; j < kStructuralIndices; ++j)
        moved += std::hypot(relaxed.Mean(5, j).x, relaxed.Mean(5, j).y);
    EXPECT_GT(moved, 0.1);
}

TEST(PointSetMetrics, ReferenceSets)
{
    // A hexagonal lattice: nearest neighbours exactly one lattice spacing apart.
    const double side = 100.0, a = 2.0;
    std::vector<Point2D> hex;
    for (int row = 0; row * a * std::sqrt(3.0) / 2 < side; ++row)
        for (double x = (row % 2) * a / 2; x < side; x += a)
            hex.emplace_back(x, row * a * std::sqrt(3.0) / 2);
    // The lattice is cut by the square, so its density is near, not at, the lattice's own.
    EXPECT_NEAR(PointSetMetrics::Mean_NN_Ratio(hex, side), 1.0, 0.03);

    // White noise: mean nearest-neighbour distance 1 / (2 sqrt(density)), flat spectrum.
    QVUtils::QV_SRand(11);
    std::vector<Point2D> noise;
    for (int k = 0; k < 3000; ++k)
        noise.emplace_back(Uniform(side), Uniform(side));
    const double expectedRatio = 0.5 / std::sqrt(3000 / (side * side)) /
                                 PointSetMetrics::Hex_Spacing(3000, side * side);
    EXPECT_NEAR(PointSetMetrics::Mean_NN_Ratio(noise, side), expectedRatio, 0.03);
    EXPECT_NEAR(PointSetMetrics::Low_Frequency_Energy(noise, side), 1.0, 0.15);
}

TEST(OrvekLut, BeatsTheZeroTableOnConstantImportance)
{
    // The table in use against no correction, over every importance index (octave 10,
    // about 700 ... 1800 points each): points further apart and less low-frequency energy.
    double nn[2] = {0, 0}, low[2] = {0, 0};
    const CorrectionTable* tables[2] = {&zeroLut, &lut};
    for (int i = 0; i < kImportanceIndices; ++i) {
        OrvekLut::ConstantSampler sampler(500, 500, OrvekLut::Importance_For_Index(i, 10));
        sampler.buildAdaptiveSubdivision(10);
        for (int t = 0; t < 2; ++t) {
            std::vector<Point2D> pts;
            sampler.collectPoints(pts, true, *tables[t]);
            nn[t] += PointSetMetrics::Mean_NN_Ratio(pts, 500);
            low[t] += PointSetMetrics::Low_Frequency_Energy(pts, 500);
        }
    }
    EXPECT_GT(nn[1], nn[0] * 1.03);
    EXPECT_LT(low[1], low[0] * 0.8);
}
