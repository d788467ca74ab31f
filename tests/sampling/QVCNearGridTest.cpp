#include "sampling/QVCNearGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using ZarvicImage::QVCNearGrid;
using Point = OpenMesh::Vec3d;

// The grid answers as a comparison with every point would: near cube borders, far from the
// origin, across cubes, and strictly (a point exactly one distance away is not near).
TEST(NearGrid, AnswersAsComparingWithEveryPoint)
{
    std::mt19937 random(5);
    const struct { double distance, offset; } cases[] = {
        {0.05, 0.0}, {0.3, 0.0}, {1.0, -0.5}, {0.2, 1e7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " offset " << c.offset);
        std::uniform_real_distribution<double> at(c.offset - 1.0, c.offset + 1.0);
        QVCNearGrid grid(c.distance);
        std::vector<Point> added;
        for (int i = 0; i < 300; ++i) {
            added.emplace_back(at(random), at(random), at(random));
            grid.Add(added.back());
        }
        int near = 0;
        for (int i = 0; i < 2000; ++i) {
            const Point q(at(random), at(random), at(random));
            bool expected = false;
            for (const Point& p : added)
                expected = expected || (p - q).norm() < c.distance;
            ASSERT_EQ(grid.Has_Near(q), expected) << q;
            near += expected;
        }
        EXPECT_GT(near, 0);
    }
    // Exactly one distance away (in exact arithmetic) is not near; a little less is.
    QVCNearGrid grid(0.25);
    grid.Add(Point(0.5, 0.0, 0.0));
    EXPECT_FALSE(grid.Has_Near(Point(0.75, 0.0, 0.0)));
    EXPECT_TRUE(grid.Has_Near(Point(0.7499, 0.0, 0.0)));
    EXPECT_TRUE(grid.Has_Near(Point(0.5, -0.2499, 0.0)));
}

TEST(NearGrid, NoDistanceFindsNothingAndFarPointsAreSafe)
{
    for (double distance : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        QVCNearGrid grid(distance);
        grid.Add(Point(0, 0, 0));
        EXPECT_FALSE(grid.Has_Near(Point(0, 0, 0))) << distance;
    }
    const double inf = std::numeric_limits<double>::infinity();
    QVCNearGrid grid(1e-9);
    grid.Add(Point(1e300, -1e300, 0));
    grid.Add(Point(inf, 0, 0));
    EXPECT_TRUE(grid.Has_Near(Point(1e300, -1e300, 0)));
    EXPECT_FALSE(grid.Has_Near(Point(0, 0, 0)));
    EXPECT_FALSE(grid.Has_Near(Point(-inf, 0, 0)));
}
