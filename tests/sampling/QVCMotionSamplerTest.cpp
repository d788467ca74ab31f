#include "sampling/QVCMotionSampler.h"

#include "decal/QVCDecalCntr.h"
#include "param/QVCAIOProp.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "sampling/QVCDecalPlacement.h"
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
        sample.Random().set_View_Sized(false); // radii and distances in edge lengths
        sample.Random().set_Vertex_Ratio(1.0); // a decal on every vertex
        sample.Random().set_Radius_Ratio(0.0);
        sample.Random().set_Spacing_Radii(0.0);
        ASSERT_TRUE(QVCRandomSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals,
                                                            &sample, &decal));
        ASSERT_EQ(decals.Decals().size(), mesh->n_vertices());
    }
    bool Move()
    {
        return QVCMotionSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals, &sample,
                                                       &decal);
    }
    // The grid's vertices with x scaled by `squeeze` and then moved by `shift`.
    std::vector<OpenMesh::Vec3d> Moved(double squeeze, double shift)
    {
        std::vector<OpenMesh::Vec3d> points;
        for (QVCAppMesh::VertexHandle v : mesh->vertices()) {
            const OpenMesh::Vec3d p = mesh->point(v);
            points.emplace_back(squeeze * p[0] + shift, p[1], p[2]);
        }
        return points;
    }
    // Plays these keyframes (no frames between): frame 0 shown, its mask made, no decals.
    void Animate(std::vector<std::vector<OpenMesh::Vec3d>> keyframes)
    {
        mesh->Keyframes() = std::move(keyframes);
        QVCAIOProp frames;
        frames.set_Inter_Frames(0);
        mesh->Interpolate_Animation(&frames);
        mesh->Playback_Goto(0);
        mask = Make_Mask(*mesh);
        decals.Clear();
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
    sample.Random().set_Ride_Surface(false);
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
    sample.Random().set_Ride_Surface(false);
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

// Three frames of the grid: squeezed to half its width, at full width (stretched twice),
// then shifted right so that its right part leaves the view.
TEST_F(MotionSampler, RidingDecalsStayOnTheirVerticesAndNewOnesFillStretchedSurface)
{
    Animate({Moved(0.5, 0.0), Moved(1.0, 0.0), Moved(1.0, 0.6)});
    sample.Random().set_Radius_Ratio(3.0);
    ASSERT_TRUE(QVCRandomSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals, &sample,
                                                        &decal));
    const std::vector<QVCDecal*> first = decals.Decals();
    const std::vector<int> first_vertices = Vertices();
    std::vector<double> radii;
    for (QVCDecal* d : first)
        radii.push_back(d->Radius());
    const double min_distance = QVCMotionSampler::Uncovered_Ratio * 3.0 * mesh->Avg_Edge();

    auto Go = [&](int frame) {
        mesh->Playback_Goto(frame);
        mask = Make_Mask(*mesh);
        ASSERT_TRUE(Move());
        ASSERT_GE(decals.Decals().size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            QVCDecal* d = decals.Decals()[i];
            ASSERT_EQ(d, first[i]);
            EXPECT_EQ(d->VertexIdx(), first_vertices[i]);
            EXPECT_EQ(d->Radius(), radii[i]);
            EXPECT_EQ(d->Point3D(), mesh->property(mesh->get_VPoint_Prop(),
                                                   mesh->vertex_handle(first_vertices[i])));
            EXPECT_EQ(d->Point2D(), Project(d->Point3D()));
        }
    };

    Go(1);
    const std::size_t stretched = decals.Decals().size();
    EXPECT_GT(stretched, first.size()); // the stretch opened gaps
    // Every vertex was a candidate: now no visible vertex lies uncovered, and the new decals
    // keep the uncovered distance from all others.
    for (QVCAppMesh::VertexHandle v : mesh->vertices()) {
        if (On_Border(v.idx()))
            continue;
        const OpenMesh::Vec3d p = mesh->property(mesh->get_VPoint_Prop(), v);
        double nearest = 1e9;
        for (QVCDecal* d : decals.Decals())
            nearest = std::min(nearest, (d->Point3D() - p).norm());
        EXPECT_LT(nearest, min_distance) << "vertex " << v.idx();
    }
    for (std::size_t i = first.size(); i < stretched; ++i) {
        EXPECT_TRUE(decals.Decals()[i]->Visible());
        for (std::size_t j = 0; j < stretched; ++j) {
            if (j != i) {
                EXPECT_GE((decals.Decals()[i]->Point3D() - decals.Decals()[j]->Point3D()).norm(),
                          min_distance);
            }
        }
    }

    // The same surface again: nothing to fill.
    Go(1);
    EXPECT_EQ(decals.Decals().size(), stretched);

    // Off the view a decal is hidden but stays where it was, and shows again on return.
    Go(2);
    int hidden = 0;
    for (QVCDecal* d : first)
        if (d->Point3D()[0] > 1.1) {
            EXPECT_FALSE(d->Visible());
            ++hidden;
        }
    EXPECT_GT(hidden, 0);
    Go(1);
    for (std::size_t i = 0; i < first.size(); ++i)
        if (!On_Border(first_vertices[i])) {
            EXPECT_TRUE(first[i]->Visible()) << "decal " << i;
        }
}

// View-sized splats ride points inside faces: each keeps its face, weights and radius and
// takes that point's place in every frame; stretched surface gets new ones from the first
// frame's candidates, kept the uncovered distance apart, and the same surface again gets none.
TEST_F(MotionSampler, ViewSizedDecalsRideTheirPointsOfTheFaces)
{
    Animate({Moved(0.5, 0.0), Moved(1.0, 0.0)});
    sample.Random().set_View_Sized(true);
    sample.Random().set_Spacing_Radii(1.3);
    ASSERT_TRUE(QVCRandomSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals, &sample,
                                                        &decal));
    ASSERT_GT(decals.Base_Radius(), 0.0);
    const std::vector<QVCDecal*> first = decals.Decals();
    ASSERT_GT(first.size(), 20u);
    std::vector<double> radii;
    for (QVCDecal* d : first) {
        ASSERT_GE(d->Ride_Face(), 0);
        radii.push_back(d->Radius());
    }
    const double min_distance =
        QVCMotionSampler::Uncovered_Ratio *
        QVCRandomSampler::Thinning_Distance(*mesh, sample.Random(), decal, decals);

    mesh->Playback_Goto(1);
    mask = Make_Mask(*mesh);
    ASSERT_TRUE(Move());
    const std::size_t stretched = decals.Decals().size();
    EXPECT_GT(stretched, first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        QVCDecal* d = decals.Decals()[i];
        ASSERT_EQ(d, first[i]);
        EXPECT_EQ(d->Radius(), radii[i]);
        EXPECT_LT((d->Point3D() - QVCDecalPlacement::Surface_Position(*mesh, d->Ride_Face(),
                                                                       d->Ride_Weights()))
                      .norm(),
                  1e-12);
        EXPECT_EQ(d->Point2D(), Project(d->Point3D()));
    }
    for (std::size_t i = first.size(); i < stretched; ++i) {
        QVCDecal* d = decals.Decals()[i];
        EXPECT_TRUE(d->View_Sized());
        EXPECT_GE(d->Ride_Face(), 0);
        EXPECT_GT(d->Radius(), 0.0);
        for (std::size_t j = 0; j < stretched; ++j)
            if (j != i) {
                EXPECT_GE((d->Point3D() - decals.Decals()[j]->Point3D()).norm(), min_distance);
            }
    }
    ASSERT_TRUE(Move());
    EXPECT_EQ(decals.Decals().size(), stretched);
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
