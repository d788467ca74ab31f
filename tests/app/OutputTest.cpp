/*
 * Saves pictures of a loaded model through the form and inspects what lands on disk. The fixture
 * draws into an offscreen panel, and a headless toolkit stands in for dialogs, supplying file
 * names and collecting messages. Scene output is compared pixel by pixel with the framebuffer,
 * traced output by its contents and by which files are left in the directory. Failure cases check
 * that a message appears and that existing files survive. The projector's captured viewport is
 * shared state that the saves depend on, so the fixture repaints the panel before a test starts.
 */
#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "tests/support/TestFiles.h"
#include "utils/QVCOGLProjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ZarvicImage;
namespace fs = std::filesystem;

namespace {

// A loaded bunny drawn in plain red, so colours and orientation can be checked.
struct OutputFixture : ::testing::Test {
    // The form is given raw pointers to the panel and the toolkit. Members are destroyed in
    // reverse order, so declaring the form last makes it go first, while both are still alive.
    QVOGLPanel::QVCOffscreenPanel panel;
    QVCHeadlessToolkit toolkit;
    std::unique_ptr<Form1> form;

    void SetUp() override
    {
        ASSERT_TRUE(panel.Create(160, 120)) << panel.Error();
        panel.Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();
        form = std::make_unique<Form1>(&panel, nullptr, &toolkit);
        form->Form_Init();
        ASSERT_TRUE(form->Open_Zarvic_Image(Model_Path("bunny.obj")));
        QVCMeshItem* item = form->AppItem()->CurMeshItem();
        item->MeshParam().Sample().Importance().Silhouette().set_Enabled(false);
        item->MeshParam().Sample().Importance().Shading().set_Enabled(false);
        // Without vertex colours and lighting the mesh colour reaches the framebuffer unchanged,
        // which lets the tests look for exactly (255, 0, 0).
        item->MeshProp().Render_Mode().set_VtxColor_Mode(QVEnumVColorMode::None);
        item->MeshProp().Render_Mode().set_Light(false);
        item->MeshProp().Render_Color().set_Mesh_Color(QVCColor::From_RGB(255, 0, 0));
        item->Update_Mesh();
        panel.Invalidate(); // captures the camera
    }

    static int Files_In(const fs::path& dir)
    {
        // Counts the directory's direct entries, so leftover temporary files show up as a higher
        // number.
        return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

} // namespace

TEST_F(OutputFixture, SceneBitmapIsUprightWithTheViewsColours)
{
    const fs::path dir = Scratch_Subdir("scene");
    // Scene mode writes a bitmap whatever extension was asked for: out.eps is requested, out.bmp
    // appears, and nothing is created under the requested name.
    ASSERT_TRUE(form->Save_Image(form->AppItem(), (dir / "out.eps").string(), QVEnumZarvicMode::Scene));
    EXPECT_FALSE(fs::exists(dir / "out.eps"));
    const cv::Mat bmp = cv::imread((dir / "out.bmp").string(), cv::IMREAD_COLOR);
    ASSERT_EQ(bmp.cols, 160);
    ASSERT_EQ(bmp.rows, 120);
    EXPECT_EQ(Files_In(dir), 1);

    // The same drawing read straight from the framebuffer (rows from the bottom, RGBA).
    panel.Paint = [this] { form->Render_Scene(form->AppItem()); };
    // The saved picture has a white background, so the panel needs the same one before the two can
    // match in the pixels outside the model.
    panel.Display_Property().Back_Color = {255, 255, 255, 255};
    panel.Invalidate();
    const auto rgba = panel.Read_Color_RGBA();
    int red = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            // OpenGL delivers the bottom row first and the bitmap the top row first, so
            // framebuffer row 0 is compared with file row 119.
            const unsigned char* gl = &rgba[(static_cast<std::size_t>(y) * 160 + x) * 4];
            const cv::Vec3b file = bmp.at<cv::Vec3b>(119 - y, x);
            // OpenCV stores pixels as blue, green, red, so file[2] pairs with the red byte gl[0].
            ASSERT_EQ(file[2], gl[0]) << x << "," << y;
            ASSERT_EQ(file[1], gl[1]) << x << "," << y;
            ASSERT_EQ(file[0], gl[2]) << x << "," << y;
            red += gl[0] == 255 && gl[1] == 0 && gl[2] == 0;
        }
    // Two blank pictures would also match each other; the count, out of 19200 pixels, rules that
    // out.
    EXPECT_GT(red, 500); // the red bunny is there
}

TEST_F(OutputFixture, TracedPictureReplacesOnlyItsTargetAndHasThePageSize)
{
    // Spaces, quotes and semicolons in the directory and file names must reach the finished file's
    // path unchanged.
    const fs::path dir = Scratch_Subdir("traced dir; 'quoted'");
    // A bitmap that already sits beside the target must not be taken over by the intermediate
    // picture that is traced.
    std::ofstream(dir / "out.bmp") << "a picture of the user's";
    const fs::path cwd = fs::current_path();
    const fs::path target = dir / "out \"x\"; rm.eps";
    ASSERT_TRUE(form->Save_Image(form->AppItem(), target.string(), QVEnumZarvicMode::Develop));
    EXPECT_EQ(fs::current_path(), cwd);
    const std::string eps = Read_Whole_File(target.string());
    // The page measures 160 by 120, the panel's size in pixels, so the tracing adds no scaling or
    // margin.
    EXPECT_TRUE(Contains(eps, "%%BoundingBox: 0 0 160 120"));
    EXPECT_EQ(Read_Whole_File((dir / "out.bmp").string()), "a picture of the user's");
    // The two entries are the user's bitmap and the new EPS.
    EXPECT_EQ(Files_In(dir), 2); // no temporary file left

    const fs::path svg = dir / "out.svg";
    ASSERT_TRUE(form->Save_Image(form->AppItem(), svg.string(), QVEnumZarvicMode::Zarvic));
    EXPECT_TRUE(Contains(Read_Whole_File(svg.string()), "<svg"));
}

TEST_F(OutputFixture, MissingPotraceFailsAndKeepsTheOldFile)
{
    const fs::path dir = Scratch_Subdir("no-potrace");
    const fs::path target = dir / "out.eps";
    std::ofstream(target) << "old";
    // The value is copied into a string because the pointer from getenv may no longer hold it once
    // setenv has run.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", "/nonexistent", 1);
    testing::internal::CaptureStderr();
    const bool saved = form->Save_Image(form->AppItem(), target.string(), QVEnumZarvicMode::Zarvic);
    const std::string err = testing::internal::GetCapturedStderr();
    ::setenv("PATH", path.c_str(), 1);
    // PATH and stderr are back to normal before the first check, so a failing check can't affect
    // the tests that follow.
    EXPECT_FALSE(saved);
    EXPECT_TRUE(Contains(err, "Form1::Save_Image: potrace not found"));
    // The reason is the one line said, not a word about a bitmap, and it names the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    ASSERT_EQ(toolkit.Messages.size(), 1u);
    EXPECT_TRUE(Contains(toolkit.Messages.back(), "Form1::Save_Image: potrace not found"));
    EXPECT_TRUE(Contains(toolkit.Messages.back(), "out.eps"));
    // The old contents show that the target isn't opened for writing before the tracing has
    // succeeded.
    EXPECT_EQ(Read_Whole_File(target.string()), "old");
    EXPECT_EQ(Files_In(dir), 1);
}

TEST_F(OutputFixture, ObjectMaskMatchesTheDrawnObject)
{
    cv::Mat mask, picture;
    ASSERT_TRUE(form->Render_Object_Mask(form->AppItem(), mask));
    ASSERT_TRUE(form->Render_For_Output(form->AppItem(), QVEnumZarvicMode::Scene, picture));
    int object = 0;
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x) {
            // The mask has one byte per pixel, 255 on the object. The scene picture is white where
            // nothing was drawn, so the two must agree at every pixel, edges included.
            const bool on_object = mask.at<unsigned char>(y, x) == 255;
            const bool drawn = picture.at<cv::Vec3b>(y, x) != cv::Vec3b(255, 255, 255);
            ASSERT_EQ(on_object, drawn) << x << "," << y;
            object += on_object;
        }
    EXPECT_GT(object, 500);
}

TEST_F(OutputFixture, TooSmallViewportIsRefused)
{
    // The projector is one instance for the whole process, and element 2 of the viewport is its
    // width. The change outlasts this test; the next fixture's repaint captures a proper viewport
    // again.
    QVUtils::QVCOGLProjector::InstancePtr()->Viewport()[2] = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(form->Save_Image(form->AppItem(), (Scratch_Dir() / "tiny.eps").string(),
                                  QVEnumZarvicMode::Zarvic));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Form1::Save_Image: Invalid viewport size\n");
    EXPECT_FALSE(fs::exists(Scratch_Dir() / "tiny.eps"));
    // A null item is refused with a false result as well.
    EXPECT_FALSE(form->Save_Image(nullptr, "x.eps", QVEnumZarvicMode::Zarvic));
}

TEST(FrameFiles, NamesCarryAtLeastThreeDigits)
{
    struct Case { int frame; const char* name; };
    // Padding is a minimum width, not a limit: 7 becomes 007, while 1234 keeps its four digits.
    const Case cases[] = {{0, "D/walk_000.eps"}, {7, "D/walk_007.eps"}, {42, "D/walk_042.eps"},
                          {1234, "D/walk_1234.eps"}};
    for (const Case& c : cases)
        EXPECT_EQ(Form1::Frame_File_Name("D/walk_", c.frame, ".eps"), c.name);
}

TEST_F(OutputFixture, VideoSaveSetsTheFramePrefixesAndSwitchesRecordingOn)
{
    QVCAppItem* app = form->AppItem();
    // With no answer queued in the toolkit, the save dialog behaves as cancelled.
    EXPECT_FALSE(form->ZarvicVideo_Save(app)); // cancelled: nothing changes
    EXPECT_FALSE(app->Record());

    toolkit.Save_Answers.push_back("/data/out/walk.eps");
    ASSERT_TRUE(form->ZarvicVideo_Save(app));
    // The chosen name is split: "walk.eps" gives the prefix "walk_" and the extension ".eps", and
    // the scene pictures get "scn_" before the name in the same directory, so the two series never
    // collide.
    EXPECT_EQ(form->ZarvicImgPath(), "/data/out/walk_");
    EXPECT_EQ(form->ScnImgPath(), "/data/out/scn_walk_");
    EXPECT_EQ(form->ZarvicImgExt(), ".eps");
    EXPECT_EQ(Form1::Frame_File_Name(form->ScnImgPath(), 0, form->ZarvicImgExt()),
              "/data/out/scn_walk_000.eps");
    EXPECT_TRUE(app->Record());
    EXPECT_TRUE(app->First_Frame());
    // Recording turns looping off and rewinds to the first frame, so the animation is captured
    // once from its start.
    EXPECT_FALSE(app->CurMeshItem()->AnimeProp().Loop());
    EXPECT_EQ(app->AppProp().Zarvic_Mode(), QVEnumZarvicMode::Zarvic);
    EXPECT_TRUE(toolkit.Checked[QVCommands::Record]);
    EXPECT_EQ(toolkit.Pictures[QVCommands::Play], "play");
}
