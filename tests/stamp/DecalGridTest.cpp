/*
 * Tests one ink grid: its plain state, what a copy takes over, and the OpenGL texture made from
 * its ink points. The state tests run without the OpenGL fixture, while the texture tests use it,
 * create a texture, read it back from the driver and compare it texel by texel with the points.
 * Ownership runs through the texture tests: a grid deletes its texture name on destruction unless
 * its sharing flag is set, and clearing forgets the name without deleting it. A copy starts with
 * the same name and flag as its source, so the flag has to be set on a copy before either of the
 * two dies.
 */
#include "stamp/QVCDecalGrid.h"

#include "StampGLFixture.h"
#include "tests/support/ClassicScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ZarvicImage;
using QVUtils::Pnt2d;
using QVUtils::Pnt2s;

namespace {

// A texture's base level as read back from the driver, four bytes per texel.
struct Texture_Info {
    int width = 0, height = 0;
    std::vector<unsigned char> texels; // RGBA rows from the bottom
};

// Binds the texture to query it and leaves nothing bound, so do not call it where a binding must
// survive.
Texture_Info Read_Texture(unsigned int id)
{
    Texture_Info info;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &info.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &info.height);
    // The size must be known before this, since glGetTexImage writes width x height x 4 bytes
    // without checking the buffer.
    info.texels.resize(static_cast<size_t>(info.width) * info.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, info.texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return info;
}

// Every texel on a point is opaque black, every other one transparent white.
void Expect_Ink(const Texture_Info& tex, const std::vector<Pnt2s>& points)
{
    // Walks the whole texture, not just the grid's part: for a 5 x 3 grid in an 8 x 4 texture,
    // columns 5 to 7 and row 3 must be transparent as well.
    for (int y = 0; y < tex.height; ++y)
        for (int x = 0; x < tex.width; ++x) {
            bool ink = std::find(points.begin(), points.end(), Pnt2s(x, y)) != points.end();
            const unsigned char* t = &tex.texels[(static_cast<size_t>(y) * tex.width + x) * 4];
            // Widened to int so that a mismatch prints as plain numbers.
            std::vector<int> got(t, t + 4);
            std::vector<int> want = ink ? std::vector<int>{0, 0, 0, 255}
                                        : std::vector<int>{255, 255, 255, 0};
            EXPECT_EQ(got, want) << "texel " << x << "," << y;
        }
}

// `s` and `t` are the shares of the texture's width and height that the grid fills. The corners
// run counter-clockwise from the origin.
void Expect_Tex_Coords(const QVCDecalGrid& g, double s, double t)
{
    // A failed ASSERT leaves just this helper, which is enough to keep the loop from indexing a
    // short vector.
    ASSERT_EQ(g.Tex_Coords().size(), 4u);
    const Pnt2d want[4] = {{0, 0}, {s, 0}, {s, t}, {0, t}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(g.Tex_Coords()[i].x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(g.Tex_Coords()[i].y, want[i].y) << i;
    }
}

// An L of ink in a 5 x 3 grid, with the top-right corner.
std::vector<Pnt2s> L_Points() { return {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {4, 2}}; }

using DecalGridGL = StampTest::GLFixture;

} // namespace

TEST(DecalGridTest, DefaultsAndClear)
{
    QVCDecalGrid g(Pnt2d(1, 2), 5, 3);
    EXPECT_EQ(g.TextureID(), 0u);
    EXPECT_TRUE(g.Tex_Coords().empty());
    EXPECT_FALSE(g.Share_Texture());
    EXPECT_FALSE(g.Stamp_Flag());
    EXPECT_FALSE(g.Boundary_Flag());
    EXPECT_TRUE(g.Enabled());
    g.Points() = L_Points();
    // The area is the number of ink points, not the 15 pixels of the rectangle.
    EXPECT_EQ(g.Texture_Area(), 6);

    // Each flag is moved off its default first, so the checks after Clear can't pass by accident.
    g.Stamp_Flag() = g.Boundary_Flag() = g.Share_Texture() = true;
    g.Enabled() = false;
    g.XForm().Angle() = 12;
    g.Clear();
    EXPECT_DOUBLE_EQ(g.Width(), 0);
    EXPECT_EQ(g.Texture_Area(), 0);
    EXPECT_FALSE(g.Stamp_Flag() || g.Boundary_Flag() || g.Share_Texture());
    // Enabled goes back to true, unlike the other flags, which go to false.
    EXPECT_TRUE(g.Enabled());
    // Clear leaves the transform alone; code that reuses a cleared grid has to reset it itself.
    EXPECT_DOUBLE_EQ(g.XForm().Angle(), 12);
}

TEST(DecalGridTest, CopyTakesEveryFieldButTheXForm)
{
    QVCDecalGrid g(Pnt2d(1, 2), 5, 3);
    g.Points() = L_Points();
    g.TextureID() = 77; // a name only: never created, never deleted
    // The copy takes this flag too, so neither destructor tries to delete the made-up name 77.
    g.Share_Texture() = true;
    g.Tex_Coords() = {Pnt2d(0, 0), Pnt2d(1, 0), Pnt2d(1, 1), Pnt2d(0, 1)};
    g.Boundary_Flag() = true;
    g.Enabled() = false;
    g.XForm().Translation() = Pnt2d(4, 4);

    QVCDecalGrid copy(g);
    EXPECT_EQ(copy.TextureID(), 77u);
    EXPECT_EQ(copy.Points(), g.Points());
    EXPECT_EQ(copy.Tex_Coords().size(), 4u);
    EXPECT_TRUE(copy.Share_Texture());
    EXPECT_TRUE(copy.Boundary_Flag());
    EXPECT_FALSE(copy.Enabled());
    // Corners are pixel positions with both ends included: 1 + 5 - 1 = 5.
    EXPECT_DOUBLE_EQ(copy.Corners()[2].x, 5);
    // The copy starts with a zero transform, so callers that want the same placement must assign
    // it separately.
    EXPECT_TRUE(copy.XForm().is_Zero());

    // The copy shares the ink pixels until one of the two changes them.
    const std::vector<QVUtils::Pnt2s> before = g.Points();
    // Writing through the copy must detach its points; the original's list stays as it was.
    copy.Points().emplace_back(0, 0);
    EXPECT_EQ(g.Points(), before);
    // The same the other way round: emptying the original must not empty the copy, which keeps the
    // earlier points plus the one added.
    g.Clear();
    EXPECT_EQ(copy.Points().size(), before.size() + 1);
}

TEST_F(DecalGridGL, InkTextureInTheGridsOwnSize)
{
    ASSERT_TRUE(QVCDecalGrid::is_NPOT_Texture()) << "Mesa offers non-power-of-two textures";
    QVCDecalGrid g(Pnt2d(10, 20), 5, 3);
    g.Points() = L_Points();
    ASSERT_TRUE(g.Create_Texture());
    ASSERT_NE(g.TextureID(), 0u);
    EXPECT_FALSE(g.Share_Texture());

    Texture_Info tex = Read_Texture(g.TextureID());
    EXPECT_EQ(tex.width, 5);
    EXPECT_EQ(tex.height, 3);
    Expect_Ink(tex, g.Points());
    // The texture has exactly the grid's size, so the coordinates span it completely.
    Expect_Tex_Coords(g, 1.0, 1.0);
}

TEST_F(DecalGridGL, InkTextureInPowerOfTwoSizes)
{
    // The switch is static and affects every grid, so it is set before the first texture is made.
    QVCDecalGrid::Force_Power_Of_Two(true);
    EXPECT_FALSE(QVCDecalGrid::is_NPOT_Texture());
    QVCDecalGrid g(Pnt2d(10, 20), 5, 3);
    g.Points() = L_Points();
    ASSERT_TRUE(g.Create_Texture());
    Texture_Info tex = Read_Texture(g.TextureID());
    EXPECT_EQ(tex.width, 8);
    EXPECT_EQ(tex.height, 4);
    Expect_Ink(tex, g.Points());
    // Sizes are rounded up, 5 to 8 and 3 to 4, so the grid fills 0.625 by 0.75 of the texture.
    Expect_Tex_Coords(g, 5.0 / 8.0, 3.0 / 4.0);

    struct Case {
        int w, h, tw, th;
    } cases[] = {{2, 2, 2, 2}, {1, 1, 2, 2}, {9, 17, 16, 32}, {16, 3, 16, 4}};
    // Exact powers stay as they are (2, 16), 9 and 17 go up to 16 and 32, and a side of 1 becomes
    // 2, the smallest size used.
    for (const Case& c : cases) {
        QVCDecalGrid sized(Pnt2d(0, 0), c.w, c.h);
        // One ink pixel in the grid's far corner shows a wrong row length or a shift at once.
        sized.Points().emplace_back(c.w - 1, c.h - 1);
        ASSERT_TRUE(sized.Create_Texture());
        Texture_Info t = Read_Texture(sized.TextureID());
        EXPECT_EQ(t.width, c.tw) << c.w << " x " << c.h;
        EXPECT_EQ(t.height, c.th) << c.w << " x " << c.h;
        Expect_Ink(t, sized.Points());
    }
}

TEST_F(DecalGridGL, TextureParameters)
{
    QVCDecalGrid g(Pnt2d(0, 0), 4, 4);
    // No ink point is set: a texture needs a size, not ink.
    ASSERT_TRUE(g.Create_Texture());
    glBindTexture(GL_TEXTURE_2D, g.TextureID());
    GLint wrap_s = 0, wrap_t = 0, min_filter = 0, mag_filter = 0, format = 0;
    // Starts at zeros, so the ones expected below must have come from OpenGL.
    GLfloat border[4] = {0, 0, 0, 0};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(wrap_s, GL_CLAMP);
    EXPECT_EQ(wrap_t, GL_CLAMP);
    // Ink is drawn texel for pixel, also when a copy is turned; the earlier pictures blended.
    EXPECT_EQ(min_filter, GL_NEAREST);
    EXPECT_EQ(mag_filter, GL_NEAREST);
    EXPECT_EQ(format, GL_RGBA8);
    {
        // The classic stage lasts to the end of this block, and the texture is made again inside
        // it because the filters are set at creation.
        ZarvicTest::Classic_Scope classic;
        ASSERT_TRUE(g.Create_Texture());
        glBindTexture(GL_TEXTURE_2D, g.TextureID());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(min_filter, GL_LINEAR);
        EXPECT_EQ(mag_filter, GL_LINEAR);
    }
    // These values were read from the first texture. With GL_CLAMP, linear filtering mixes in the
    // border at the edges, so transparent white keeps dark fringes away.
    EXPECT_FLOAT_EQ(border[0], 1.0f);
    EXPECT_FLOAT_EQ(border[1], 1.0f);
    EXPECT_FLOAT_EQ(border[2], 1.0f);
    EXPECT_FLOAT_EQ(border[3], 0.0f);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0) << "the previous binding is restored";
}

TEST_F(DecalGridGL, EmptyGridMakesNoTexture)
{
    // A default grid has no size, so creation is refused and the name stays 0.
    QVCDecalGrid g;
    EXPECT_FALSE(g.Create_Texture());
    EXPECT_EQ(g.TextureID(), 0u);
}

TEST_F(DecalGridGL, OwnTextureDiesWithTheGridSharedOneDoesNot)
{
    // Kept outside the block because the grid that knows the name is gone when it is checked.
    GLuint id = 0;
    {
        QVCDecalGrid g(Pnt2d(0, 0), 4, 4);
        ASSERT_TRUE(g.Create_Texture());
        id = g.TextureID();
        {
            QVCDecalGrid copy(g);
            // Needed before the inner block ends: the copy took over a false flag along with the
            // name and would otherwise delete the original's texture.
            copy.Share_Texture() = true;
        }
        EXPECT_TRUE(glIsTexture(id)) << "a sharing copy never deletes the texture";
    }
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(DecalGridGL, ClearForgetsTheTextureWithoutDeletingIt)
{
    QVCDecalGrid g(Pnt2d(0, 0), 4, 4);
    ASSERT_TRUE(g.Create_Texture());
    // Saved first, since after Clear the grid no longer knows the name and the test has to delete
    // the texture itself.
    GLuint id = g.TextureID();
    g.Clear();
    EXPECT_EQ(g.TextureID(), 0u);
    EXPECT_TRUE(glIsTexture(id));
    glDeleteTextures(1, &id);
}

TEST_F(DecalGridGL, MakingATextureAgainReplacesTheOwnOne)
{
    QVCDecalGrid g(Pnt2d(0, 0), 4, 4);
    ASSERT_TRUE(g.Create_Texture());
    GLuint first = g.TextureID();
    // The added point makes the new content differ from the old, so a texture left unchanged would
    // be noticed.
    g.Points().emplace_back(1, 1);
    ASSERT_TRUE(g.Create_Texture());
    // The old name was freed first, so OpenGL may hand it out again.
    if (g.TextureID() != first) {
        EXPECT_FALSE(glIsTexture(first));
    }
    Expect_Ink(Read_Texture(g.TextureID()), g.Points());
}
