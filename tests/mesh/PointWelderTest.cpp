#include "mesh/QVCMeshReader.h"
#include "mesh/QVCPointWelder.h"

#include <gtest/gtest.h>

using namespace QVMesh;

namespace {

using Vec3d = OpenMesh::Vec3d;

// The unit square as two loose triangles, each with its own corners.
QVCMeshData Loose_Square()
{
    QVCMeshData data;
    data.Points = {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(1, 1, 0),
                   Vec3d(0, 0, 0), Vec3d(1, 1, 0), Vec3d(0, 1, 0)};
    data.Triangles = {{0, 1, 2}, {3, 4, 5}};
    return data;
}

} // namespace

TEST(PointWelder, LooseTrianglesBecomeOneSurface)
{
    QVCMeshData data = Loose_Square();
    data.Colors = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}};
    EXPECT_EQ(QVCPointWelder::Weld(data), 2u);
    EXPECT_EQ(data.Points, (std::vector<Vec3d>{Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(1, 1, 0),
                                               Vec3d(0, 1, 0)}));
    EXPECT_EQ(data.Triangles, (std::vector<std::array<int, 3>>{{0, 1, 2}, {0, 2, 3}}));
    // The first point's colour stands for the joined ones.
    EXPECT_EQ(data.Colors, (std::vector<OpenMesh::Vec3uc>{{1, 1, 1}, {2, 2, 2}, {3, 3, 3},
                                                          {6, 6, 6}}));
}

TEST(PointWelder, OnlyExactlyEqualPositionsJoin)
{
    QVCMeshData data;
    // -0 is +0; a point a rounding step away is another point.
    data.Points = {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 1, 0), Vec3d(-0.0, 0, -0.0),
                   Vec3d(0, 1, 0), Vec3d(1, 0, 1e-12)};
    data.Triangles = {{0, 1, 2}, {3, 4, 5}};
    EXPECT_EQ(QVCPointWelder::Weld(data), 2u);
    EXPECT_EQ(data.Points.size(), 4u);
    EXPECT_EQ(data.Triangles[1], (std::array<int, 3>{0, 2, 3}));

    // Nothing to join: the data is left exactly as it was.
    QVCMeshData apart;
    apart.Points = {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 1, 0)};
    apart.Triangles = {{0, 1, 2}};
    apart.Normals = {Vec3d(0, 0, 1), Vec3d(0, 0, 1), Vec3d(0, 0, 1)};
    apart.Has_Normals = true;
    const QVCMeshData before = apart;
    EXPECT_EQ(QVCPointWelder::Weld(apart), 0u);
    EXPECT_EQ(apart.Points, before.Points);
    EXPECT_EQ(apart.Triangles, before.Triangles);
    EXPECT_EQ(apart.Normals, before.Normals);
    EXPECT_TRUE(apart.Has_Normals);
}

TEST(PointWelder, NormalsTheJoinedPointsDisagreeOnAreSetAside)
{
    const struct {
        const char* name;
        Vec3d second; // the normal of the second triangle's corners
        bool kept;
    } cases[] = {
        {"one normal", Vec3d(0, 0, 1), true},
        {"rounded", Vec3d(0.0001, 0, 1), true},
        {"a hard edge", Vec3d(0, 1, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVCMeshData data = Loose_Square();
        data.Normals = {Vec3d(0, 0, 1), Vec3d(0, 0, 1), Vec3d(0, 0, 1),
                        c.second, c.second, c.second};
        data.Has_Normals = true;
        QVCPointWelder::Weld(data);
        EXPECT_EQ(data.Has_Normals, c.kept);
        EXPECT_EQ(data.Corner_Normals, !c.kept);
        EXPECT_EQ(data.Normals.size(), c.kept ? 4u : 0u);
    }
}

TEST(PointWelder, TrianglesOfNoAreaKeepTheirCorners)
{
    QVCMeshData data;
    // The second triangle's corners 3 and 4 lie at one place: joined, it would name one vertex
    // twice. Its corner 5 keeps its own point too, though the first triangle has one there.
    data.Points = {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 1, 0), Vec3d(2, 2, 0),
                   Vec3d(2, 2, 0), Vec3d(0, 1, 0)};
    data.Triangles = {{0, 1, 2}, {3, 4, 5}};
    const QVCMeshData before = data;
    EXPECT_EQ(QVCPointWelder::Weld(data), 0u);
    EXPECT_EQ(data.Points, before.Points);
    EXPECT_EQ(data.Triangles, before.Triangles);
}

// Two closed fans around copies of one point (two surfaces touching at a point, written with
// a vertex each) stay apart: joined, the vertex would pinch them into one that no face order
// can walk around.
TEST(PointWelder, PointsInsideASurfaceStayApart)
{
    QVCMeshData data;
    // Two tetrahedra sharing the position of their apex, each closed.
    data.Points = {Vec3d(0, 0, 0), Vec3d(1, 0, 1), Vec3d(-1, 0, 1), Vec3d(0, 1, 1),
                   Vec3d(0, 0, 0), Vec3d(1, 0, -1), Vec3d(-1, 0, -1), Vec3d(0, 1, -1)};
    for (int base : {0, 4})
        for (const std::array<int, 3>& t :
             std::vector<std::array<int, 3>>{{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}})
            data.Triangles.push_back({base + t[0], base + t[1], base + t[2]});
    const QVCMeshData before = data;
    EXPECT_EQ(QVCPointWelder::Weld(data), 0u);
    EXPECT_EQ(data.Points, before.Points);
    EXPECT_EQ(data.Triangles, before.Triangles);
}
