/*
 * Checks the camera, its text file format and the offscreen panel that draws with it. File tests
 * save or edit a camera's text and demand either a bit-exact camera or an untouched one. Framing
 * tests project model points through the resulting matrices and measure how much of the view they
 * fill. Panel tests paint into real OpenGL contexts and read the pixels back, so they need a
 * successful Create and a current context, whereas the camera and file tests need neither.
 */
#include "app/panel/QVCOffscreenPanel.h"
#include "app/panel/QVCViewFile.h"
#include "tests/support/TestFiles.h"
#include "utils/QVCOGLProjector.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace QVOGLPanel;
namespace fs = std::filesystem;

namespace {

// Builds a camera from values with no exact binary form and then turns, pans and zooms it, so that
// its numbers have long fractions. A file format that rounded them would be caught, which round
// values such as 0.5 wouldn't do.
QVCCamera Awkward_Camera()
{
    QVCCamera c;
    c.Look_At(0.1, 0.7, 2.3, 0.01, 0.49, -0.02, 0.001, 1, 0.0003);
    QVCTrackballProp t;
    c.Rotate(37.3, -11.9, t);
    c.Rotate(-5.1, 21.7, t);
    c.Move(13.0, -7.0, t);
    c.Zoom(33.0, t);
    return c;
}

} // namespace

TEST(ViewFile, SaveAndReadRoundTripIsBitExact)
{
    const fs::path path = Scratch_Subdir("round-trip") / "cam.view";
    QVCViewFile saved;
    saved.Camera = Awkward_Camera();
    // 33.3 and 0.0123 aren't exact in binary either, so the exact comparisons below hold only if
    // the file carries enough digits.
    saved.Camera_Prop.Fov = 33.3;
    saved.Camera_Prop.Near = 0.0123;
    saved.Width = 640;
    saved.Height = 480;
    ASSERT_TRUE(saved.Save(path.string()));

    QVCViewFile read;
    ASSERT_TRUE(read.Read(path.string()));
    EXPECT_TRUE(read.Camera == saved.Camera);
    EXPECT_EQ(read.Camera_Prop.Fov, 33.3);
    EXPECT_EQ(read.Camera_Prop.Near, 0.0123);
    EXPECT_EQ(read.Width, 640);
    // Equal matrices show that the restored camera also draws the same view, beyond having equal
    // fields.
    EXPECT_TRUE(read.Camera.Modelview_Matrix() == saved.Camera.Modelview_Matrix());
    fs::remove_all(path.parent_path());
}

TEST(ViewFile, BadFilesLeaveTheCameraUnchanged)
{
    QVCViewFile good;
    good.Camera = Awkward_Camera();
    const std::string text = good.To_Text();
    struct Case { const char* name; std::string contents; };
    // Most cases cut the valid text at a key and replace a single line: the "nan" case puts in its
    // own eye line and keeps everything from "center" on. That way the bad line, and not a missing
    // one, is what gets refused. "eye on centre" repeats the centre that Awkward_Camera looks at,
    // which leaves no view direction.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", text.substr(0, text.size() / 2)},
        {"garbled", "\x01\x02 binary \xff\xfe junk\n"},
        {"wrong magic", "other-view 1\n" + text.substr(text.find('\n') + 1)},
        {"future version", "zarvic-view 99\n" + text.substr(text.find('\n') + 1)},
        {"not a number", "zarvic-view 1\neye a b c\n" + text.substr(text.find("center"))},
        {"nan", "zarvic-view 1\neye nan 0 0\n" + text.substr(text.find("center"))},
        {"too many values", text + "zoom 1 2\n"},
        {"unknown key", text + "colour 1\n"},
        {"eye on centre", "zarvic-view 1\neye 0.01 0.49 -0.02\n" + text.substr(text.find("center"))},
        // A type beyond int used to be cast regardless; only 0 and 1 mean a projection.
        {"huge type", text.substr(0, text.find("type")) + "type 1e300\n" +
                          text.substr(text.find("camera_zoom"))},
        {"fractional type", text.substr(0, text.find("type")) + "type 0.5\n" +
                                text.substr(text.find("camera_zoom"))},
        {"fractional size", text.substr(0, text.find("size")) + "size 10.5 20\n"},
        {"a device", ""}, // the path is replaced below
    };
    const fs::path dir = Scratch_Subdir("bad-files");
    QVCOffscreenPanel panel; // no context needed to read camera files
    panel.Camera() = Awkward_Camera();
    for (const Case& c : cases) {
        fs::path path = dir / "bad.view";
        // The file is rewritten for each case. The device case writes an empty one as well, but
        // then reads another path.
        std::ofstream(path, std::ios::binary) << c.contents;
        if (std::string(c.name) == "a device")
            path = "/dev/zero"; // never read: not a regular file
        std::string error;
        EXPECT_FALSE(panel.Read_Modelview(path.string(), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Awkward_Camera gives the same result at each call, so a fresh one serves as the
        // reference. A reader that filled in the camera line by line would fail here on the files
        // that go wrong late.
        EXPECT_TRUE(panel.Camera() == Awkward_Camera()) << c.name;
    }
    // The error pointer may be left out; the result alone then tells of the failure.
    EXPECT_FALSE(panel.Read_Modelview((dir / "missing.view").string()));
    fs::remove_all(dir);
}

TEST(ViewFile, BlankAndCommentLinesAreSkippedWhateverTheirSpaces)
{
    QVCViewFile good;
    good.Camera = Awkward_Camera();
    std::string text = good.To_Text();
    // The lines go in between the eye and centre lines, in the middle of the data, and cover
    // spaces, a tab, an empty line and an indented comment.
    text.insert(text.find("center"), "   \n\t\n\n# a note\n  # an indented note\n");
    QVCViewFile read;
    std::string error;
    ASSERT_TRUE(read.From_Text(text, &error)) << error;
    EXPECT_TRUE(read.Camera == good.Camera);
}

TEST(ViewFile, ByteOrderMarkBeforeTheFirstLineIsSkipped)
{
    QVCViewFile good;
    good.Camera = Awkward_Camera();
    QVCViewFile read;
    std::string error;
    // These three bytes are the UTF-8 byte order mark that some editors put at the start of a
    // file; without skipping them the first line wouldn't match the expected format name.
    ASSERT_TRUE(read.From_Text("\xEF\xBB\xBF" + good.To_Text(), &error)) << error;
    EXPECT_TRUE(read.Camera == good.Camera);
}

TEST(ViewFile, FailedSaveKeepsTheExistingFile)
{
    const fs::path dir = Scratch_Subdir("failed-save");
    const fs::path path = dir / "keep.view";
    std::ofstream(path) << "user data";
    // Without write permission on the directory no new file can be created beside the target or
    // renamed over it, though keep.view itself stays writable. The save must therefore fail
    // instead of falling back to overwriting in place.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    QVCViewFile file;
    const bool saved = file.Save(path.string());
    // Write permission has to return before the checks and the clean-up, since remove_all couldn't
    // delete the entry otherwise.
    fs::permissions(dir, fs::perms::owner_all);
    if (::geteuid() != 0) { // root may write anywhere
        EXPECT_FALSE(saved);
    }
    // As root the save may succeed and rightly replace the contents, so they are compared only
    // after a failure.
    if (!saved) {
        std::ifstream in(path);
        std::string contents((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(contents, "user data");
    }
    // Whether or not the save succeeded, a single entry means that no temporary file was left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(Camera, TrackballFollowsItsResolutions)
{
    QVCTrackballProp t;
    t.Delta_Res = 500.0;
    QVCCamera c;
    c.Look_At(0, 0, 5, 0, 0, 0, 0, 1, 0);
    // The resolution is the number of pixels for a half turn: 250 of 500 gives 90 degrees, which
    // carries the x axis onto -z.
    c.Rotate(250.0, 0.0, t); // half the resolution: a quarter turn about the view's up
    QVUtils::Vec3d x = c.Rotation().Rotate(QVUtils::Vec3d(1, 0, 0));
    EXPECT_NEAR(x.z, -1.0, 1e-12);
    // 50 / 100 moves by 0.5 and -100 / 100 by -1.
    c.Move(50.0, -100.0, t); // Move_Res 100 pixels per unit
    EXPECT_EQ(c.Pan_X(), 0.5);
    EXPECT_EQ(c.Pan_Y(), -1.0);
    // The zoom is exponential, 2 to the power 100 / 100, so equal drags multiply the zoom by equal
    // factors.
    c.Zoom(100.0, t); // Zoom_Res 100 pixels per doubling
    EXPECT_DOUBLE_EQ(c.Zoom_Factor(), 2.0);

    QVCOffscreenPanel panel;
    // The right button pans, and with the default resolution a drag of 100 pixels gives 1.0. No
    // context is created, as dragging just changes the camera.
    EXPECT_TRUE(panel.Mouse_Drag(QVEnumMouseButton::Right, 100.0, 0.0));
    EXPECT_EQ(panel.Camera().Pan_X(), 1.0);
    panel.Trackball_Property().Enabled = false;
    // A disabled trackball reports the drag as not handled and leaves the pan where it was.
    EXPECT_FALSE(panel.Mouse_Drag(QVEnumMouseButton::Right, 100.0, 0.0));
    EXPECT_EQ(panel.Camera().Pan_X(), 1.0);
}

// Where a point lands in the view, in normalised coordinates (-1 .. 1 across).
static QVUtils::Pnt2d View_Position(const QVCCamera& c, const QVUtils::Vec3d& p, int w, int h)
{
    const QVUtils::Vec3d e = c.Modelview_Matrix().Transform_Point(p);
    const QVUtils::Matrix4d proj = c.Projection_Matrix(w, h, QVCCameraProp());
    // The eye looks along -z, so -e.z is the positive distance of a point in front of it, and
    // dividing by it gives the perspective. Just the two diagonal scale terms of the projection
    // are used, which suffices for a view volume that is symmetric about its axis.
    return {proj(0, 0) * e.x / -e.z, proj(1, 1) * e.y / -e.z};
}

// The smallest and largest view positions of the points: x low, x high, y low, y high.
static std::array<double, 4> View_Extent(const QVCCamera& c,
                                         const std::vector<QVUtils::Vec3d>& points)
{
    // The starting bounds lie well outside -1 .. 1 and the wrong way round, so the first point in
    // view replaces all four.
    std::array<double, 4> e{9, -9, 9, -9};
    for (const QVUtils::Vec3d& p : points) {
        const QVUtils::Pnt2d v = View_Position(c, p, 726, 555);
        e[0] = std::min(e[0], v.x), e[1] = std::max(e[1], v.x);
        e[2] = std::min(e[2], v.y), e[3] = std::max(e[3], v.y);
    }
    return e;
}

TEST(Camera, FramingFillsTheViewWithTheModelCentred)
{
    // A figure lying along the view direction (seen end on, it looks small from the default
    // camera) and a wide, flat one.
    const std::vector<std::vector<QVUtils::Vec3d>> models = {
        {{-0.21, 0, -0.5}, {0.21, 0.3, 0.5}, {0.1, 0.05, 0.5}, {-0.2, 0.3, -0.5}},
        {{-0.5, 0, -0.1}, {0.5, 0.1, 0.1}, {0.0, 0.05, 0.0}}};
    for (const auto& points : models) {
        const QVCCamera c = QVCCamera::Framed_Model_Camera(points, 726, 555, QVCCameraProp(), 0.7);
        const auto [lo_x, hi_x, lo_y, hi_y] = View_Extent(c, points);
        // The view is 2 units across, so a fill of 0.7 means 1.4 for the larger of the two
        // extents. The smaller one just follows from the model's shape.
        EXPECT_NEAR(std::max(hi_x - lo_x, hi_y - lo_y), 1.4, 0.01);
        // The extent may fall short by up to 0.01 but may not exceed the requested fill beyond
        // rounding.
        EXPECT_LE(std::max(hi_x - lo_x, hi_y - lo_y), 1.4 + 1e-9);
        // Opposite bounds add up to zero when the model is centred: -0.7 and 0.7, for example.
        EXPECT_NEAR(lo_x + hi_x, 0.0, 0.02);
        EXPECT_NEAR(lo_y + hi_y, 0.0, 0.02);
    }
    // Without points there is nothing to frame, and the default camera comes back.
    EXPECT_TRUE(QVCCamera::Framed_Model_Camera({}, 726, 555, QVCCameraProp(), 0.7) ==
                QVCCamera::Default_Model_Camera());
}

// A model the default direction would see edge-on or end-on is framed across its thin axis:
// a sheet lying flat from above, a relief standing sideways face-on, a rod pointing at the
// eye from the side. A plank lying across the view and a sheet facing it keep the default.
TEST(Camera, FramingLooksAcrossAThinModel)
{
    // lo and hi are opposite corners of the model's box; back is the expected direction from the
    // centre towards the eye, and up the expected upward direction.
    struct Case {
        const char* name;
        QVUtils::Vec3d lo, hi, back, up;
    } cases[] = {
        {"sheet lying flat", {-1, 0, -1}, {1, 0.02, 1}, {0, 1, 0}, {0, 0, -1}},
        {"relief standing sideways", {0, -1, -1}, {0.02, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"rod pointing at the eye", {-0.05, -0.05, -1}, {0.05, 0.05, 1}, {1, 0, 0}, {0, 1, 0}},
        {"plank across the view", {-1, -0.05, -0.05}, {1, 0.05, 0.05}, {0, 0, 1}, {0, 1, 0}},
        {"sheet facing the eye", {-1, -1, 0}, {1, 1, 0.02}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& k : cases) {
        std::vector<QVUtils::Vec3d> points;
        // The three low bits of i choose between lo and hi for x, y and z, giving the eight
        // corners: i = 5 is hi.x, lo.y, hi.z.
        for (int i = 0; i < 8; ++i)
            points.emplace_back(i & 1 ? k.hi.x : k.lo.x, i & 2 ? k.hi.y : k.lo.y,
                                i & 4 ? k.hi.z : k.lo.z);
        const QVCCamera c = QVCCamera::Framed_Model_Camera(points, 726, 555, QVCCameraProp(), 0.7);
        const QVUtils::Vec3d back = (c.Eye() - c.Center()).Normalized();
        // The length of the difference is zero only when both direction and sign agree, so looking
        // from the opposite side fails too.
        EXPECT_NEAR((back - k.back).Length(), 0.0, 1e-9) << k.name;
        // Seen straight from above, y can't serve as up, so the flat sheet expects -z at the top
        // of the view.
        EXPECT_NEAR((c.Up().Normalized() - k.up).Length(), 0.0, 1e-9) << k.name;
        const auto [lo_x, hi_x, lo_y, hi_y] = View_Extent(c, points);
        EXPECT_NEAR(std::max(hi_x - lo_x, hi_y - lo_y), 1.4, 0.01) << k.name;
        EXPECT_NEAR(lo_x + hi_x, 0.0, 0.02) << k.name;
        EXPECT_NEAR(lo_y + hi_y, 0.0, 0.02) << k.name;
    }
}

// Framing from an orbited direction: the camera looks from where Orbit would take the
// default one (yaw 90: from +x; pitch 90: from above) and the model still fills the view,
// centred; 0 and 0 frame exactly as before.
TEST(Camera, FramingFromAnOrbitedDirectionStillFillsTheView)
{
    // A box with three different side lengths, 1.0, 0.8 and 0.6, and its centre away from the
    // origin, so the extents and the centring must be worked out anew for each direction.
    std::vector<QVUtils::Vec3d> points;
    for (int i = 0; i < 8; ++i)
        points.emplace_back(i & 1 ? 0.5 : -0.5, i & 2 ? 0.8 : 0.0, i & 4 ? 0.3 : -0.3);
    // Positive yaw swings the eye towards +x and positive pitch lifts it. Yaw -90 with pitch 45
    // puts it on the -x side halfway up, along (-1, 1, 0), which is normalised before the
    // comparison.
    struct Case {
        double yaw, pitch;
        QVUtils::Vec3d back;
    } cases[] = {{90, 0, {1, 0, 0}}, {180, 0, {0, 0, -1}}, {0, 90, {0, 1, 0}}, {-90, 45, {-1, 1, 0}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "yaw " << k.yaw << " pitch " << k.pitch);
        const QVCCamera c =
            QVCCamera::Framed_Model_Camera(points, 726, 555, QVCCameraProp(), 0.7, k.yaw, k.pitch);
        const QVUtils::Vec3d back = (c.Eye() - c.Center()).Normalized();
        EXPECT_NEAR((back - k.back.Normalized()).Length(), 0.0, 1e-9);
        const auto [lo_x, hi_x, lo_y, hi_y] = View_Extent(c, points);
        EXPECT_NEAR(std::max(hi_x - lo_x, hi_y - lo_y), 1.4, 0.01);
        EXPECT_NEAR(lo_x + hi_x, 0.0, 0.02);
        EXPECT_NEAR(lo_y + hi_y, 0.0, 0.02);
    }
    // Leaving out the angles must give the very same camera as passing zeros, hence the exact
    // comparison.
    EXPECT_TRUE(QVCCamera::Framed_Model_Camera(points, 726, 555, QVCCameraProp(), 0.7, 0, 0) ==
                QVCCamera::Framed_Model_Camera(points, 726, 555, QVCCameraProp(), 0.7));
}

namespace {

// An orange triangle over the middle of the view.
void Draw_Triangle()
{
    // Three different channel values, so that swapped channels would show in the pixels read back.
    glColor3ub(200, 100, 50);
    glBegin(GL_TRIANGLES);
    glVertex3d(-1, -1, 0);
    glVertex3d(1, -1, 0);
    glVertex3d(0, 1, 0);
    glEnd();
}

// The camera's distance along z, as the projector captures it from the current context.
double Captured_Eye_Z()
{
    QVUtils::QVCOGLProjector projector;
    projector.Init_Project();
    return projector.ModelviewMatrix()[14];
}

} // namespace

TEST(OffscreenPanel, PaintClearsAppliesTheCameraAndReadsBack)
{
    QVCOffscreenPanel panel;
    ASSERT_TRUE(panel.Create(80, 60)) << panel.Error();
    panel.Look_At(0, 0, 3, 0, 0, 0, 0, 1, 0);
    panel.Display_Property().Back_Color = {10, 20, 30, 255};

    double captured_eye_z = 0.0;
    // The camera is captured inside the paint, which proves that the panel applies its matrices
    // before calling it.
    panel.Paint = [&] {
        captured_eye_z = Captured_Eye_Z();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_STENCIL_TEST);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // The stencil test lets everything through and writes 1 wherever the triangle is drawn, so
        // the stencil values read back mark its shape against the cleared 0.
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        Draw_Triangle();
    };
    panel.Invalidate();
    EXPECT_EQ(captured_eye_z, -3.0);

    const auto color = panel.Read_Color_RGBA();
    const auto depth = panel.Read_Depth();
    const auto stencil = panel.Read_Stencil();
    // Rows run from the bottom: centre is row 30, column 40 of an 80-pixel-wide image, and corner
    // is the left end of the top row, which the triangle's tip doesn't reach.
    const std::size_t centre = 30 * 80 + 40, corner = 59 * 80 + 0;
    EXPECT_EQ(color[centre * 4 + 0], 200);
    EXPECT_EQ(color[centre * 4 + 2], 50);
    EXPECT_EQ(color[corner * 4 + 0], 10);
    EXPECT_EQ(color[corner * 4 + 2], 30);
    EXPECT_LT(depth[centre], 1.0f);
    // The far value 1.0 in the corner shows that the panel clears the depth, as the paint itself
    // clears just the stencil.
    EXPECT_EQ(depth[corner], 1.0f);
    EXPECT_EQ(stencil[centre], 1);
    EXPECT_EQ(stencil[corner], 0);

    const auto bits = panel.Query_Buffer_Bits();
    EXPECT_GE(bits.stencil, 1);
    EXPECT_GE(bits.alpha, 1);
}

TEST(OffscreenPanel, UnreadRepaintRunsThePaintButDrawsNothingAndLeavesDrawingOn)
{
    // Each panel has a context of its own, so whether drawing is switched on has to be tracked and
    // restored separately for the two.
    QVCOffscreenPanel panel, other;
    ASSERT_TRUE(panel.Create(40, 30)) << panel.Error();
    ASSERT_TRUE(other.Create(20, 20)) << other.Error();
    panel.Look_At(0, 0, 3, 0, 0, 0, 0, 1, 0);
    panel.Display_Property().Back_Color = {10, 20, 30, 255};
    double captured_eye_z = 0.0;
    panel.Paint = [&] {
        captured_eye_z = Captured_Eye_Z();
        Draw_Triangle();
    };
    // The other panel's paint ends with this panel current, as the light panel's does.
    other.Paint = [&] { panel.Make_Current(); };
    const std::size_t centre = 15 * 40 + 20;

    panel.Invalidate();
    ASSERT_EQ(panel.Read_Color_RGBA()[centre * 4], 200);
    // A new background tells the two repaints apart: pixel 0 would turn from 10 to 90 if the
    // second clear got through.
    panel.Display_Property().Back_Color = {90, 20, 30, 255};
    panel.Unread_Repaints() = other.Unread_Repaints() = true;
    EXPECT_FALSE(panel.Repaints_Read());
    // Reset so that the -3 found after the repaint must come from a new run of the paint.
    captured_eye_z = 0.0;
    panel.Invalidate();
    EXPECT_EQ(captured_eye_z, -3.0);
    // Neither the clear nor the triangle reached the pixels.
    EXPECT_EQ(panel.Read_Color_RGBA()[centre * 4], 200);
    EXPECT_EQ(panel.Read_Color_RGBA()[0], 10);

    // This paint switches contexts halfway, so the panel must turn drawing back on in its own
    // context, not in whichever one is current at the end.
    other.Invalidate();
    // Drawing is on again in both contexts, and the panel the paint chose is still current.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With identity matrices the triangle's coordinates span the view directly. Pixel (20, 10) of
    // 40 by 30 lies at about (0, -0.3), well inside it, so 200 in red means that drawing works and
    // that the first panel's context is current.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 40, 30);
    Draw_Triangle();
    unsigned char rgba[4] = {};
    glReadPixels(20, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[0], 200);
    // The other context is checked separately, with a green clear that would leave the pixel
    // unchanged if its drawing were still off.
    ASSERT_TRUE(other.Make_Current());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[1], 255);
}
