/*
 * Renders a decal container into a 64 x 64 offscreen view and judges the result by reading pixels
 * back, and also checks the decal's own state and the container's ownership of its decals. The
 * fixture first creates the GL context, then sets the view, the ink texture, a mesh and four
 * decals. Each rendering test then alters some decals or options, calls Render and samples known
 * pixels. Two tests need no GL context: they look at a fresh or reset decal and count deletions.
 * The projector is a shared instance, so the viewport written to it outlives a test.
 */
#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "mesh/QVCIOOption.h"
#include "param/QVCDecalCntrProp.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVCOffscreenContext.h"

#include "tests/support/TestFiles.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace ZarvicImage;

namespace {

// Makes one unit 32 pixels, so the quadrant centres fall on whole pixels: 32 x (-0.5 + 1) = 16 and
// 32 x (0.5 + 1) = 48.
constexpr int kSize = 64;
typedef std::array<unsigned char, 4> RGBA;

// A 64 x 64 white view over [-1, 1]^2 (window pixel = 32 x (coordinate + 1)), the projector's
// viewport set to it, and four decals, one per quadrant, each a textured square of black ink.
struct DecalCntrFixture : testing::Test {
    // Declared first and so destroyed last: the context outlives the decals and the mesh.
    QVUtils::QVCOffscreenContext gl;
    QVCDecalCntr decals;
    QVCAppMesh mesh; // gives the marker size only
    unsigned int ink = 0;

    void SetUp() override
    {
        ASSERT_TRUE(gl.Create(kSize, kSize)) << gl.Error();
        int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
        vp[0] = vp[1] = 0;
        vp[2] = vp[3] = kSize;
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        const unsigned char black[2 * 2 * 4] = {0, 0, 0, 255, 0, 0, 0, 255,
                                                0, 0, 0, 255, 0, 0, 0, 255};
        glGenTextures(1, &ink);
        glBindTexture(GL_TEXTURE_2D, ink);
        // The default minifying filter reads mipmaps. With just level 0 uploaded, the texture
        // would be incomplete and the ink would not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
        glBindTexture(GL_TEXTURE_2D, 0);

        QVMesh::QVCIOOption option(QVMesh::QVCIOOption::IO_AABB, 0.0f);
        ASSERT_TRUE(mesh.Read_Mesh(
            Write_Scratch("big.obj", "v -20 -20 0\nv 20 -20 0\nv 0 20 0\nf 1 2 3\n"), option));

        // Quadrant centres, in order: left-bottom, right-bottom, left-top, right-top.
        const double cx[] = {-0.5, 0.5, -0.5, 0.5}, cy[] = {-0.5, -0.5, 0.5, 0.5};
        for (int k = 0; k < 4; ++k)
            decals.Decals().push_back(Square(cx[k], cy[k]));
    }
    void TearDown() override { glDeleteTextures(1, &ink); }

    // A ready decal: a 0.4-wide square patch with texture coordinates and the ink texture.
    QVCDecal* Square(double cx, double cy) const
    {
        // Ownership passes to the container the decal is pushed into, which deletes it in Clear or
        // in its destructor.
        auto* d = new QVCDecal();
        const double h = 0.2;
        d->VertexArray() = {{cx - h, cy - h, 0}, {cx + h, cy - h, 0}, {cx + h, cy + h, 0},
                            {cx - h, cy + h, 0}};
        // Indices are positions in VertexArray. The two counter-clockwise triangles share the
        // diagonal from corner 0 to corner 2.
        d->FaceArray() = {0, 1, 2, 0, 2, 3};
        d->TexCoordArray() = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        d->TextureID() = ink;
        d->Point3D() = OpenMesh::Vec3d(cx, cy, 0);
        // For cx = -0.5, px is 16 and the rectangle runs from 6 to 26, while the patch covers 9.6
        // to 22.4. The rectangle's outline therefore lies clear of the ink.
        const double px = 32 * (cx + 1), py = 32 * (cy + 1);
        d->Point2D() = OpenMesh::Vec3d(px, py, 0.5);
        d->Rectangle().Create(QVUtils::Pnt2d(px - 10, py - 10), QVUtils::Pnt2d(px + 10, py + 10));
        return d;
    }

    QVCDecal& decal(int k) { return *decals.Decals()[k]; }

    static RGBA Pixel(int x, int y)
    {
        RGBA rgba{};
        glFinish();
        // Rows count from the bottom of the window, so y = 16 is in the lower half. Reading
        // ignores the viewport, which lets a test shrink the viewport and still sample every
        // quadrant.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    static bool is_White(int x, int y) { return Pixel(x, y) == RGBA{255, 255, 255, 255}; }
    // Whether a pixel of the colour lies within one pixel of (x, y).
    static bool Near(int x, int y, RGBA colour)
    {
        // One pixel of slack each way, because a line on a pixel boundary may be rasterised to
        // either side of it.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Pixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
    // Window pixel of quadrant k's centre.
    static int X(int k) { return k % 2 ? 48 : 16; }
    // Quadrant 2, for example, gives X = 16 and Y = 48, the left-top centre, matching the order in
    // which SetUp adds the decals.
    static int Y(int k) { return k < 2 ? 16 : 48; }
};

} // namespace

TEST(DecalTest, NewDecalIsVisibleAndNotReady)
{
    QVCDecal d;
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(d.Boundary());
    EXPECT_EQ(d.VertexIdx(), -1);
    EXPECT_EQ(d.Scale(), 1.0);
    EXPECT_FALSE(d.Rectangle().is_Valid());
    EXPECT_FALSE(d.is_Patch_Ready());
    EXPECT_FALSE(d.is_Texture_Ready());

    d.VertexArray().push_back({0, 0, 0});
    d.FaceArray() = {0, 0, 0};
    d.TexCoordArray().push_back({0, 0});
    d.TextureID() = 3;
    d.Rectangle().Create(QVUtils::Pnt2d(0, 0), QVUtils::Pnt2d(4, 4));
    d.Radius() = 2.0;
    EXPECT_TRUE(d.is_Patch_Ready());
    EXPECT_TRUE(d.is_Texture_Ready());
    // The texture name survives the reset, yet is_Texture_Ready turns false: a nonzero name is not
    // enough without texture coordinates.
    d.Parameterize_Init();
    EXPECT_FALSE(d.is_Patch_Ready());
    EXPECT_FALSE(d.is_Texture_Ready());
    EXPECT_FALSE(d.Rectangle().is_Valid());
    EXPECT_EQ(d.TextureID(), 3u); // only the patch is forgotten
    EXPECT_EQ(d.Radius(), 2.0);
}

// Decal 0 is the control; each of the others breaks one condition for being drawn, so a white
// centre points to the check that stopped it.
TEST_F(DecalCntrFixture, DecalPassDrawsOnlyVisibleReadyDecals)
{
    decal(1).Visible() = false;
    decal(2).TexCoordArray().clear(); // a texture but no coordinates
    decal(3).TextureID() = 0;         // coordinates but no texture
    QVCDecalCntrProp prop;
    prop.set_Decal(true);
    decals.Render(&mesh, &prop);
    EXPECT_EQ(Pixel(X(0), Y(0)), (RGBA{0, 0, 0, 255}));
    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE(is_White(X(k), Y(k))) << k;
    // The nearest patches end at 22.4 and start again at 41.6.
    EXPECT_TRUE(is_White(32, 32)); // between the patches
}

TEST_F(DecalCntrFixture, MarkerPassesSkipInvisibleDecals)
{
    decal(1).Visible() = false;
    decal(0).Boundary() = true;
    QVCDecalCntrProp prop;
    // The decal pass stays off, so the centre pixel shows the point marker and not the black ink.
    prop.set_Point2D(true);
    prop.set_Rectangle(true);
    prop.set_Boundary(true);
    decals.Render(&mesh, &prop);
    const RGBA red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const bool shown = k != 1;
        EXPECT_EQ(Pixel(X(k), Y(k)) == red, shown);
        // The middle of the rectangle's bottom edge.
        EXPECT_EQ(Near(X(k), Y(k) - 10, k == 0 ? red : blue), shown);
        // Must hold for the hidden decal too, where neither colour may appear.
        EXPECT_FALSE(Near(X(k), Y(k) - 10, k == 0 ? blue : red));
    }

    // Without the Boundary option every rectangle is blue.
    glClear(GL_COLOR_BUFFER_BIT);
    // Decal 0 keeps its own Boundary flag, so the change to blue comes from the option alone.
    prop.set_Boundary(false);
    decals.Render(&mesh, &prop);
    EXPECT_TRUE(Near(X(0), Y(0) - 10, blue));
    EXPECT_FALSE(Near(X(0), Y(0) - 10, red));

    // Centre spheres (lit, so some shade of their colour) only at visible decals.
    glClear(GL_COLOR_BUFFER_BIT);
    prop.set_Point2D(false);
    prop.set_Rectangle(false);
    prop.set_Point3D(true);
    decals.Render(&mesh, &prop);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(is_White(X(k), Y(k)), k == 1) << k;
}

TEST_F(DecalCntrFixture, NullMeshOrOptionsDrawNothingAndKeepTheState)
{
    QVCDecalCntrProp all;
    all.set_Decal(true);
    all.set_Point2D(true);
    all.set_Point3D(true);
    all.set_Rectangle(true);
    // Differs from the projector's 64 x 64 viewport, so a viewport left behind by Render would
    // show up in the check for 40 below.
    glViewport(0, 0, 40, 40);
    decals.Render(nullptr, &all);
    decals.Render(&mesh, nullptr);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(is_White(X(k), Y(k))) << k;

    // A full render restores viewport, matrices and switches.
    decals.Render(&mesh, &all);
    GLint vp[4], mode = 0;
    glGetIntegerv(GL_VIEWPORT, vp);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(vp[2], 40);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The first entry of an orthographic matrix is 2 / (right - left), here 2 / 2 = 1. A leftover
    // projection 64 units wide would give 0.03125.
    EXPECT_EQ(projection[0], 1.0); // still the [-1, 1] orthographic view
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(DecalCntrTest, ClearDeletesEveryDecal)
{
    // Counts live objects: the constructor adds one and the virtual destructor, reached through a
    // QVCDecal pointer, takes one away.
    struct Counted : QVCDecal {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    {
        QVCDecalCntr decals;
        decals.Decals() = {new Counted(&alive), new Counted(&alive)};
        decals.Clear();
        EXPECT_EQ(alive, 0);
        EXPECT_TRUE(decals.Decals().empty());
        // Clearing an empty container must be harmless, and the container must still accept decals
        // afterwards.
        decals.Clear();
        decals.Decals().push_back(new Counted(&alive));
    }
    EXPECT_EQ(alive, 0); // the container's destructor deletes the rest
}
