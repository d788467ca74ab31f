/*
 * Runs the random sampler on real meshes and checks the decals it leaves in the container. The
 * scene tests load a mesh, set a camera, build the mask under that camera and then call Sample, so
 * those steps must stay in this order. The results are read from the decal container and from the
 * decal parameter, which receives the count. Most cases switch view sizing off to place decals on
 * vertices, and one leaves it on to place them inside faces. The last tests call the drawing and
 * thinning steps directly, without an OpenGL context.
 */
#include "sampling/QVCRandomSampler.h"

#include "decal/QVCDecalCntr.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"

#include "SamplerScene.h"
#include "sampling/QVCDecalPlacement.h"
#include "tests/support/Sphere.h"

#include <cmath>
#include <algorithm>
#include <set>
#include <vector>

using namespace ZarvicImage;
using SamplerTest::Scene;

namespace {

bool Run_Random(QVCAppMesh& mesh, QVCSampleMask& mask, QVCDecalCntr& decals,
                QVCSampleParam& sample, QVCDecalParam& decal)
{
    return QVCRandomSampler::InstancePtr()->Sample(&mesh, &mask, &decals, &sample, &decal);
}

// Gives the tests their suite name; the OpenGL context and the fixed random setting come from
// Scene, which restores that setting after each test.
struct RandomSampler : Scene {};

} // namespace

TEST_F(RandomSampler, CentresKeepTheirDistanceAndRepeat)
{
    auto mesh = SamplerTest::Load_Mesh(Model_Path("bunny.obj"));
    ASSERT_TRUE(mesh);
    Look_At_Front(*mesh);
    auto mask = Make_Mask(*mesh);
    QVCSampleParam sample;
    sample.Random().set_View_Sized(false);
    sample.Random().set_Spacing_Radii(0.0); // the edge-length distance alone
    QVCDecalParam decal;
    QVCDecalCntr decals;
    ASSERT_TRUE(Run_Random(*mesh, *mask, decals, sample, decal));

    const std::vector<QVCDecal*>& list = decals.Decals();
    // The product is cut to a whole number, and it is only an upper limit because thinning can
    // drop candidates but never add any.
    const int candidates = static_cast<int>(mesh->n_vertices() * sample.Random().Cur_Ratio());
    ASSERT_GT(list.size(), 20u);
    EXPECT_LE(static_cast<int>(list.size()), candidates);
    EXPECT_EQ(decal.Number(), static_cast<int>(list.size()));
    const double rho = sample.Random().Radius_Ratio() * mesh->Avg_Edge();
    std::set<int> vertices;
    int visible = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int v = list[i]->VertexIdx();
        // insert reports false for a vertex already in the set, so two decals on one vertex fail
        // here.
        EXPECT_TRUE(vertices.insert(v).second);
        EXPECT_EQ(list[i]->Point3D(), mesh->point(mesh->vertex_handle(v)));
        EXPECT_EQ(list[i]->Point2D(), Project(list[i]->Point3D()));
        EXPECT_GE(list[i]->Radius(), mesh->Max_VertexEdges()[v]);
        visible += list[i]->Visible();
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_GE((list[i]->Point3D() - list[j]->Point3D()).norm(), rho) << i << ", " << j;
    }
    // Seen from the front, about half of a closed surface faces the camera.
    EXPECT_GT(visible, static_cast<int>(list.size()) / 4);
    // With 400 decals, the two bounds accept 101 to 299 visible ones.
    EXPECT_LT(visible, static_cast<int>(list.size()) * 3 / 4);

    // Nothing here reseeds between the runs, so the same vertices must come back in the same
    // order. The parameters are reused too, and decal now holds the first run's count, which must
    // not affect the second.
    QVCDecalCntr again;
    ASSERT_TRUE(Run_Random(*mesh, *mask, again, sample, decal));
    ASSERT_EQ(again.Decals().size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(again.Decals()[i]->VertexIdx(), list[i]->VertexIdx());
        EXPECT_EQ(again.Decals()[i]->Radius(), list[i]->Radius());
    }
}

TEST_F(RandomSampler, SpacingInDecalRadiiKeepsCentresApartWhateverTheEdgeLength)
{
    auto mesh = SamplerTest::Load_Mesh(Model_Path("bunny.obj"));
    ASSERT_TRUE(mesh);
    Look_At_Front(*mesh);
    auto mask = Make_Mask(*mesh);
    // One more than the vertex count, so the first pass accepts a list as long as the mesh has
    // vertices.
    std::size_t fewer_than = mesh->n_vertices() + 1;
    // The values must rise, because each pass expects strictly fewer decals than the one before.
    for (double radii : {0.0, 1.3, 2.0}) {
        SCOPED_TRACE(radii);
        QVCSampleParam sample;
        sample.Random().set_View_Sized(false);
        sample.Random().set_Spacing_Radii(radii);
        QVCDecalParam decal;
        QVCDecalCntr decals;
        ASSERT_TRUE(Run_Random(*mesh, *mask, decals, sample, decal));
        // The larger of the two distances wins. If Radius_Ratio were 1 for the sampler and 1.5 for
        // the decal, 2.0 radii would demand max(1, 3) = 3 average edges.
        const double least = std::max(sample.Random().Radius_Ratio(),
                                      radii * decal.Radius_Ratio()) * mesh->Avg_Edge();
        const std::vector<QVCDecal*>& list = decals.Decals();
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                ASSERT_GE((list[i]->Point3D() - list[j]->Point3D()).norm(), least);
        EXPECT_LT(list.size(), fewer_than);
        EXPECT_GT(list.size(), 5u);
        fewer_than = list.size();
    }
}

// A small plane in front of a large one, seen from above: back vertices under the small
// plane are hidden, the rest of both planes is seen, and vertices outside the view are not.
TEST_F(RandomSampler, HiddenAndOutOfViewVerticesAreInvisible)
{
    const double step = 0.25;
    // The small grid has 5 x 5 vertices and takes OBJ ids 1 to 25, so the large one must start at
    // 26. They span [-0.5, 0.5] and [-1, 1], at z 0.5 and -0.5.
    const std::string obj = SamplerTest::Grid_Obj(4, -0.5, -0.5, step, 0.5) +
                            SamplerTest::Grid_Obj(8, -1.0, -1.0, step, -0.5, 26);
    auto mesh = SamplerTest::Load_Mesh(Write_Scratch("two-planes.obj", obj));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->n_vertices(), 25u + 81u);
    // 0.9 falls between the grid lines at 0.75 and 1.0, so only the outermost ring of the large
    // plane is out of view and no vertex lies on the window's edge.
    Look_Down_Z(0.9);
    auto mask = Make_Mask(*mesh);
    QVCSampleParam sample;
    sample.Random().set_View_Sized(false);
    sample.Random().set_Spacing_Radii(0.0); // the edge-length distance alone
    sample.Random().set_Vertex_Ratio(1.0); // every vertex a candidate
    sample.Random().set_Radius_Ratio(0.0); // and none thinned out
    QVCDecalParam decal;
    QVCDecalCntr decals;
    ASSERT_TRUE(Run_Random(*mesh, *mask, decals, sample, decal));
    // Hidden vertices still get a decal; only their visible flag differs.
    ASSERT_EQ(decals.Decals().size(), mesh->n_vertices());

    int checked = 0;
    for (QVCDecal* d : decals.Decals()) {
        const OpenMesh::Vec3d& p = d->Point3D();
        // The larger of |x| and |y| is constant along a square around the origin, which matches
        // the outlines of both planes and of the view.
        const double reach = std::max(std::abs(p[0]), std::abs(p[1]));
        const bool back = p[2] < 0.0;
        if (std::abs(reach - 0.5) < 1e-9)
            continue; // on the small plane's border: either plane may own the pixel
        // On the back plane, (0.25, 0) is covered, (0.75, 0) is seen and (1, 0) is outside the
        // view.
        const bool expected = !back || (reach > 0.5 && reach < 0.9);
        EXPECT_EQ(d->Visible(), expected) << "vertex at " << p;
        ++checked;
    }
    // The small plane keeps its 9 inner vertices and the large one loses the 16 under the border,
    // which makes 74. The count shows that the skip above dropped nothing else.
    EXPECT_EQ(checked, 9 + 81 - 16);
}

TEST_F(RandomSampler, CandidateShareFollowsCurRatio)
{
    auto mesh = SamplerTest::Load_Mesh(Model_Path("bunny.obj"));
    ASSERT_TRUE(mesh);
    Look_At_Front(*mesh);
    auto mask = Make_Mask(*mesh);
    const int n = static_cast<int>(mesh->n_vertices());
    // Cur_Ratio is density times vertex ratio times 0.01, so 100 and 0.1 give a tenth of the
    // vertices, rounded down: 2503 would give 250. Negative shares count as zero.
    const struct { int density; double vertex_ratio; int decals; } cases[] = {
        {0, 0.1, 0},   // Cur_Ratio 0
        {100, 0.1, n / 10},
        {100, 1.0, n},
        {100, 2.5, n}, // above 1: every vertex, no more
        {100, -0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Cur_Ratio " << c.density * c.vertex_ratio * 0.01);
        QVCSampleParam sample;
        sample.Random().set_View_Sized(false);
        sample.Random().set_Spacing_Radii(0.0); // the edge-length distance alone
        sample.Random().set_Density(c.density);
        sample.Random().set_Vertex_Ratio(c.vertex_ratio);
        sample.Random().set_Radius_Ratio(0.0);
        QVCDecalParam decal;
        // An impossible count, so the cases that expect 0 prove that Sample writes the number even
        // when it places nothing.
        decal.set_Number(-1);
        QVCDecalCntr decals;
        ASSERT_TRUE(Run_Random(*mesh, *mask, decals, sample, decal));
        EXPECT_EQ(static_cast<int>(decals.Decals().size()), c.decals);
        EXPECT_EQ(decal.Number(), c.decals);
    }
}

// Splats sized by the view: the same size on a coarse and a fine mesh of one shape, on points
// anywhere on the faces (not only on vertices), kept the thinning distance apart and covering
// the whole surface; a coarse mesh's splats may be smaller than its triangles.
TEST_F(RandomSampler, ViewSizedSplatsFollowTheViewNotTheMesh)
{
    const std::filesystem::path dir = Scratch_Subdir("view-sized");
    double radius[2] = {0.0, 0.0};
    const int faces[2] = {1100, 17000};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(faces[k]);
        const std::string path = (dir / ("ball" + std::to_string(k) + ".obj")).string();
        Write_Sphere(path, faces[k]);
        auto mesh = SamplerTest::Load_Mesh(path);
        ASSERT_TRUE(mesh);
        Look_At_Front(*mesh);
        auto mask = Make_Mask(*mesh);
        // View sizing and spacing stay at their defaults here, unlike in the other scene tests.
        QVCSampleParam sample;
        QVCDecalParam decal;
        QVCDecalCntr decals;
        ASSERT_TRUE(Run_Random(*mesh, *mask, decals, sample, decal));
        radius[k] = decals.Base_Radius();
        ASSERT_GT(radius[k], 0.0);
        // Asked for after Sample, because the distance depends on the base radius that the run
        // stored in decals.
        const double apart = QVCRandomSampler::Thinning_Distance(*mesh, sample.Random(), decal,
                                                                 decals);
        EXPECT_NEAR(apart, sample.Random().Spacing_Radii() * radius[k], 1e-12);

        const std::vector<QVCDecal*>& list = decals.Decals();
        ASSERT_GT(list.size(), 100u);
        int below_edge = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            QVCDecal& d = *list[i];
            ASSERT_TRUE(d.View_Sized());
            const int f = d.Ride_Face();
            // Weights that sum to 1 with none negative describe a point inside the face or on its
            // border, and blending the corners with them must give back the decal's centre.
            const OpenMesh::Vec3d w = d.Ride_Weights();
            ASSERT_GE(f, 0);
            EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-12);
            EXPECT_GE(std::min({w[0], w[1], w[2]}), 0.0);
            EXPECT_LT((QVCDecalPlacement::Surface_Position(*mesh, f, w) - list[i]->Point3D()).norm(),
                      1e-12);
            below_edge += list[i]->Radius() < mesh->Max_VertexEdges()[list[i]->VertexIdx()];
            for (std::size_t j = 0; j < i; ++j)
                ASSERT_GE((list[i]->Point3D() - list[j]->Point3D()).norm(), apart);
        }
        // Only the coarse ball must have splats smaller than its edges; the fine one has much
        // shorter edges.
        if (k == 0) {
            EXPECT_GT(below_edge, 0);
        }
        // No part of the surface is left bare: every vertex lies within two distances.
        for (QVCAppMesh::VertexHandle v : mesh->vertices()) {
            double nearest = 1e9;
            for (QVCDecal* d : list)
                nearest = std::min(nearest, (d->Point3D() - mesh->point(v)).norm());
            // A candidate dropped by thinning lies within one distance of a kept one; the second
            // distance allows for gaps between the candidates themselves.
            ASSERT_LT(nearest, 2.0 * apart) << "vertex " << v.idx();
        }
    }
    // The fine ball has about 15 times the faces, so its edges are about four times shorter. A
    // radius tied to the edges would miss this 5% band by far.
    EXPECT_NEAR(radius[0] / radius[1], 1.0, 0.05);
}

TEST(RandomSamplerParts, EarlierCandidateOfAClosePairSurvives)
{
    auto mesh = SamplerTest::Load_Mesh(
        Write_Scratch("line.obj", "v 0 0 0\nv 0.5 0 0\nv 2 0 0\nv 2.2 1 0\nf 1 2 4\nf 2 3 4\n"),
        false);
    ASSERT_TRUE(mesh);
    // With a distance of 1.1, the close pairs are 0-1 (0.5 apart) and 2-3 (about 1.02). In the
    // order 3, 2, 1, 0, vertex 3 removes 2 and vertex 1 removes 0, leaving 3 and 1 in candidate
    // order.
    const struct { std::vector<int> candidates, kept; } cases[] = {
        {{0, 1, 2, 3}, {0, 2}},
        {{1, 0, 2, 3}, {1, 2}},
        {{3, 2, 1, 0}, {3, 1}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QVCRandomSampler::Thin(*mesh, c.candidates, 1.1), c.kept);
}

TEST(RandomSamplerParts, CandidatesAreAUniformDrawWithoutRepeats)
{
    // A fixed seed makes the counts below the same on every run, so the tolerances cannot fail by
    // chance now and then.
    QVUtils::QV_SRand(7);
    // Every vertex is equally likely in every place of the order.
    const int count = 5, rounds = 20000;
    std::vector<std::vector<int>> seen(count, std::vector<int>(count, 0));
    for (int r = 0; r < rounds; ++r) {
        // Asking for as many as there are makes each draw a full shuffle of 0 to 4.
        const std::vector<int> order = QVCRandomSampler::Draw_Candidates(count, count);
        ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 5u);
        for (int place = 0; place < count; ++place)
            ++seen[place][order[place]];
    }
    // Each vertex should take each place about 4000 times. The allowed 400 is roughly seven
    // standard deviations, so only a real bias exceeds it.
    for (int place = 0; place < count; ++place)
        for (int v = 0; v < count; ++v)
            EXPECT_NEAR(seen[place][v], rounds / count, rounds / count / 10) << place << "," << v;

    // Meshes with more vertices than one draw spans still reach all of them evenly.
    const int big = 100000;
    const std::vector<int> drawn = QVCRandomSampler::Draw_Candidates(big, 4000);
    ASSERT_EQ(drawn.size(), 4000u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size());
    int upper = 0;
    for (int v : drawn) {
        ASSERT_GE(v, 0);
        ASSERT_LT(v, big);
        // Counts draws from the upper half, 50000 and above, where about 2000 of the 4000 should
        // fall. A generator limited to 0..32767 and used unscaled would never get there.
        upper += v >= big / 2;
    }
    EXPECT_NEAR(upper, 2000, 200);
}

TEST(RandomSamplerParts, BadInputsAreRefused)
{
    QVCSampleParam sample;
    sample.Random().set_Spacing_Radii(0.0); // the edge-length distance alone
    QVCDecalParam decal;
    QVCDecalCntr decals;
    // Capturing must start before the call. The null mesh and mask must give false and exactly one
    // message, with no OpenGL context needed.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCRandomSampler::InstancePtr()->Sample(nullptr, nullptr, &decals, &sample,
                                                          &decal));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "QVCRandomSampler::Sample: Invalid inputs\n");
}
