#pragma once

// A headless view with a mesh, a captured camera and a stencil mask, for the samplers' tests.

#include "analysis/QVCAppMesh.h"
#include "mesh/QVCIOOption.h"
#include "mesh/QVCTriStripKernel.h"
#include "sampling/QVCStencilMask.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVCOffscreenContext.h"
#include "utils/QVRandom.h"

#include "tests/support/TestFiles.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SamplerTest {

using ZarvicImage::QVCAppMesh;

// A mesh loaded the way the application loads it: edge statistics, KD-tree, vertex flags.
// Only a drawable mesh gets a vertex buffer, which needs a current OpenGL context.
inline std::unique_ptr<QVCAppMesh> Load_Mesh(const std::string& path, bool drawable = true)
{
    auto mesh = std::make_unique<QVCAppMesh>(new QVMesh::QVCTriStripKernel);
    QVMesh::QVCIOOption option(QVMesh::QVCIOOption::IO_AABB, 0.0f);
    if (drawable)
        option.Flags() |= QVMesh::QVCIOOption::IO_VBO;
    if (!mesh->Read_Mesh(path, option))
        return nullptr;
    mesh->Preprocess();
    mesh->Request_KDTree();
    mesh->Request_Vertex_Flags();
    return mesh;
}

// An n x n grid of unit cells on the plane z, lower-left corner (x0, y0), every cell split
// along the same diagonal (so inner vertices have six neighbours), as OBJ text lines.
inline std::string Grid_Obj(int n, double x0, double y0, double step, double z, int first = 1)
{
    std::string text;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            text += "v " + std::to_string(x0 + i * step) + " " + std::to_string(y0 + j * step) +
                    " " + std::to_string(z) + "\n";
    auto id = [&](int i, int j) { return std::to_string(first + j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            text += "f " + id(i, j) + " " + id(i + 1, j) + " " + id(i + 1, j + 1) + "\n";
            text += "f " + id(i, j) + " " + id(i + 1, j + 1) + " " + id(i, j + 1) + "\n";
        }
    return text;
}

// A size x size view. Tests set a camera, capture it into the projector and build the mask.
struct Scene : ::testing::Test {
    static constexpr int kSize = 200;
    QVUtils::QVCOffscreenContext gl;
    bool saved_fix_rand = true;

    void SetUp() override
    {
        ASSERT_TRUE(gl.Create(kSize, kSize)) << gl.Error();
        glViewport(0, 0, kSize, kSize);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        saved_fix_rand = QVUtils::g_Fix_Rand;
        QVUtils::g_Fix_Rand = true;
    }
    void TearDown() override { QVUtils::g_Fix_Rand = saved_fix_rand; }

    // Looks at the middle of the mesh's box from the front (+z), the box filling most of the
    // view, with a perspective camera.
    static void Look_At_Front(const QVCAppMesh& mesh)
    {
        const auto& box = mesh.get_AABB();
        const OpenMesh::Vec3d c = box.Center();
        const double r = 0.5 * box.Diagonal().norm();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40.0, 1.0, r * 0.5, r * 6.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(c[0], c[1], c[2] + 3.0 * r, c[0], c[1], c[2], 0, 1, 0);
        Capture();
    }
    // An orthographic camera looking down -z over [-half, half]^2.
    static void Look_Down_Z(double half)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-half, half, -half, half, -3.0, 3.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Capture();
    }
    static void Capture()
    {
        QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
        projector->Project_Locked() = false;
        projector->View_Locked() = false;
        projector->Init_Project();
    }
    // A mask of the mesh with its depth map, as the Sample stage makes it.
    static std::unique_ptr<ZarvicImage::QVCStencilMask> Make_Mask(QVCAppMesh& mesh)
    {
        auto mask = std::make_unique<ZarvicImage::QVCStencilMask>();
        EXPECT_TRUE(mask->Create(&mesh, 2));
        return mask;
    }
    // Window position and depth of a mesh point under the captured camera.
    static OpenMesh::Vec3d Project(const OpenMesh::Vec3d& p)
    {
        double w[3];
        QVUtils::QVCOGLProjector::InstancePtr()->Project(p[0], p[1], p[2], w);
        return OpenMesh::Vec3d(w[0], w[1], w[2]);
    }
};

} // namespace SamplerTest
