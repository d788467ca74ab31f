/*
 * Checks headless OpenGL drawing by reading pixels and state back: the buffers of a context,
 * projection to the window and back, the reset of a used context, and framebuffers that share one
 * context. OpenGL calls act on whichever context is current, so the order of Create, Make_Current
 * and Destroy decides what each read sees. Tests on the fixture start with a 64 x 48 context and a
 * known camera; the others set up what they need themselves.
 */
#include "utils/QVCOGLProjector.h"
#include "utils/QVCOffscreenContext.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

using namespace QVUtils;

namespace {

// A 64 x 48 headless context with a known camera: orthographic over [-1, 1]^2, z in [-1, 1].
struct GLFixture : ::testing::Test {
    QVCOffscreenContext gl;
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no OpenGL call is made
        // without a context.
        ASSERT_TRUE(gl.Create(64, 48)) << gl.Error();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

} // namespace

TEST_F(GLFixture, TriangleReadsBackThroughColourDepthAndStencil)
{
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    // The stencil test always passes and writes 5 wherever the depth test passes too, so the
    // stencil buffer records exactly the pixels drawn.
    glStencilFunc(GL_ALWAYS, 5, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColor3ub(255, 0, 0);
    glBegin(GL_TRIANGLES); // covers the lower-left half of the view, at depth z = 0
    glVertex3d(-1, -1, 0);
    glVertex3d(1, -1, 0);
    glVertex3d(-1, 1, 0);
    glEnd();
    glFinish();

    unsigned char inside[4], outside[4];
    // Pixel (5, 5) has its centre near (-0.83, -0.77), where x + y < 0, inside the triangle. Pixel
    // (60, 44) lies near (0.89, 0.85), on the other side of its long edge.
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    glReadPixels(60, 44, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_EQ(outside[0], 0);

    float depth_in = 0, depth_out = 0;
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth_in);
    glReadPixels(60, 44, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth_out);
    // The z range [-1, 1] maps to depths 0 to 1, so z = 0 lands at 0.5; the untouched pixel keeps
    // the cleared 1.0.
    EXPECT_NEAR(depth_in, 0.5f, 1e-6);
    EXPECT_EQ(depth_out, 1.0f);

    // Both start at values other than the expected ones, so a read that stores nothing fails.
    unsigned char stencil_in = 0, stencil_out = 9;
    glReadPixels(5, 5, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil_in);
    glReadPixels(60, 44, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil_out);
    EXPECT_EQ(stencil_in, 5);
    EXPECT_EQ(stencil_out, 0);
}

TEST_F(GLFixture, BufferBitsAreEnough)
{
    GLint stencil = 0, depth = 0;
    // This combined attachment can be queried only on a framebuffer object, so the context must
    // have one bound rather than a window's default framebuffer.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    EXPECT_GE(stencil, 1);
    EXPECT_GE(depth, 16);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // The matrix stacks and glBegin used in these tests exist only in the compatibility profile.
    EXPECT_TRUE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT);
}

TEST_F(GLFixture, ProjectorRoundTripAndLocks)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 64.0 / 48.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(1, 2, 5, 0, 0, 0, 0, 1, 0);

    QVCOGLProjector projector; // a private instance, so the process-wide one stays untouched
    // Captures the matrices and viewport as they are now, so the camera must be set first. Project
    // and UnProject then work from this one capture and must cancel out.
    projector.Init_Project();
    EXPECT_EQ(projector.Viewport()[2], 64);
    double win[3], back[3];
    projector.Project(0.3, -0.2, 0.4, win);
    projector.UnProject(win[0], win[1], win[2], back);
    EXPECT_NEAR(back[0], 0.3, 1e-9);
    EXPECT_NEAR(back[1], -0.2, 1e-9);
    EXPECT_NEAR(back[2], 0.4, 1e-9);

    // Locked: a new camera and viewport are not captured, but the depth is read afresh.
    const double captured_eye_z = projector.ModelviewMatrix()[14];
    projector.Project_Locked() = true;
    projector.View_Locked() = true;
    glLoadIdentity();
    glViewport(0, 0, 10, 10);
    glClearDepth(0.25);
    // A clear ignores the viewport and fills the whole 64 x 48 buffer. That is why the corner (63,
    // 47), far outside the new 10 x 10 viewport, must also read 0.25.
    glClear(GL_DEPTH_BUFFER_BIT);
    projector.Init_UnProject();
    EXPECT_EQ(projector.Viewport()[2], 64);
    EXPECT_EQ(projector.ModelviewMatrix()[14], captured_eye_z);
    EXPECT_NEAR(projector.Depth(0, 0), 0.25f, 1e-6);
    EXPECT_NEAR(projector.Depth(63, 47), 0.25f, 1e-6);

    projector.Project_Locked() = false;
    projector.View_Locked() = false;
    // Unlocking alone captures nothing; the next Init_Project takes the new viewport and matrix.
    projector.Init_Project();
    EXPECT_EQ(projector.Viewport()[2], 10);
    EXPECT_EQ(projector.ModelviewMatrix()[14], 0.0);
}

TEST(OffscreenContext, DepthIsZeroBeforeCapture)
{
    QVCOGLProjector projector;
    // No context exists here and nothing has been captured, so Depth must answer without touching
    // OpenGL or an empty buffer.
    EXPECT_EQ(projector.Depth(0, 0), 0.0f);
}

// What a drawing leaves behind in a kept context is gone after Reset_State: the state reads
// as in a context made just now.
TEST(OffscreenContext, ResetStateGivesTheStateOfANewContext)
{
    // Flattens the state of the current context into one list of numbers, so that two contexts can
    // be compared exactly and in a single step.
    auto state = [] {
        std::vector<double> s;
        for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_TEXTURE_2D, GL_STENCIL_TEST})
            s.push_back(glIsEnabled(cap));
        GLdouble m[16], clear[4];
        GLint viewport[4], unpack = 0, mode = 0;
        for (GLenum which : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX}) {
            glGetDoublev(which, m);
            s.insert(s.end(), m, m + 16);
        }
        glGetDoublev(GL_COLOR_CLEAR_VALUE, clear);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        s.insert(s.end(), clear, clear + 4);
        s.insert(s.end(), viewport, viewport + 4);
        s.push_back(unpack);
        s.push_back(mode);
        return s;
    };
    QVCOffscreenContext fresh, kept;
    ASSERT_TRUE(fresh.Create(32, 24)) << fresh.Error();
    // Read while this context is still current. Both contexts are 32 x 24 because the initial
    // viewport takes its size from them.
    const std::vector<double> expected = state();
    fresh.Destroy();

    ASSERT_TRUE(kept.Create(32, 24)) << kept.Error();
    for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_TEXTURE_2D, GL_STENCIL_TEST})
        glEnable(cap);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslated(1, 2, 3);
    // Leaves the matrix mode on projection, so that the mode itself differs from its default of
    // modelview.
    glMatrixMode(GL_PROJECTION);
    glClearColor(0.5f, 0.25f, 1, 1);
    glViewport(3, 4, 5, 6);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Shows that the changes are visible to the comparison; without it the test would pass even if
    // Reset_State did nothing.
    ASSERT_NE(state(), expected);

    ASSERT_TRUE(kept.Reset_State());
    EXPECT_EQ(state(), expected);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two framebuffers drawing with one context keep their own pixels, viewports and matrices,
// as with a context each.
TEST(OffscreenContext, SharedContextFramebuffersKeepTheirOwnPixels)
{
    QVCOffscreenContext owner, a, b;
    ASSERT_TRUE(owner.Create(1, 1)) << owner.Error();
    ASSERT_TRUE(a.Create_Sharing(owner, 40, 30)) << a.Error();
    ASSERT_TRUE(b.Create_Sharing(owner, 8, 8)) << b.Error();
    // Sharing with itself is refused and must leave the framebuffer made above intact, as it is
    // used below.
    EXPECT_FALSE(a.Create_Sharing(a, 4, 4));

    // ASSERT macros need a function returning void, and a failure leaves only this lambda. The two
    // lambdas that return a value use EXPECT instead.
    auto clear = [](QVCOffscreenContext& gl, float red) {
        ASSERT_TRUE(gl.Make_Current());
        glClearColor(red, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    };
    auto red_and_viewport = [](QVCOffscreenContext& gl) {
        EXPECT_TRUE(gl.Make_Current());
        unsigned char pixel[4] = {};
        // Reads the last pixel of each framebuffer, which lies outside the owner's 1 x 1.
        glReadPixels(gl.Width() - 1, gl.Height() - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        return std::vector<int>{pixel[0], viewport[2], viewport[3]};
    };
    clear(a, 1.0f);
    // The viewport and shift are set while a is current. Clearing b then switches away, and both
    // must be back when a is current again.
    glViewport(1, 2, 3, 4);
    glTranslated(5, 0, 0);
    clear(b, 0.0f);
    auto shift_x = [](QVCOffscreenContext& gl) {
        EXPECT_TRUE(gl.Make_Current());
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        return m[12];
    };
    EXPECT_EQ(shift_x(b), 0.0); // a new framebuffer starts with identity matrices
    EXPECT_EQ(shift_x(a), 5.0);
    EXPECT_EQ(red_and_viewport(a), (std::vector<int>{255, 3, 4}));
    EXPECT_EQ(red_and_viewport(b), (std::vector<int>{0, 8, 8}));
    ASSERT_TRUE(a.Make_Current());
    glViewport(0, 0, 40, 30);

    // The context outlives the framebuffer that made it.
    owner.Destroy();
    // The pixel held 255 before, so reading 0 proves that this clear really drew after the owner
    // was gone.
    clear(a, 0.0f);
    EXPECT_EQ(red_and_viewport(a), (std::vector<int>{0, 40, 30}));
}
