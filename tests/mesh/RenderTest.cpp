/*
 * Draws small meshes into an offscreen 64 x 64 context and judges the renderers by the pixels read
 * back. The fixture gives each test a fresh context with a fixed view, so a vertex position
 * converts directly to a pixel and expected colours can be worked out by hand. A test loads a
 * mesh, adjusts its render info, render method or kernel, renders, and then compares single
 * pixels, counts or whole pictures. Between two pictures it has to clear, because colour and depth
 * would otherwise carry over. Some tests also check GL state or buffer contents after drawing.
 */
#include "mesh/QVCAABBDecorator.h"
#include "mesh/QVCFaceArrayKernel.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCPointDecorator.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCRenderKernel.h"
#include "mesh/QVCSolidRender.h"
#include "mesh/QVCTriStripKernel.h"
#include "mesh/QVCTriangleKernel.h"
#include "mesh/QVCVBO.h"
#include "mesh/QVCVertexRender.h"
#include "mesh/QVCWireDecorator.h"
#include "mesh/QVCWireRender.h"
#include "utils/QVCOffscreenContext.h"

#include "tests/support/TestFiles.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

using namespace QVMesh;

namespace {

// With the view spanning -1 to 1, coordinate x falls at pixel position (x + 1) * 32. So -0.5 is
// the border between pixels 15 and 16, and 0.6 gives 51.2, inside pixel 51.
constexpr int kSize = 64;

typedef std::array<unsigned char, 4> RGBA;

// A 64 x 64 view, orthographic over [-1, 1]^3, cleared to black with depth testing on.
struct RenderFixture : testing::Test {
    // The context is a member of the fixture, so it outlives the meshes declared in a test body,
    // and those are destroyed while it still exists.
    QVUtils::QVCOffscreenContext gl;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test draws without a
        // context.
        ASSERT_TRUE(gl.Create(kSize, kSize)) << gl.Error();
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Clear();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    }

    static void Clear()
    {
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Rows come bottom first, as glReadPixels delivers them, so y grows upwards as in the view. A
    // row is 64 * 4 = 256 bytes, a multiple of the default pack alignment of 4, so no padding
    // comes between rows.
    static std::vector<unsigned char> Pixels()
    {
        glFinish();
        std::vector<unsigned char> pixels(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static RGBA Pixel(const std::vector<unsigned char>& pixels, int x, int y)
    {
        const unsigned char* p = &pixels[(y * kSize + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    static int Count_Non_Black(const std::vector<unsigned char>& pixels)
    {
        int count = 0;
        // Alpha is left out, so an opaque black pixel counts as black, just like a cleared one.
        for (size_t i = 0; i < pixels.size(); i += 4)
            count += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
        return count;
    }

    // Reads an OBJ text into a mesh that carries vertex colours.
    static void Load(QVCMesh& mesh, const std::string& name, const std::string& text,
                     int flags = 0)
    {
        // Set_Greys writes into this property, so it must exist first. The assertion below ends
        // only this helper when reading fails; the calling test carries on.
        mesh.request_vertex_colors();
        QVCIOOption option(flags, 0.0f);
        ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch(name, text), option));
    }
};

// Two triangles covering the whole view, sharing the diagonal from (-1,-1) to (1,1).
const char* kViewQuad = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3\nf 1 3 4\n";

void Set_Greys(QVCMesh& mesh, const std::vector<unsigned char>& greys)
{
    // The mesh needs at least as many vertices as there are greys; vertices beyond the list keep
    // their colour.
    for (size_t i = 0; i < greys.size(); ++i)
        mesh.set_color(mesh.vertex_handle(i), OpenMesh::Vec3uc(greys[i], greys[i], greys[i]));
}

} // namespace

TEST_F(RenderFixture, SolidWithLightOffDrawsTheVertexGreysExactly)
{
    QVCMesh mesh;
    Load(mesh, "view_quad.obj", kViewQuad);
    QVCRenderInfo& info = *mesh.get_RenderInfo();
    info.set_Light_Mode(false);
    info.set_Color_Mode(QVCRenderInfo::VERTEX_COLOR);
    // A light that would change every colour if lighting stayed on.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    Set_Greys(mesh, {77, 77, 77, 77});
    mesh.Render();
    std::vector<unsigned char> pixels = Pixels();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(Pixel(pixels, x, y), (RGBA{77, 77, 77, 255})) << x << "," << y;

    // Black on the left edge, white on the right: each column gets its interpolated grey.
    Set_Greys(mesh, {0, 255, 255, 0});
    // The second picture has the same depth as the first. Without clearing, GL_LESS would reject
    // all of it and the old grey would remain.
    Clear();
    mesh.Render();
    pixels = Pixels();
    for (int y = 0; y < kSize; y += 7)
        for (int x = 0; x < kSize; ++x) {
            const RGBA p = Pixel(pixels, x, y);
            // The grey is taken at the pixel's centre: column 0 expects 255 * 0.5 / 64, about 2,
            // and column 63 about 253. The tolerance of 1 allows for rounding to bytes.
            const double expected = 255.0 * (x + 0.5) / kSize;
            ASSERT_NEAR(p[0], expected, 1.0) << x << "," << y;
            ASSERT_EQ(p[0], p[1]);
            ASSERT_EQ(p[0], p[2]);
            ASSERT_EQ(p[3], 255);
        }

    // The render restored every enable it touched.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(RenderFixture, UniformColourModeIgnoresVertexColours)
{
    QVCMesh mesh;
    Load(mesh, "view_quad.obj", kViewQuad);
    Set_Greys(mesh, {10, 20, 30, 40});
    QVCRenderInfo& info = *mesh.get_RenderInfo();
    info.set_Light_Mode(false);
    info.set_Mesh_Color(200, 100, 50, 255);
    mesh.Render();
    EXPECT_EQ(Pixel(Pixels(), 40, 20), (RGBA{200, 100, 50, 255}));
}

TEST_F(RenderFixture, WireDecoratorShowsOnTopWithoutDepthFighting)
{
    // A tilted plane, so that surface and lines share a depth that changes along the diagonal.
    QVCMesh mesh;
    // The four corners lie on the plane z = 0.25x + 0.2y, so depth along the shared diagonal runs
    // as 0.45x.
    Load(mesh, "tilted.obj", "v -1 -1 -0.45\nv 1 -1 0.05\nv 1 1 0.45\nv -1 1 -0.05\n"
                             "f 1 2 3\nf 1 3 4\n");
    QVCRenderInfo& info = *mesh.get_RenderInfo();
    info.set_Light_Mode(false);
    info.set_Wire_Color(250, 250, 0, 255);
    QVCWireDecorator wire(QVCSolidRender::InstancePtr());
    mesh.set_RenderMethod(&wire);
    mesh.Render();
    std::vector<unsigned char> pixels = Pixels();
    const RGBA yellow{250, 250, 0, 255};
    const RGBA blue{100, 149, 237, 255};
    int on_diagonal = 0;
    for (int i = 2; i < kSize - 2; ++i)
        on_diagonal += Pixel(pixels, i, i) == yellow;
    // All 60 pixels from 2 to 61 must be yellow. The two at each end are left out because the
    // outer edges meet the diagonal there.
    EXPECT_EQ(on_diagonal, kSize - 4);
    EXPECT_EQ(Pixel(pixels, 48, 16), blue); // away from every edge: the surface

    // The same two passes without the solid pass's offset lose the diagonal to the surface.
    Clear();
    // GL_POLYGON_BIT covers the polygon state but not the lighting switch, so lighting stays off
    // for the wire pass after the pop as well.
    glPushAttrib(GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    QVCRenderKernel* kernel = mesh.get_RenderKernel();
    // Calling the kernel directly goes round QVCSolidRender, so the colour to draw with has to be
    // set here.
    info.set_Internal_Color(info.get_Mesh_Color());
    kernel->Render(mesh, mesh.get_MeshKernel(), &info);
    glPopAttrib();
    QVCWireRender::InstancePtr()->Render(mesh, mesh.get_MeshKernel(), kernel, &info);
    pixels = Pixels();
    int without_offset = 0;
    for (int i = 2; i < kSize - 2; ++i)
        without_offset += Pixel(pixels, i, i) == yellow;
    EXPECT_LT(without_offset, kSize - 4);
}

TEST_F(RenderFixture, PointDecoratorMarksTheVertices)
{
    QVCMesh mesh;
    Load(mesh, "small_tri.obj", "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0 0.5 0\nf 1 2 3\n");
    QVCRenderInfo& info = *mesh.get_RenderInfo();
    info.set_Light_Mode(false);
    info.set_Point_Size(4.0f);
    QVCPointDecorator points(QVCSolidRender::InstancePtr());
    mesh.set_RenderMethod(&points);
    mesh.Render();
    const std::vector<unsigned char> pixels = Pixels();
    // Vertex (-0.5, -0.5) sits on the corner of pixels 15 and 16.
    EXPECT_EQ(Pixel(pixels, 16, 16), (RGBA{255, 0, 0, 255}));
    // Pixel (32, 24) has its centre near (0.02, -0.23), well inside the triangle and away from its
    // vertices, so the surface colour must show.
    EXPECT_EQ(Pixel(pixels, 32, 24), (RGBA{100, 149, 237, 255}));
}

TEST_F(RenderFixture, BoxDecoratorDrawsTheRedBox)
{
    QVCMesh mesh;
    Load(mesh, "box_tri.obj", "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0 0.5 0.2\nf 1 2 3\n");
    mesh.get_RenderInfo()->set_Light_Mode(false);
    mesh.Request_AABB(false); // x and y in [-0.5, 0.5]: pixel borders 16 and 48
    QVCAABBDecorator box(QVCSolidRender::InstancePtr());
    mesh.set_RenderMethod(&box);
    mesh.Render();
    std::vector<unsigned char> pixels = Pixels();
    const RGBA red{255, 0, 0, 255};
    // The triangle stays between borders 16 and 48, and at row 40 it is only about eight pixels
    // wide around the middle. Red in column 15 or 48 can therefore come only from the box.
    EXPECT_EQ(Pixel(pixels, 15, 40), red); // left side, beside the triangle
    EXPECT_EQ(Pixel(pixels, 48, 40), red); // right side
    EXPECT_EQ(Pixel(pixels, 32, 48), red); // top side
    EXPECT_EQ(Pixel(pixels, 24, 15), red); // bottom side
    EXPECT_EQ(Pixel(pixels, 32, 30), (RGBA{100, 149, 237, 255})); // the mesh inside
    // An alpha of 0 shows that the pixel still holds the clear value, since drawn pixels here are
    // opaque.
    EXPECT_EQ(Pixel(pixels, 5, 5), (RGBA{0, 0, 0, 0}));

    // Without a box only the component draws.
    mesh.Release_AABB();
    Clear();
    mesh.Render();
    pixels = Pixels();
    EXPECT_EQ(Pixel(pixels, 15, 40), (RGBA{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(pixels, 32, 30), (RGBA{100, 149, 237, 255}));
}

TEST_F(RenderFixture, VertexBufferAndClientArraysGiveIdenticalPixels)
{
    for (bool light : {true, false}) {
        SCOPED_TRACE(light ? "lit" : "unlit");
        QVCMesh mesh(new QVCTriStripKernel);
        mesh.request_vertex_colors();
        QVCIOOption option(QVCIOOption::IO_Centerize, 1.6f);
        ASSERT_TRUE(mesh.Read_Mesh(Model_Path("bunny.obj"), option));
        for (QVCMesh::VertexHandle v : mesh.vertices()) {
            // Since 37 is odd, any 256 vertices in a row get 256 different values of g, so a
            // misplaced colour is likely to show. Vertex 7, for example, has 259 % 256 = 3 and the
            // colour (3, 252, 1).
            const unsigned char g = static_cast<unsigned char>(v.idx() * 37 % 256);
            mesh.set_color(v, OpenMesh::Vec3uc(g, 255 - g, g / 2));
        }
        QVCRenderInfo& info = *mesh.get_RenderInfo();
        info.set_Light_Mode(light);
        info.set_Color_Mode(QVCRenderInfo::VERTEX_COLOR);
        glEnable(GL_LIGHT0);

        Clear();
        mesh.Render();
        const std::vector<unsigned char> client = Pixels();
        // Guards the comparisons below, which two blank pictures would also pass.
        EXPECT_GT(Count_Non_Black(client), 500);

        mesh.Request_VBO();
        ASSERT_TRUE(mesh.has_VBO());
        Clear();
        mesh.Render();
        EXPECT_TRUE(Pixels() == client);
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
        GLint bound = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
        // A buffer left bound would make later client array pointers count as offsets into it. The
        // starting value of -1 makes sure that the 0 really comes from the query.
        EXPECT_EQ(bound, 0);

        // Switched off, the buffer is ignored and the arrays are used again.
        mesh.get_VBOPtr()->Switch() = false;
        Clear();
        mesh.Render();
        EXPECT_TRUE(Pixels() == client);
    }
}

TEST_F(RenderFixture, AllMeshKernelsDrawTheSamePicture)
{
    std::vector<std::vector<unsigned char>> pictures;
    int faces_in_strips = 0;
    for (int k = 0; k < 3; ++k) {
        // The casts give the branches of the conditional one common type. The pass number k also
        // tells which concrete type the pointer has, which the downcasts further down depend on.
        QVCMeshKernel* kernel = k == 0 ? static_cast<QVCMeshKernel*>(new QVCTriangleKernel)
                              : k == 1 ? static_cast<QVCMeshKernel*>(new QVCTriStripKernel)
                                       : static_cast<QVCMeshKernel*>(new QVCFaceArrayKernel);
        QVCMesh mesh(kernel);
        QVCIOOption option(QVCIOOption::IO_Centerize, 1.6f);
        ASSERT_TRUE(mesh.Read_Mesh(Model_Path("cow.obj"), option));
        glEnable(GL_LIGHT0);
        Clear();
        mesh.Render();
        pictures.push_back(Pixels());
        if (k == 1) {
            // Strips join with repeated indices; count the triangles with three corners.
            for (const auto& strip : *static_cast<QVCTriStripKernel*>(kernel)->get_Stripifier())
                for (size_t i = 2; i < strip.size(); ++i)
                    faces_in_strips += strip[i - 2] != strip[i - 1] && strip[i - 1] != strip[i] &&
                                       strip[i - 2] != strip[i];
        }
        if (k == 2) {
            EXPECT_EQ(static_cast<QVCFaceArrayKernel*>(kernel)->get_Indices()->size(),
                      3 * mesh.n_faces());
        }
    }
    // Only the strip pass adds to this count, so a triangle lost or doubled while building strips
    // changes it even where the picture would not.
    EXPECT_EQ(faces_in_strips, 5804);
    EXPECT_GT(Count_Non_Black(pictures[0]), 500);
    EXPECT_TRUE(pictures[1] == pictures[0]);
    EXPECT_TRUE(pictures[2] == pictures[0]);
}

// A roof of two slopes meeting at a ridge along x = 0, their faces turned 90 degrees apart.
const char* kRoof = "v -0.9 -0.9 -0.45\nv 0 -0.9 0.45\nv 0.9 -0.9 -0.45\n"
                    "v -0.9 0.9 -0.45\nv 0 0.9 0.45\nv 0.9 0.9 -0.45\n"
                    "f 1 2 5\nf 1 5 4\nf 2 3 6\nf 2 6 5\n";

// The greys of one row: the left slope's pixels (x below 28) and the right's (x from 36).
std::pair<std::vector<int>, std::vector<int>> Slopes(const std::vector<unsigned char>& pixels)
{
    std::pair<std::vector<int>, std::vector<int>> slopes;
    // Each slope yields 22 samples, x from 6 to 27 and from 36 to 57. The columns skipped in the
    // middle keep clear of the ridge at border 32, and those at the sides keep clear of the roof's
    // ends near 3 and 61. Red alone is read, as the pictures are grey.
    for (int x = 6; x < kSize - 6; ++x) {
        const int grey = pixels[(kSize / 2 * kSize + x) * 4];
        if (x < 28)
            slopes.first.push_back(grey);
        else if (x >= 36)
            slopes.second.push_back(grey);
    }
    return slopes;
}

int Spread(const std::vector<int>& greys)
{
    // The list must not be empty, since both iterators are dereferenced; Slopes gives 22 values a
    // side.
    return *std::max_element(greys.begin(), greys.end()) -
           *std::min_element(greys.begin(), greys.end());
}

TEST_F(RenderFixture, CreasedMeshIsDrawnCornerByCorner)
{
    QVCMesh mesh(new QVCTriStripKernel);
    Load(mesh, "roof.obj", kRoof);
    QVCRenderInfo& info = *mesh.get_RenderInfo();

    // Lit from the right: with the ridge a crease each slope is lit evenly; averaged across
    // it, the ridge's upright normal brightens the left slope and darkens the right towards it.
    info.set_Color_Mode(QVCRenderInfo::UNIFORM_COLOR);
    info.set_Light_Mode(true);
    glEnable(GL_LIGHT0);
    const float light[] = {1.0f, 0.0f, 1.0f, 0.0f};
    // A last component of 0 makes the light directional, towards (1, 0, 1) under the identity
    // modelview. The left slope's normal (-1, 0, 1) is at right angles to it and gets no diffuse
    // light, while the right slope's (1, 0, 1) faces it fully. The averaged ridge normal (0, 0, 1)
    // falls between them with a cosine of about 0.71.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    // The slopes meet at 90 degrees, so a limit of 60 makes the ridge a crease and one of 180
    // smooths it.
    for (double crease : {60.0, 180.0}) {
        SCOPED_TRACE("crease " + std::to_string(crease));
        mesh.set_Crease_Angle(crease);
        Clear();
        mesh.Render();
        const auto slopes = Slopes(Pixels());
        if (crease < 90.0) {
            EXPECT_LE(Spread(slopes.first), 1);
            EXPECT_LE(Spread(slopes.second), 1);
            EXPECT_GT(slopes.second.front() - slopes.first.back(), 50);
        } else {
            EXPECT_GT(Spread(slopes.first), 20);
            EXPECT_GT(Spread(slopes.second), 20);
        }
    }

    // Unlit, corner greys are drawn as they are, one grey each side of the ridge.
    mesh.set_Crease_Angle(60.0);
    info.set_Light_Mode(false);
    info.set_Color_Mode(QVCRenderInfo::VERTEX_COLOR);
    // These vertex greys would draw a ramp from 0 at the sides to 255 at the ridge. The flat 60
    // and 200 expected below can only come from the corner colours.
    Set_Greys(mesh, {0, 255, 0, 0, 255, 0});
    mesh.Request_Corner_Colors();
    for (QVCMesh::HalfedgeHandle h : mesh.halfedges()) {
        // A boundary halfedge has no face, so there is no corner to colour and no centroid to
        // compute.
        if (mesh.is_boundary(h))
            continue;
        // The centroids lie at x = -0.6, -0.3, 0.3 and 0.6, so the sign settles the side without a
        // tie.
        const bool right = mesh.calc_face_centroid(mesh.face_handle(h))[0] > 0.0;
        mesh.property(mesh.get_Corner_Colors_Prop(), h) =
            right ? OpenMesh::Vec3uc(200, 200, 200) : OpenMesh::Vec3uc(60, 60, 60);
    }
    Clear();
    mesh.Render();
    const auto slopes = Slopes(Pixels());
    EXPECT_EQ(std::count(slopes.first.begin(), slopes.first.end(), 60), 22);
    EXPECT_EQ(std::count(slopes.second.begin(), slopes.second.end(), 200), 22);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
}

TEST_F(RenderFixture, StripKernelOfAnEmptyMeshDrawsNothing)
{
    QVCTriStripKernel* kernel = new QVCTriStripKernel;
    QVCMesh mesh(kernel);
    // With no faces read there are no strips, and rendering has to cope with the null pointer.
    EXPECT_EQ(kernel->get_Stripifier(), nullptr);
    mesh.Render();
    EXPECT_EQ(Count_Non_Black(Pixels()), 0);
}

TEST_F(RenderFixture, NothingIsDrawnWithoutRenderKernelOrInfo)
{
    QVCMesh mesh;
    Load(mesh, "view_quad.obj", kViewQuad);
    mesh.set_RenderKernel(nullptr);
    mesh.Render();
    EXPECT_EQ(Count_Non_Black(Pixels()), 0);
    // Here the mesh kernel and a render kernel are both passed, so the null render info alone must
    // stop the drawing. The quad fills the view, so any drawing at all would show in the count.
    QVCSolidRender::InstancePtr()->Render(mesh, mesh.get_MeshKernel(),
                                          QVUtils::QVCSingleton<QVCRenderKernel>::InstancePtr(),
                                          nullptr);
    EXPECT_EQ(Count_Non_Black(Pixels()), 0);
}

TEST_F(RenderFixture, VertexBufferHoldsPositionsNormalsAndByteColours)
{
    QVCMesh mesh;
    Load(mesh, "vbo_quad.obj", "v -1 -1 0\nv 1 -1 0.5\nv 1 1 0\nv -1 1 0.25\nf 1 2 3\nf 1 3 4\n",
         QVCIOOption::IO_VBO);
    Set_Greys(mesh, {1, 2, 3, 4});
    // The greys were set after the read that made the buffer, so the colour block has to be sent
    // again.
    mesh.Update_VBO(QVCMesh::VBO_COLORS);
    ASSERT_TRUE(mesh.has_VBO());
    const QVOGLExt::QVCVBO& vbo = *mesh.get_VBOPtr();
    EXPECT_EQ(vbo.Target(), static_cast<unsigned int>(GL_ARRAY_BUFFER));
    EXPECT_EQ(vbo.Usage(), static_cast<unsigned int>(GL_STATIC_DRAW));
    EXPECT_TRUE(vbo.Switch());
    EXPECT_EQ(mesh.Scalar_Type(), static_cast<unsigned int>(GL_DOUBLE));

    auto buffer = [&]() {
        glBindBuffer(GL_ARRAY_BUFFER, vbo.ID());
        GLint size = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        std::vector<unsigned char> bytes(size);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, size, bytes.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return bytes;
    };
    // The blocks follow one another: positions and normals at 3 * 8 = 24 bytes a vertex, then
    // colours at 3 bytes, 51 in all. Four vertices take 204 bytes, with normals from 96 and
    // colours from 192. The size is asserted first so that the comparisons cannot read past the
    // copy. The mesh's arrays are fetched anew on each call, because adding a vertex may move
    // them.
    auto expect_layout = [&](const std::vector<unsigned char>& bytes) {
        const size_t n = mesh.n_vertices();
        ASSERT_EQ(bytes.size(), n * 51);
        EXPECT_EQ(std::memcmp(&bytes[0], mesh.points(), n * 24), 0);
        EXPECT_EQ(std::memcmp(&bytes[n * 24], mesh.vertex_normals(), n * 24), 0);
        EXPECT_EQ(std::memcmp(&bytes[n * 48], mesh.vertex_colors(), n * 3), 0);
    };
    expect_layout(buffer());
    // Offset 201 is 192, where the colours begin, plus three colours of 3 bytes.
    EXPECT_EQ(buffer()[4 * 48 + 3 * 3], 4); // the grey of vertex 3

    // A vertex more: the storage no longer fits and is re-created with every block.
    mesh.add_vertex(OpenMesh::Vec3d(9, 9, 9));
    // Only positions are asked for, yet the layout check expects normals and colours too, now in 5
    // * 51 = 255 bytes.
    mesh.Update_VBO(QVCMesh::VBO_POINTS);
    expect_layout(buffer());
}

TEST_F(RenderFixture, LoadWithVertexBufferOptionWorksWithoutBufferSupport)
{
    // This GLEW flag is global to the process, so it is put back before the checks. A failed read
    // returns only from Load, so the restoring line is still reached.
    const GLboolean had = __GLEW_ARB_vertex_buffer_object;
    __GLEW_ARB_vertex_buffer_object = GL_FALSE;
    QVCMesh mesh;
    testing::internal::CaptureStderr();
    Load(mesh, "no_vbo.obj", kViewQuad, QVCIOOption::IO_VBO);
    const std::string err = testing::internal::GetCapturedStderr();
    __GLEW_ARB_vertex_buffer_object = had;

    EXPECT_TRUE(mesh.is_Valid());
    EXPECT_EQ(mesh.get_VBOPtr(), nullptr);
    EXPECT_TRUE(Contains(err, "QVCVBO::Create : VBO is not supported!"));
    EXPECT_TRUE(Contains(err, "QVCMesh::Request_VBO : create VBO failed"));
    mesh.get_RenderInfo()->set_Light_Mode(false);
    mesh.Render();
    // Client arrays must take over, and the quad covers all 4096 pixels.
    EXPECT_EQ(Count_Non_Black(Pixels()), kSize * kSize);
}

TEST_F(RenderFixture, VertexRenderHighlightsAVertexAndItsNeighbours)
{
    QVCMesh mesh;
    Load(mesh, "fan.obj", "v 0 0 0\nv 0.6 0 0\nv 0 0.6 0\nv -0.6 0 0\nf 1 2 3\nf 1 3 4\n");
    mesh.set_PrimitiveRender(QVCVertexRender::InstancePtr());
    glDisable(GL_DEPTH_TEST);
    mesh.Render_Primitive(0, true, false, false);
    std::vector<unsigned char> pixels = Pixels();
    EXPECT_EQ(Pixel(pixels, 32, 32), (RGBA{255, 0, 0, 255}));  // the vertex, red
    EXPECT_EQ(Pixel(pixels, 51, 32), (RGBA{0, 0, 255, 255}));  // neighbour (0.6, 0)
    EXPECT_EQ(Pixel(pixels, 32, 51), (RGBA{0, 0, 255, 255}));  // neighbour (0, 0.6)
    const unsigned char red[4] = {255, 0, 0, 255};
    // The neighbours were drawn in blue, so this checks that the render info's vertex colour is
    // red again afterwards.
    EXPECT_EQ(memcmp(mesh.get_RenderInfo()->get_Vertex_Color(), red, 4), 0);

    // The selected primitive is used for index -1; none selected draws nothing.
    Clear();
    mesh.Render_Primitive(-1, true, true, true);
    EXPECT_EQ(Count_Non_Black(Pixels()), 0);
}
