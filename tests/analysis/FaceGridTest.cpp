#include "analysis/QVCFaceGrid.h"

#include "analysis/QVCAppMesh.h"
#include "analysis/QVCKDtree.h"
#include "mesh/QVCTriStripKernel.h"
#include "utils/QVClosestPoint.h"

#include "AnalysisTestFiles.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using ZarvicImage::QVCAppMesh;
using ZarvicImage::QVCFaceGrid;
typedef OpenMesh::Vec3d P;

namespace {

void Load(QVCAppMesh& mesh, const std::string& path)
{
    QVMesh::QVCIOOption option(0, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(path, option)) << path;
}

P Corner(QVCAppMesh& mesh, QVCAppMesh::FaceHandle f, int k)
{
    int i = 0;
    for (QVCAppMesh::VertexHandle v : mesh.fv_range(f))
        if (i++ == k)
            return mesh.property(mesh.get_VPoint_Prop(), v);
    return P(0, 0, 0);
}

// Every face checked: the nearest within reach, as a plain search finds it.
QVCFaceGrid::Hit Brute_Force(QVCAppMesh& mesh, const P& p, double reach)
{
    QVCFaceGrid::Hit best;
    double nearest = std::numeric_limits<double>::infinity();
    const QVUtils::Vec3d q(p[0], p[1], p[2]);
    for (QVCAppMesh::FaceHandle f : mesh.faces()) {
        QVUtils::Vec3d c[3];
        for (int k = 0; k < 3; ++k) {
            const P x = Corner(mesh, f, k);
            c[k] = QVUtils::Vec3d(x[0], x[1], x[2]);
        }
        const double d = (QVUtils::Closest_On_Triangle(q, c[0], c[1], c[2]) - q).Length();
        if (d <= reach && d < nearest) {
            nearest = d;
            best = {f.idx(), d};
        }
    }
    return best;
}

// A large triangle (face 0) with a small one (face 1) hovering over its middle: the vertices
// nearest to a point of the large face under the small one are the small one's corners.
void Load_Large_And_Small(QVCAppMesh& mesh)
{
    Load(mesh, Write_Scratch("large_and_small.obj",
                             "v 0 0 0\nv 10 0 0\nv 0 10 0\n"
                             "v 2 2 0.2\nv 2.5 2 0.2\nv 2 2.5 0.2\n"
                             "f 1 2 3\nf 4 5 6\n"));
    ASSERT_EQ(mesh.n_faces(), 2u);
}

} // namespace

TEST(FaceGrid, FindsTheFaceAPointLiesOnThoughOtherVerticesAreNearer)
{
    QVCAppMesh mesh(new QVMesh::QVCTriStripKernel);
    Load_Large_And_Small(mesh);
    const QVCFaceGrid grid(mesh);
    struct Case {
        P point;
        double reach;
        int face;
        double distance;
    };
    const Case cases[] = {
        {P(5, 1, 0), 0.01, 0, 0.0},      // on the large face, far from the small one
        {P(2.1, 2.1, 0), 0.05, 0, 0.0},  // on the large face, under the small one
        {P(2.1, 2.1, 0.19), 0.05, 1, 0.01},
        {P(2.1, 2.1, 0.1), 0.5, 0, 0.1}, // both within reach: the nearer
        {P(5, 1, 1), 0.5, -1, 0.0},      // nothing within reach
        {P(20, 20, 0), 1.0, -1, 0.0},    // off the grid's box
        {P(20, 20, 0), 25.0, 0, 30.0 / std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point << " reach " << c.reach);
        const QVCFaceGrid::Hit hit = grid.Nearest_Face(c.point, c.reach);
        EXPECT_EQ(hit.face, c.face);
        if (c.face >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-9);
        }
    }
}

// Only the faces with an edge longer than asked are filed: the small one is not found.
TEST(FaceGrid, FilesOnlyFacesWithALongerEdgeWhenAsked)
{
    QVCAppMesh mesh(new QVMesh::QVCTriStripKernel);
    Load_Large_And_Small(mesh);
    const QVCFaceGrid long_faces(mesh, 1.0);
    EXPECT_EQ(long_faces.Nearest_Face(P(2.1, 2.1, 0.19), 0.05).face, -1);
    EXPECT_EQ(long_faces.Nearest_Face(P(2.1, 2.1, 0.19), 0.5).face, 0);
    EXPECT_EQ(QVCFaceGrid(mesh, 20.0).Nearest_Face(P(5, 1, 0), 1.0).face, -1);
}

// The ball search lists the points within the radius, nearest first, and counts them all
// when it may list fewer.
TEST(KDtree, FindsThePointsWithinARadius)
{
    const double points[] = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 5, 5, 5};
    QVUtils::QVCKDtree tree;
    tree.Build_Tree(points, 5, 3);
    const double origin[3] = {0.1, 0, 0};
    std::vector<int> listed;
    EXPECT_EQ(tree.Find_Within(origin, 2.5, 10, listed), 3);
    EXPECT_EQ(listed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tree.Find_Within(origin, 2.5, 2, listed), 3);
    EXPECT_EQ(listed, (std::vector<int>{0, 1}));
    EXPECT_EQ(tree.Find_Within(origin, 0.05, 10, listed), 0);
    EXPECT_TRUE(listed.empty());
    QVUtils::QVCKDtree empty;
    EXPECT_EQ(empty.Find_Within(origin, 9.0, 10, listed), 0);
}

// On a real model, points scattered near its surface: the grid agrees with a search over
// every face, at reaches below and above the faces' size.
TEST(FaceGrid, AgreesWithASearchOverEveryFace)
{
    QVCAppMesh mesh(new QVMesh::QVCTriStripKernel);
    Load(mesh, Model_Path("bunny.obj"));
    mesh.Preprocess();
    const QVCFaceGrid grid(mesh);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> face(0, static_cast<int>(mesh.n_faces()) - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double edge = mesh.Avg_Edge();
    ASSERT_GT(edge, 0.0);
    int found = 0;
    for (int i = 0; i < 300; ++i) {
        const QVCAppMesh::FaceHandle f = mesh.face_handle(face(random));
        double a = unit(random), b = unit(random);
        if (a + b > 1.0)
            a = 1.0 - a, b = 1.0 - b;
        const P on = Corner(mesh, f, 0) + a * (Corner(mesh, f, 1) - Corner(mesh, f, 0)) +
                     b * (Corner(mesh, f, 2) - Corner(mesh, f, 0));
        const P off = on + edge * P(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5);
        for (double reach : {0.1 * edge, edge, 4.0 * edge}) {
            const QVCFaceGrid::Hit expected = Brute_Force(mesh, off, reach);
            const QVCFaceGrid::Hit hit = grid.Nearest_Face(off, reach);
            ASSERT_EQ(hit.face >= 0, expected.face >= 0) << "point " << i << " reach " << reach;
            if (expected.face >= 0) {
                EXPECT_NEAR(hit.distance, expected.distance, 1e-12);
                ++found;
            }
        }
    }
    EXPECT_GT(found, 300);
}
