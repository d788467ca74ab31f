/*
 * Gives graphics tests a headless OpenGL context with helpers to put ink grids on it and read
 * pixels back. SetUp makes the context first, then points the projector's shared viewport at it
 * and clears to white, so ink shows up by colour alone. The helpers work only after SetUp has run.
 */
#pragma once

#include "stamp/QVCDecalGrid.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVCOffscreenContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace StampTest {

// A 96 x 64 headless context on a white background, with the projector's viewport set to it
// (the containers draw in the projector's window pixels).
struct GLFixture : ::testing::Test {
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;
    QVUtils::QVCOffscreenContext gl;

    void SetUp() override
    {
        ASSERT_TRUE(gl.Create(kWidth, kHeight)) << gl.Error();
        int* viewport = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
        viewport[0] = 0;
        viewport[1] = 0;
        viewport[2] = kWidth;
        viewport[3] = kHeight;
        Clear_White();
    }
    // The setting is static, so a test that turned it on would otherwise hand it on to the next
    // one.
    void TearDown() override { ZarvicImage::QVCDecalGrid::Force_Power_Of_Two(false); }

    static void Clear_White()
    {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    static std::array<unsigned char, 4> Pixel(int x, int y)
    {
        std::array<unsigned char, 4> rgba{};
        glFinish();
        // OpenGL counts y from the bottom row, so (0, 0) is the lower left pixel.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    static bool is_Black(int x, int y)
    {
        auto p = Pixel(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
    static bool is_White(int x, int y)
    {
        auto p = Pixel(x, y);
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    }

    // A grid fully covered with ink, with its texture.
    static ZarvicImage::QVCDecalGrid* Ink_Grid(double x0, double y0, int w, int h)
    {
        // The caller takes over the returned grid. A failed texture marks the test as failed, but
        // the grid still comes back.
        auto* g = new ZarvicImage::QVCDecalGrid(QVUtils::Pnt2d(x0, y0), w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                g->Points().emplace_back(x, y);
        EXPECT_TRUE(g->Create_Texture());
        return g;
    }
};

} // namespace StampTest
