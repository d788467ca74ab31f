#include "sampling/QVCMotionSampler.h"

#include "decal/QVCDecalCntr.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "sampling/QVCRandomSampler.h"

#include "SamplerScene.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace ZarvicImage;
using SamplerTest::Scene;

namespace {

constexpr int kCells = 16; // the grid has (kCells + 1)^2 vertices over [-1, 1]^2

int Column(int v) { return v % (kCells + 1); }
int Row(int v) { return v / (kCells + 1); }

bool On_Border(int v)
{
    return Column(v) == 0 || Row(v) == 0 || Column(v) == kCells || Row(v) == kCells;
}

// Edges of the grid run along rows, columns and the (1, 1) diagonal, so a step that moves
// both ways in the same direction costs one edge and any other costs one per axis.
int Hops(int a, int b)
{
    const int di = Column(b) - Column(a);
    const int dj = Row(b) - Row(a);
    if ((di >= 0) == (dj >= 0))
        return std::max(std::abs(di), std::abs(dj));
    return std::abs(di) + std::abs(dj);
}

// A flat grid seen from above, with decals placed by the random sampler.
struct MotionSampler : Scene {
    std::unique_ptr<QVCAppMesh> mesh;
    std::unique_ptr<QVCStencilMask> mask;
    QVCSampleParam sample;
    QVCDecalParam decal;
    QVCDecalCntr decals;

    void SetUp() override
    {
        Scene::SetUp();
        mesh = SamplerTest::Load_Mesh(
            Write_Scratch("grid.obj", SamplerTest::Grid_Obj(kCells, -1.0, -1.0, 2.0 / kCells, 0)));
        ASSERT_TRUE(mesh);
        Look_Down_Z(1.1);
        mask = Make_Mask(*mesh);
        sample.Random().set_Vertex_Ratio(1.0); // a decal on every vertex
        sample.Random().set_Radius_Ratio(0.0);
        ASSERT_TRUE(QVCRandomSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals,
                                                            &sample, &decal));
        ASSERT_EQ(decals.Decals().size(), mesh->n_vertices());
    }
    bool Move()
    {
        return QVCMotionSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals, &sample,
                                                       &decal);
    }
    std::vector<int> Vertices()
    {
        std::vector<int> v;
        for (QVCDecal* d : decals.Decals())
            v.push_back(d->VertexIdx());
        return v;
    }
};

} // namespace

TEST_F(MotionSampler, DecalsStayInOrderAndMoveAtMostRingSizeRings)
{
    const struct { int ring_size, reach; } cases[] = {{3, 3}, {1, 1}, {0, 1}, {-2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Ring_Size " << c.ring_size);
        sample.Random().set_Ring_Size(c.ring_size);
        const std::vector<QVCDecal*> before_decals = decals.Decals();
        const std::vector<int> before = Vertices();
        decal.set_Number(-1);
        ASSERT_TRUE(Move());
        ASSERT_EQ(decals.Decals(), before_decals);
        EXPECT_EQ(decal.Number(), -1);
        const std::vector<int> after = Vertices();
        int moved = 0, farthest = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            QVCDecal* d = decals.Decals()[i];
            farthest = std::max(farthest, Hops(before[i], after[i]));
            moved += after[i] != before[i];
            EXPECT_EQ(d->Point3D(), mesh->point(mesh->vertex_handle(after[i])));
            EXPECT_EQ(d->Point2D(), Project(d->Point3D()));
            EXPECT_GE(d->Radius(), mesh->Max_VertexEdges()[after[i]]);
            // The grid faces the camera; only its outermost pixels may fall off its coverage.
            if (!On_Border(after[i])) {
                EXPECT_TRUE(d->Visible()) << "vertex " << after[i];
            }
        }
        EXPECT_EQ(farthest, c.reach);
        EXPECT_GT(moved, static_cast<int>(after.size()) / 2);
    }
}

// The generator is drawn per decal in a fixed order: ring count, vertex, then the radius's
// magnitude and sign. Replaying that order gives every decal's new vertex and radius.
TEST_F(MotionSampler, DrawOrderPerDecalIsRingVertexRadius)
{
    sample.Random().set_Ring_Size(3);
    const std::vector<int> before = Vertices();
    ASSERT_TRUE(Move());

    QVUtils::QV_SRand(QVUtils::Reseed_Value());
    const double base = decal.Radius_Ratio() * mesh->Avg_Edge();
    for (std::size_t i = 0; i < before.size(); ++i) {
        const int rings = QVUtils::QV_Rand() % 3 + 1;
        const std::vector<int> reached =
            QVCMotionSampler::Ring_Neighbourhood(*mesh, before[i], rings);
        const float u = static_cast<float>(QVUtils::QV_Rand()) / 32767;
        const int v = reached[static_cast<int>(u * static_cast<float>(reached.size() - 1))];
        double jitter = decal.Jitter_Range().Minimum() +
                        QVUtils::QV_Rand() / 32767.0 * decal.Jitter_Range().Span();
        if (QVUtils::QV_Rand() % 2 == 1)
            jitter = -jitter;
        const double radius = std::max((1.0 - jitter) * base, mesh->Max_VertexEdges()[v]);
        EXPECT_EQ(decals.Decals()[i]->VertexIdx(), v) << "decal " << i;
        EXPECT_DOUBLE_EQ(decals.Decals()[i]->Radius(), radius) << "decal " << i;
    }
}

TEST_F(MotionSampler, RingNeighbourhoodIsBreadthFirst)
{
    const int centre = (kCells / 2) * (kCells + 1) + kCells / 2;
    const struct { int rings, size; } cases[] = {{0, 1}, {1, 7}, {2, 19}, {3, 37}};
    for (const auto& c : cases) {
        const std::vector<int> reached =
            QVCMotionSampler::Ring_Neighbourhood(*mesh, centre, c.rings);
        ASSERT_EQ(static_cast<int>(reached.size()), c.size) << c.rings << " rings";
        EXPECT_EQ(reached[0], centre);
        for (std::size_t i = 1; i < reached.size(); ++i) {
            EXPECT_LE(Hops(centre, reached[i - 1]), Hops(centre, reached[i]));
            EXPECT_LE(Hops(centre, reached[i]), c.rings);
        }
    }
    // A corner has three neighbours; the walk stops at the border.
    EXPECT_EQ(QVCMotionSampler::Ring_Neighbourhood(*mesh, 0, 1).size(), 4u);
}

TEST_F(MotionSampler, BadInputsAreRefused)
{
    const std::vector<int> before = Vertices();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCMotionSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals,
                                                          nullptr, &decal));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "QVCMotionSampler::Sample: Invalid inputs\n");
    EXPECT_EQ(Vertices(), before);
}
