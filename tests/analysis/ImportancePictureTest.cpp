/*
 * Draws small meshes into an offscreen OpenGL context and checks that the vertex buffer and the
 * final pixels agree with the mesh's own data. The fixture sets up the context and a plain view;
 * the tests then change colours or positions on a mesh that already has a buffer and read the
 * bytes back. The context must exist before a mesh is read with the VBO option.
 */
#include "analysis/QVCAppMesh.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCTriStripKernel.h"
#include "mesh/QVCVBO.h"
#include "utils/QVCOffscreenContext.h"

#include "AnalysisTestFiles.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

using ZarvicImage::QVCAppMesh;
using ZarvicImage::QVCShadeInput;

namespace {

constexpr int kSize = 64;

// GoogleTest builds a new fixture for each test, so no GL state carries over. If creating the
// context fails, the fatal assertion in SetUp keeps the test body from running.
struct ImportancePicture : testing::Test {
    QVUtils::QVCOffscreenContext gl;
    void SetUp() override
    {
        ASSERT_TRUE(gl.Create(kSize, kSize)) << gl.Error();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With both matrices otherwise identity, x and y from -1 to 1 fill the picture, making
        // each pixel 1/32 wide.
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Leaves no array buffer bound afterwards.
    static std::vector<unsigned char> Buffer_Bytes(const QVOGLExt::QVCVBO& vbo, size_t offset,
                                                   size_t size)
    {
        std::vector<unsigned char> bytes(size);
        glBindBuffer(GL_ARRAY_BUFFER, vbo.ID());
        glGetBufferSubData(GL_ARRAY_BUFFER, offset, size, bytes.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return bytes;
    }
};

} // namespace

// The importance image: grey vertex colours from the inverse importance, drawn unlit.
TEST_F(ImportancePicture, ShadedQuadRendersItsImportanceGreys)
{
    // The left edge faces the light (importance 0.43); the other vertices turn away from it
    // (importance 1).
    QVCAppMesh mesh(new QVMesh::QVCTriStripKernel);
    QVMesh::QVCIOOption option(QVMesh::QVCIOOption::IO_VBO | QVMesh::QVCIOOption::IO_AABB, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("halves.obj",
                                             "v -1 -1 0\nv 0 -1 0\nv 0 1 0\nv -1 1 0\n"
                                             "v 1 -1 0\nv 1 1 0\n"
                                             "f 1 2 3\nf 1 3 4\nf 2 5 6\nf 2 6 3\n"),
                               option));
    ASSERT_TRUE(mesh.has_VBO());
    for (int i : {0, 3})
        mesh.set_normal(mesh.vertex_handle(i), OpenMesh::Vec3d(0, 0, 1));
    for (int i : {1, 2, 4, 5})
        mesh.set_normal(mesh.vertex_handle(i), OpenMesh::Vec3d(0, 0, -1));
    QVCShadeInput shade;
    // With this light s equals the normal's z: 1 on the left edge, giving 0.43, and -1 elsewhere,
    // giving 1. The gradient stretches these to 0 and 255.
    shade.Light_Vec = QVUtils::Vec3d(0, 0, -1);
    mesh.Request_Shade(&shade);
    mesh.Request_Importance(&shade);
    mesh.Convert_To_Gradient(QVCAppMesh::GetImportanceInv());

    // The colour block of the buffer was refreshed with the new greys.
    const size_t n = mesh.n_vertices();
    const std::vector<unsigned char> colours =
        Buffer_Bytes(*mesh.get_VBOPtr(), mesh.VBO_Colors_Offset(), n * 3);
    EXPECT_EQ(std::memcmp(colours.data(), mesh.vertex_colors(), n * 3), 0);
    EXPECT_EQ(mesh.color(mesh.vertex_handle(0)), OpenMesh::Vec3uc(0, 0, 0));
    EXPECT_EQ(mesh.color(mesh.vertex_handle(5)), OpenMesh::Vec3uc(255, 255, 255));

    QVMesh::QVCRenderInfo& info = *mesh.get_RenderInfo();
    info.set_Color_Mode(QVMesh::QVCRenderInfo::VERTEX_COLOR);
    // Lighting would alter the greys and spoil the comparison with the vertex colours.
    info.set_Light_Mode(false);
    mesh.Render();
    std::vector<unsigned char> pixels(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Samples lie at pixel centres, so column 0 expects 255 * 0.5 / 32, about 4, and column 31
    // about 251.
    auto grey = [&](int x, int y) { return pixels[(y * kSize + x) * 4]; };
    // Left half: from black at x = -1 to white at x = 0; right half: white throughout.
    for (int x = 0; x < kSize / 2; ++x)
        EXPECT_NEAR(grey(x, 30), 255.0 * (x + 0.5) / (kSize / 2), 1.0) << "column " << x;
    for (int x = kSize / 2; x < kSize; ++x)
        EXPECT_EQ(grey(x, 30), 255) << "column " << x;
}

TEST_F(ImportancePicture, TransformsRefreshThePositionBlock)
{
    QVCAppMesh mesh;
    QVMesh::QVCIOOption option(QVMesh::QVCIOOption::IO_VBO, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("moved.obj", "v 0 -3 0\nv 1 -2 0\nv 0 -1 1\nf 1 2 3\n"),
                               option));
    mesh.Apply_Gravity();
    const size_t n = mesh.n_vertices();
    // Positions start at offset 0 and take three doubles, 24 bytes, per vertex.
    const std::vector<unsigned char> points = Buffer_Bytes(*mesh.get_VBOPtr(), 0, n * 24);
    EXPECT_EQ(std::memcmp(points.data(), mesh.points(), n * 24), 0);
    EXPECT_EQ(mesh.point(mesh.vertex_handle(0)), OpenMesh::Vec3d(0, 0, 0));
}
