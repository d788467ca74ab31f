#include "mesh/QVCMeshReader.h"
#include "mesh/QVCPolygonSplitter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QVMesh;

namespace {

using Vec3d = OpenMesh::Vec3d;
using Triangles = std::vector<std::array<int, 3>>;

// The area vector of a triangle (its normal times its area).
Vec3d Area(const std::vector<Vec3d>& p, const std::array<int, 3>& t)
{
    return ((p[t[1]] - p[t[0]]) % (p[t[2]] - p[t[0]])) * 0.5;
}

// An L of area 3 x 0.6 + 0.6 x 2.4 = 3.24 in the plane z = 0, wound counter-clockwise seen
// from +z, then turned 30 degrees about the x axis.
std::vector<Vec3d> L_Shape()
{
    const double xy[][2] = {{0, 0}, {3, 0}, {3, 0.6}, {0.6, 0.6}, {0.6, 3}, {0, 3}};
    std::vector<Vec3d> points;
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    for (const auto& q : xy)
        points.push_back(Vec3d(q[0], q[1] * c, q[1] * s));
    return points;
}

} // namespace

TEST(PolygonSplitter, ConcavePolygonsAreCutInsideThemselvesConvexOnesFanned)
{
    const std::vector<Vec3d> points = L_Shape();
    const Vec3d facing(0.0, -std::sin(M_PI / 6), std::cos(M_PI / 6)); // the L's normal
    const struct {
        const char* name;
        std::vector<int> corners;
        double sign; // +1 wound as drawn, -1 the other way
    } cases[] = {
        // A fan around corner 2 (3, 0.6) would lay a triangle across the L's notch.
        {"from the notch's side", {2, 3, 4, 5, 0, 1}, 1.0},
        {"from the inner corner", {3, 4, 5, 0, 1, 2}, 1.0},
        {"wound the other way", {2, 1, 0, 5, 4, 3}, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Triangles triangles;
        QVCPolygonSplitter::Split(points, c.corners, triangles);
        ASSERT_EQ(triangles.size(), 4u);
        double area = 0.0;
        for (const auto& t : triangles) {
            // Every triangle faces as the polygon does: none folds back over another.
            EXPECT_GE((Area(points, t) | facing) * c.sign, 0.0);
            area += Area(points, t).norm();
        }
        EXPECT_NEAR(area, 3.24, 1e-9);
    }

    // A convex quad is the fan around its first corner, as before.
    const std::vector<Vec3d> square = {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(1, 1, 0),
                                       Vec3d(0, 1, 0)};
    Triangles fan;
    QVCPolygonSplitter::Split(square, {1, 2, 3, 0}, fan);
    EXPECT_EQ(fan, (Triangles{{1, 2, 3}, {1, 3, 0}}));
    // Corners that are not points yet, or a polygon without area, keep the fan too.
    Triangles unplaced;
    QVCPolygonSplitter::Split(square, {0, 1, 2, 7}, unplaced);
    EXPECT_EQ(unplaced, (Triangles{{0, 1, 2}, {0, 2, 7}}));
}

TEST(PolygonSplitter, ModelFilesCutTheirConcaveFaces)
{
    // One OBJ face: the L, begun at the corner whose fan would leave it.
    const std::string text = "v 0 0 0\nv 3 0 0\nv 3 0.6 0\nv 0.6 0.6 0\nv 0.6 3 0\nv 0 3 0\n"
                             "f 3 4 5 6 1 2\n";
    QVCMeshData data;
    std::string why;
    ASSERT_TRUE(QVCMeshReader::Read_Bytes(text, "l.obj", data, why)) << why;
    ASSERT_EQ(data.Triangles.size(), 4u);
    EXPECT_EQ(data.Polygons, 1u);
    double area = 0.0;
    for (const auto& t : data.Triangles) {
        const Vec3d a = Area(data.Points, t);
        EXPECT_GE(a[2], 0.0);
        area += a.norm();
    }
    EXPECT_NEAR(area, 3.24, 1e-9);
}
