#include "decal/QVCDecalCntr.h"
#include "decal/QVCGEMap.h"
#include "param/QVCDecalParam.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVCOffscreenContext.h"

#include "DecalTestMesh.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using ZarvicImage::QVCAppMesh;
using ZarvicImage::QVCDecal;
using ZarvicImage::QVCDecalCntr;
using ZarvicImage::QVCDecalParam;
using ZarvicImage::QVCGEMap;
using namespace DecalTest;

namespace {

constexpr int kView = 256;

// The bunny (largest side 1, centred) seen from a fixed camera; its depth is captured into
// the projector, and decals sit on every 7th vertex the camera sees, with the sampler's radius
// rule: Radius_Ratio average edges, never below the longest edge at the centre.
struct BunnyPatches : testing::Test {
    QVUtils::QVCOffscreenContext gl;
    std::unique_ptr<QVCAppMesh> mesh;
    QVCDecalParam param;
    QVCDecalCntr decals;

    void SetUp() override
    {
        ASSERT_TRUE(gl.Create(kView, kView)) << gl.Error();
        mesh = Ready_Mesh(Model_Path("bunny.obj"),
                          QVMesh::QVCIOOption::IO_AABB | QVMesh::QVCIOOption::IO_Centerize, 1.0f);
        ASSERT_TRUE(mesh);
        glViewport(0, 0, kView, kView);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(30.0, 1.0, 0.5, 5.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0.4, 0.3, 2.2, 0, 0, 0, 0, 1, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        mesh->Render();
        glFinish();
        QVUtils::QVCOGLProjector::InstancePtr()->Init_UnProject();
        Place_Decals();
    }

    void Place_Decals()
    {
        const auto* projector = QVUtils::QVCOGLProjector::InstancePtr();
        const double base = param.Radius_Ratio() * mesh->Avg_Edge();
        int seen = 0;
        for (int v = 0; v < static_cast<int>(mesh->n_vertices()); ++v) {
            const OpenMesh::Vec3d p = Point(*mesh, v);
            double w[3];
            projector->Project(p[0], p[1], p[2], w);
            if (w[0] < 0 || w[1] < 0 || w[0] >= kView || w[1] >= kView)
                continue;
            if (w[2] > projector->Depth(int(w[0]), int(w[1])) + 2e-4)
                continue; // behind the surface the camera sees
            if (seen++ % 7 != 0)
                continue;
            QVCDecal* decal = New_Decal(*mesh, v, std::max(base, mesh->Max_VertexEdges()[v]));
            decal->Point2D() = OpenMesh::Vec3d(w[0], w[1], w[2]);
            decals.Decals().push_back(decal);
        }
    }
};

} // namespace

TEST_F(BunnyPatches, EveryVisibleDecalGetsAValidPatch)
{
    ASSERT_GT(decals.Decals().size(), 60u);
    QVCGEMap::InstancePtr()->Trick() = true;
    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));
    EXPECT_TRUE(All_Marks_Zero(*mesh));

    for (QVCDecal* d : decals.Decals()) {
        SCOPED_TRACE("centre " + std::to_string(d->VertexIdx()));
        const std::size_t n = d->VertexIndices().size();
        ASSERT_TRUE(d->is_Patch_Ready());
        ASSERT_EQ(d->VertexIndices()[0], d->VertexIdx());
        ASSERT_EQ(d->VertexArray().size(), n);
        ASSERT_EQ(d->ParameterArray().size(), n);
        ASSERT_EQ(d->TexCoordArray().size(), n);
        ASSERT_EQ(d->FaceArray().size(), 3 * d->FaceIndices().size());
        for (unsigned int position : d->FaceArray())
            ASSERT_LT(position, n);
        EXPECT_EQ(d->TexCoordArray()[0], OpenMesh::Vec2d(0.5, 0.5));

        // The radius is at least the longest edge at the centre: the whole one-ring is in.
        const std::set<int> patch(d->VertexIndices().begin(), d->VertexIndices().end());
        EXPECT_EQ(patch.size(), n);
        for (auto w : mesh->vv_range(mesh->vertex_handle(d->VertexIdx())))
            EXPECT_TRUE(patch.count(w.idx())) << "neighbour " << w.idx();

        // No vertex unfolds farther than the radius, since it is no farther along edges.
        double farthest = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const OpenMesh::Vec2d& t = d->TexCoordArray()[i];
            ASSERT_TRUE(std::isfinite(t[0]) && std::isfinite(t[1]));
            farthest = std::max(farthest, (t - OpenMesh::Vec2d(0.5, 0.5)).norm());
            EXPECT_LE(d->ParameterArray()[i].norm() / d->Scale(), d->Radius() * (1 + 1e-9));
        }
        EXPECT_NEAR(farthest, std::sqrt(2.0) / 2.0, 1e-12);

        // The window rectangle holds the projected centre.
        EXPECT_TRUE(d->Rectangle().is_Valid());
        EXPECT_TRUE(d->Rectangle().Intersect(std::trunc(d->Point2D()[0]),
                                             std::trunc(d->Point2D()[1])));
    }
}

// One builder serves every decal of a call, reusing its marks and lists: overlapping patches
// built one after another must come out as each built in a call of its own.
TEST_F(BunnyPatches, DecalsBuiltTogetherEqualEachBuiltAlone)
{
    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));
    EXPECT_TRUE(All_Marks_Zero(*mesh));
    for (QVCDecal* d : decals.Decals()) {
        SCOPED_TRACE("centre " + std::to_string(d->VertexIdx()));
        QVCDecalCntr alone;
        QVCDecal* a = New_Decal(*mesh, d->VertexIdx(), d->Radius());
        a->Point2D() = d->Point2D();
        alone.Decals().push_back(a);
        ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &alone, &param));
        ASSERT_TRUE(d->is_Patch_Ready());
        EXPECT_EQ(d->VertexIndices(), a->VertexIndices());
        EXPECT_EQ(d->FaceArray(), a->FaceArray());
        EXPECT_EQ(d->TexCoordArray(), a->TexCoordArray());
    }
}
