/*
 * Checks QVCStencilMask against an independent drawing of the same mesh. Look sets the OpenGL
 * camera and hands it to the shared projector, Cover draws the bare triangles and reads back which
 * pixels they hit, and Create then builds the mask under that same camera. Look has to run before
 * the other two, because both depend on the matrices and viewport it leaves behind. The tests
 * compare the mask's pixels, rectangle, distances and overlays with the coverage, and also pin
 * down the depth and stencil queries and the text written on stderr when creation fails.
 */
#include "analysis/QVCAppMesh.h"
#include "mesh/QVCIOOption.h"
#include "param/QVCSampleMaskProp.h"
#include "sampling/QVCStencilMask.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVCOffscreenContext.h"

#include "tests/support/TestFiles.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace ZarvicImage;
using QVUtils::QVCOGLProjector;

namespace {

constexpr int kW = 160;
constexpr int kH = 120;

// Eye position, then the point looked at, in gluLookAt's order. Look fixes the up vector to +y, so
// the line between the two points must not be vertical.
struct Eye {
    double ex, ey, ez, cx, cy, cz;
};

// Which view pixels a mesh covers, found without the mask code: the triangles drawn in white
// on black from their positions, lighting off.
struct Coverage {
    std::vector<unsigned char> covered; // kW x kH, row 0 at the bottom
    int count = 0;
    // Starts inverted so that the first covered pixel sets all four limits. Both ends are
    // inclusive, and with no covered pixel x1 stays below x0.
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1; // bounding box of the covered pixels

    // No range check: x must lie in 0..kW-1 and y in 0..kH-1.
    bool at(int x, int y) const { return covered[static_cast<std::size_t>(y) * kW + x] != 0; }
};

// getline drops the newline, and a final newline adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct StencilMaskFixture : testing::Test {
    QVUtils::QVCOffscreenContext gl;

    // A fatal failure here keeps the test body from running, so no test makes OpenGL calls without
    // a context.
    void SetUp() override { ASSERT_TRUE(gl.Create(kW, kH)) << gl.Error(); }

    // Centred and scaled to a largest side of 1 unless told otherwise.
    static std::unique_ptr<QVCAppMesh> Load(const std::string& path, bool as_is = false)
    {
        auto mesh = std::make_unique<QVCAppMesh>();
        QVMesh::QVCIOOption option(
            as_is ? QVMesh::QVCIOOption::IO_AABB
                  : QVMesh::QVCIOOption::IO_AABB | QVMesh::QVCIOOption::IO_Centerize,
            as_is ? 0.0f : 1.0f);
        // EXPECT rather than ASSERT, since the fatal form can only be used in functions returning
        // void.
        EXPECT_TRUE(mesh->Read_Mesh(path, option)) << path;
        return mesh;
    }

    // Sets the camera in OpenGL and captures it into the projector, as the driver does.
    static void Look(const Eye& e)
    {
        glViewport(0, 0, kW, kH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40.0, double(kW) / kH, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(e.ex, e.ey, e.ez, e.cx, e.cy, e.cz, 0, 1, 0);
        QVCOGLProjector* p = QVCOGLProjector::InstancePtr();
        // The projector is one shared instance, so flags set earlier would carry over into this
        // camera. They are cleared before Init_Project, which in turn must follow the viewport and
        // matrix calls above.
        p->Project_Locked() = p->View_Locked() = false;
        p->Init_Project();
    }

    static Coverage Cover(QVCAppMesh& mesh)
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Saves the enable flags and the current colour, so that the mask created afterwards does
        // not inherit the lighting, depth test and white colour set here.
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        // Without the depth test hidden triangles are drawn too, but they just paint more white,
        // so the result is the outline of the whole mesh whatever the depth buffer holds.
        glDisable(GL_DEPTH_TEST);
        glColor3ub(255, 255, 255);
        glBegin(GL_TRIANGLES);
        // GL_TRIANGLES groups the vertices by threes, so each face must have exactly three; a
        // larger one would shift the grouping of those after it.
        for (auto f : mesh.faces())
            for (auto v : mesh.fv_range(f))
                glVertex3dv(mesh.property(mesh.get_VPoint_Prop(), v).data());
        glEnd();
        glPopAttrib();
        std::vector<unsigned char> rgba = Read_Color();
        Coverage c;
        c.covered.assign(kW * kH, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (rgba[(y * kW + x) * 4] != 0) {
                    c.covered[y * kW + x] = 1;
                    ++c.count;
                    c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y);
                    c.x1 = std::max(c.x1, x), c.y1 = std::max(c.y1, y);
                }
        return c;
    }

    static std::vector<unsigned char> Read_Color()
    {
        glFinish();
        // Four bytes per pixel make each row a multiple of four bytes, so the default pack
        // alignment adds no padding and pixel (x, y) starts at (y * kW + x) * 4.
        std::vector<unsigned char> rgba(kW * kH * 4);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Runs Create and returns what it wrote on stderr.
    static std::string Create(QVCSampleMask& mask, QVCAppMesh* mesh, int flags, bool& ok)
    {
        // Only one stderr capture can be active at a time, so callers must not have one open when
        // they call this.
        testing::internal::CaptureStderr();
        ok = mask.Create(mesh, flags);
        return testing::internal::GetCapturedStderr();
    }

    static void Check_Distances(std::unique_ptr<QVCAppMesh> mesh, const Eye& eye);

    // The mask, pixel by pixel in window coordinates, must be the coverage.
    static void Expect_Same_Pixels(QVCStencilMask& mask, const Coverage& c)
    {
        // Corners 0 and 2 are the lower left and upper right pixels, both part of the rectangle.
        // Covered columns 40 to 99 therefore need a matrix of 60 columns, hence the + 1 in the
        // size checks below.
        const QVCGrid& r = mask.Rectangle();
        EXPECT_EQ(r.Corners()[0].x, c.x0);
        EXPECT_EQ(r.Corners()[0].y, c.y0);
        EXPECT_EQ(r.Corners()[2].x, c.x1);
        EXPECT_EQ(r.Corners()[2].y, c.y1);
        EXPECT_EQ(mask.Area(), static_cast<unsigned int>(c.count));
        const cv::Mat* m = mask.Mask_Image().Matrix();
        // A fatal failure leaves this function only; the calling test goes on.
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->cols, c.x1 - c.x0 + 1);
        ASSERT_EQ(m->rows, c.y1 - c.y0 + 1);
        int differ = 0;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x) {
                // The matrix is addressed from the rectangle's corner, with row 0 at the bottom
                // row y0, while Intersect takes window coordinates.
                const bool on = m->at<unsigned char>(y - c.y0, x - c.x0) == 255;
                // A pixel counts up to twice, once for the image and once for Intersect. Summing
                // gives one failure message instead of thousands.
                differ += on != c.at(x, y);
                differ += mask.Intersect(x, y) != c.at(x, y);
            }
        EXPECT_EQ(differ, 0);
    }
};

struct CameraCase {
    const char* name;
    const char* model;
    Eye eye;
    bool cut_by_left_edge;
};

const CameraCase kCameras[] = {
    {"bunny_front", "bunny.obj", {0, 0, 2.5, 0, 0, 0}, false},
    {"cow_from_above", "cow.obj", {1.0, 1.5, 1.5, 0, 0, 0}, false},
    // The model's left part lies outside the view.
    {"elephant_cut_by_left_edge", "elephant.obj", {0.55, 0, 1.6, 0.55, 0, 0}, true},
};

} // namespace

TEST_F(StencilMaskFixture, MaskIsTheCoveredPixelsOfTheView)
{
    for (const CameraCase& k : kCameras) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<QVCAppMesh> mesh = Load(Model_Path(k.model));
        Look(k.eye);
        Coverage c = Cover(*mesh);
        // A nearly empty view would let the comparison pass while proving little, so a fair share
        // of the 19200 pixels must be covered.
        ASSERT_GT(c.count, 500);
        EXPECT_EQ(c.x0 == 0, k.cut_by_left_edge);

        QVCStencilMask mask;
        bool ok = false;
        EXPECT_EQ(Create(mask, mesh.get(), 2, ok), "");
        ASSERT_TRUE(ok);
        Expect_Same_Pixels(mask, c);
        EXPECT_EQ(mask.Stencil_Map().size(), mask.Depth_Map().size());
        EXPECT_EQ(mask.Depth_Map().size(), std::size_t(mask.Rectangle().Width() *
                                                       mask.Rectangle().Height()));
        EXPECT_TRUE(mask.Silho_Image().is_Empty());
        EXPECT_FALSE(mask.Contour().Contours().empty());
    }
}

// A floor reaching behind the eye: its box corners behind the camera project to mirrored
// places, yet the mask still holds every floor pixel in view.
TEST_F(StencilMaskFixture, MeshReachingBehindTheEyeIsStillFound)
{
    // Loaded as is, because centring and scaling to a side of 1 would end the floor at z = 0.5, in
    // front of the eye at z = 3.2. Unscaled it runs on to z = 4, behind the eye.
    std::unique_ptr<QVCAppMesh> mesh = Load(Write_Scratch(
        "floor.obj", "v -4 0 -4\nv 4 0 -4\nv 4 0 4\nv -4 0 4\nf 1 2 3\nf 1 3 4\n"), true);
    Look({0.3, 0.2, 3.2, 0.3, -0.3, 2.2});
    Coverage c = Cover(*mesh);
    ASSERT_GT(c.count, 1000);
    QVCStencilMask mask;
    bool ok = false;
    EXPECT_EQ(Create(mask, mesh.get(), 2, ok), "");
    ASSERT_TRUE(ok);
    Expect_Same_Pixels(mask, c);
}

// Pixels beyond the view are unknown, so where the object meets the view's edge its distances
// are measured to the uncovered pixels in view only.
TEST_F(StencilMaskFixture, DistanceImages)
{
    // One model that stays clear of the left edge and one cut by it, so both kinds of border are
    // measured.
    for (const CameraCase& k : {kCameras[0], kCameras[2]}) {
        SCOPED_TRACE(k.name);
        Check_Distances(Load(Model_Path(k.model)), k.eye);
    }
}

void StencilMaskFixture::Check_Distances(std::unique_ptr<QVCAppMesh> mesh, const Eye& eye)
{
    Look(eye);
    Coverage c = Cover(*mesh);
    QVCStencilMask mask;
    bool ok = false;
    Create(mask, mesh.get(), 2, ok);
    ASSERT_TRUE(ok);

    // Exact distances by brute force: to the nearest uncovered view pixel for covered pixels,
    // to the nearest covered pixel for uncovered ones.
    std::vector<std::pair<int, int>> on, off;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            (c.at(x, y) ? on : off).emplace_back(x, y);
    // Compares squared distances and takes the root once: an offset of (3, 4) gives 5. The set
    // must not be empty, or the result is the root of the start value, about 31623.
    auto nearest = [](int x, int y, const std::vector<std::pair<int, int>>& set) {
        double best = 1e9;
        for (auto [u, v] : set)
            best = std::min(best, double((u - x) * (u - x) + (v - y) * (v - y)));
        return std::sqrt(best);
    };

    const cv::Mat& dist = *mask.Dist_Image().Matrix();
    ASSERT_EQ(dist.type(), CV_32FC1);
    double thickest = 0.0;
    double worst = 0.0;
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x) {
            // This image covers just the rectangle, so window coordinates are shifted by its
            // corner.
            const double d = dist.at<float>(y - c.y0, x - c.x0);
            if (!c.at(x, y)) {
                ASSERT_EQ(d, 0.0) << x << "," << y;
                continue;
            }
            // The nearest uncovered pixel is a different pixel, so this is at least 1 and the
            // relative error below never divides by zero.
            const double exact = nearest(x, y, off);
            thickest = std::max(thickest, exact);
            worst = std::max(worst, std::fabs(d - exact) / exact);
        }
    // The object must be thick enough for the 5 percent limit to be tried on long distances and
    // not just next to the outline.
    EXPECT_GT(thickest, 8.0);
    EXPECT_LT(worst, 0.05);
    cv::Point peak;
    cv::minMaxLoc(dist, nullptr, nullptr, nullptr, &peak);
    // minMaxLoc reports a place inside the image, so the corner is added back. Small errors may
    // move the peak to a neighbouring pixel, hence the allowance of one.
    EXPECT_GE(nearest(peak.x + c.x0, peak.y + c.y0, off), thickest - 1.0);

    ASSERT_NE(mask.Object_Distances(), nullptr);
    // Unlike the image above, this one spans the whole view and is indexed by view pixel, without
    // the corner shift.
    const cv::Mat& dist2 = *mask.Object_Distances();
    ASSERT_EQ(dist2.rows, kH);
    ASSERT_EQ(dist2.cols, kW);
    // Every third pixel each way leaves 54 x 40 = 2160 pixels; each uncovered one costs a search
    // through all covered pixels.
    for (int y = 0; y < kH; y += 3)
        for (int x = 0; x < kW; x += 3) {
            const double d = dist2.at<float>(y, x);
            if (c.at(x, y))
                ASSERT_EQ(d, 0.0) << x << "," << y;
            else
                ASSERT_NEAR(d, nearest(x, y, on), 0.05 * nearest(x, y, on)) << x << "," << y;
        }
}

TEST_F(StencilMaskFixture, DepthAndStencilQueries)
{
    std::unique_ptr<QVCAppMesh> mesh = Load(Model_Path("bunny.obj"));
    Look({0, 0, 2.5, 0, 0, 0});
    Coverage c = Cover(*mesh);
    // The loop keeps the last pixel of each kind. A value still at -1 means that kind was not
    // found, which the two assertions catch.
    int hx = -1, hy = -1, mx = -1, my = -1; // a covered and an uncovered pixel of the rectangle
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            (c.at(x, y) ? (hx = x, hy = y) : (mx = x, my = y));
    ASSERT_GE(hx, 0);
    ASSERT_GE(mx, 0);

    QVCStencilMask mask;
    bool ok = false;
    Create(mask, mesh.get(), 2, ok);
    ASSERT_TRUE(ok);
    float depth = -1.0f;
    // Neither 0 nor 1, so a query that returned true without writing its output would fail the
    // checks below. The -1 for depth serves the same end.
    unsigned int stencil = 7;
    ASSERT_TRUE(mask.get_Depth(hx, hy, depth));
    EXPECT_GT(depth, 0.0f);
    EXPECT_LT(depth, 1.0f);
    ASSERT_TRUE(mask.get_Depth(mx, my, depth));
    EXPECT_EQ(depth, 1.0f); // cleared, nothing drawn there
    // The rectangle's lower left pixel is the first element of the depth map, though the query
    // takes window coordinates.
    ASSERT_TRUE(mask.get_Depth(c.x0, c.y0, depth));
    EXPECT_EQ(depth, mask.Depth_Map()[0]);
    ASSERT_TRUE(mask.get_Stencil(hx, hy, stencil));
    EXPECT_EQ(stencil, 1u);
    ASSERT_TRUE(mask.get_Stencil(mx, my, stencil));
    EXPECT_EQ(stencil, 0u);

    // Outside the rectangle: false, and nothing reported.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mask.get_Depth(c.x1 + 1, c.y0, depth));
    EXPECT_FALSE(mask.get_Stencil(c.x0, c.y0 - 1, stencil));
    EXPECT_FALSE(mask.Intersect(c.x0 - 1, c.y0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Without flag 2 there is no depth map.
    QVCStencilMask no_depth;
    Create(no_depth, mesh.get(), 0, ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(no_depth.Depth_Map().empty());
    EXPECT_FALSE(no_depth.Stencil_Map().empty());
    testing::internal::CaptureStderr();
    // The pixel lies inside the rectangle, so the refusal comes from the absent map and not from
    // the position, which would have been silent.
    EXPECT_FALSE(no_depth.get_Depth(hx, hy, depth));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCSampleMask::get_Depth: No depth map exist\n");
}

TEST_F(StencilMaskFixture, FailuresReportAndLeaveNoImages)
{
    std::unique_ptr<QVCAppMesh> mesh = Load(Model_Path("bunny.obj"));
    struct Case {
        const char* name;
        Eye eye;
        bool null_mesh;
        // The expected messages in order, innermost failure first, as each caller adds its own
        // line after the one below it.
        std::vector<std::string> lines;
    };
    // The cases stop at different stages. Looking away from the mesh still yields a rectangle, and
    // the failure comes when no pixels are found. From x = 6 at distance 2.5 the view is about
    // 1.21 wide to each side, so it begins near x = 4.79 while the model ends by 0.5, and no
    // rectangle is made.
    const Case cases[] = {
        {"facing_away", {0, 0, 2.5, 0, 0, 5}, false,
         {"QVCImgProc::Find_Bounding_Info: No object pixels in the source image",
          "QVCStencilMask::Create_Specific: Find_Bounding_Info failed.",
          "QVCSampleMask::Create: Create_Specific failed"}},
        {"beside_the_view", {6, 0, 2.5, 6, 0, 0}, false,
         {"QVCSampleMask::Create: Create_Rect failed"}},
        {"null_mesh", {0, 0, 2.5, 0, 0, 0}, true,
         {"QVCSampleMask::Create_Rect: Invalid inputs",
          "QVCSampleMask::Create: Create_Rect failed"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Look(k.eye);
        QVCStencilMask mask;
        // Starts true so that the false expected below has to come from Create.
        bool ok = true;
        std::string err = Create(mask, k.null_mesh ? nullptr : mesh.get(), 2, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(Lines(err), k.lines);
        EXPECT_EQ(mask.Area(), 0u);
        EXPECT_TRUE(mask.Mask_Image().is_Empty());
        EXPECT_TRUE(mask.Dist_Image().is_Empty());
        EXPECT_TRUE(mask.Depth_Map().empty());
    }
}

TEST_F(StencilMaskFixture, OverlaysDrawTheMaskAndRectangleInRed)
{
    std::unique_ptr<QVCAppMesh> mesh = Load(Model_Path("cow.obj"));
    Look({1.0, 1.5, 1.5, 0, 0, 0});
    Coverage c = Cover(*mesh);
    QVCStencilMask mask;
    bool ok = false;
    Create(mask, mesh.get(), 2, ok);
    ASSERT_TRUE(ok);

    auto draw = [&](const QVCSampleMaskProp* prop) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        mask.Render(prop);
        return Read_Color();
    };
    // Exact red, so a blended or smoothed overlay pixel does not count.
    auto red = [](const std::vector<unsigned char>& rgba, int x, int y) {
        const unsigned char* p = &rgba[(y * kW + x) * 4];
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    };

    QVCSampleMaskProp prop;
    prop.set_Mask(true);
    GLint viewport_before[4];
    glGetIntegerv(GL_VIEWPORT, viewport_before);
    std::vector<unsigned char> rgba = draw(&prop);
    // Compares the whole view and not just the rectangle, so stray red outside the object is found
    // as well.
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            differ += red(rgba, x, y) != c.at(x, y);
    EXPECT_EQ(differ, 0);

    prop.set_Mask(false);
    prop.set_Rectangle(true);
    rgba = draw(&prop);
    EXPECT_TRUE(red(rgba, c.x0, c.y0));
    EXPECT_TRUE(red(rgba, c.x1, c.y1));
    EXPECT_TRUE(red(rgba, (c.x0 + c.x1) / 2, c.y0));
    // With the mask switched off, the middle stays clear: the rectangle is an outline, not a
    // filled area.
    EXPECT_FALSE(red(rgba, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2));

    // No options: nothing drawn, camera state as before.
    GLdouble projection_before[16], projection_after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection_before);
    // The casts give both list entries one type, which the loop needs to deduce it. The second
    // entry points at prop itself, so it sees the options as changed inside the loop.
    for (const QVCSampleMaskProp* p : {static_cast<const QVCSampleMaskProp*>(nullptr),
                                      static_cast<const QVCSampleMaskProp*>(&prop)}) {
        prop.set_Rectangle(false);
        rgba = draw(p);
        // The clear colour has alpha 0 as well, so an untouched frame is 160 * 120 * 4 = 76800
        // zero bytes.
        EXPECT_EQ(std::count(rgba.begin(), rgba.end(), 0), kW * kH * 4);
    }
    GLint viewport_after[4];
    glGetIntegerv(GL_VIEWPORT, viewport_after);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_after);
    EXPECT_TRUE(std::equal(viewport_before, viewport_before + 4, viewport_after));
    EXPECT_TRUE(std::equal(projection_before, projection_before + 16, projection_after));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(StencilMaskFixture, ViewDistancesAreRelativeToTheViewportCorner)
{
    auto mesh = Load(Model_Path("bunny.obj"));
    Look(kCameras[0].eye);
    // The right half of the framebuffer as the view.
    const int vx = kW / 2, vw = kW - kW / 2;
    // Look has set the full viewport, so it is replaced here and the projector has to capture it
    // again; otherwise it would keep the old view.
    glViewport(vx, 0, vw, kH);
    QVCOGLProjector::InstancePtr()->Init_Project();
    QVCStencilMask mask;
    bool ok = false;
    Create(mask, mesh.get(), 2, ok);
    ASSERT_TRUE(ok);
    const cv::Mat* dist2 = mask.Object_Distances();
    ASSERT_NE(dist2, nullptr);
    // As wide as the viewport, 80 columns, not the 160 of the framebuffer.
    ASSERT_EQ(dist2->cols, vw);
    int on = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < vw; ++x)
            if (mask.Intersect(x + vx, y)) {
                // Column x of the image is window column x + vx: column 10 belongs to window pixel
                // 90, which is what Intersect was asked about.
                ++on;
                ASSERT_EQ(dist2->at<float>(y, x), 0.0f) << x << "," << y;
            }
    // Makes sure the zero check above ran on a real number of object pixels.
    EXPECT_GT(on, 100);
    glViewport(0, 0, kW, kH);
}
