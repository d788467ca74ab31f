#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/QVCVideoConfig.h"
#include "app/QVCVideoEncoder.h"
#include "app/QVCVideoJob.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "tests/support/Cone.h"
#include "tests/support/Keyframes.h"
#include "tests/support/TestFiles.h"
#include "utils/QVClassic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ZarvicImage;
using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(VideoConfig, KeyframeListsFromTheSixLines)
{
    struct Case {
        std::string text;
        std::vector<std::string> names; // keyframe file names, empty when refused
        const char* error;              // part of the refusal
    };
    const Case cases[] = {
        {"walk\n0\n20\n9\n2\nwalk.view\n", {"walk_0.obj", "walk_10.obj", "walk_20.obj"}, ""},
        {"b\n5\n5\n0\n0\ncam.view\n", {"b_5.obj"}, ""},
        {"b\n7\n3\n1\n0\ncam.view\n", {"b_3.obj"}, ""},
        {"b\n0\n3\n0\n1\n\n", {"b_0.obj", "b_1.obj", "b_2.obj", "b_3.obj"}, ""},
        {" b \r\n 1 \r\n4\r\n1\r\n0\r\nc.view\r\n", {"b_1.obj", "b_3.obj", "b_4.obj"}, ""},
        // A byte-order mark from a Windows editor is no part of the base name.
        {"\xEF\xBB\xBF" "b\n0\n1\n0\n0\n\n", {"b_0.obj", "b_1.obj"}, ""},
        {"", {}, "line 1: missing the keyframe base name"},
        {"b\n0\n20\n", {}, "line 4: missing the step"},
        {"b\n0\n2x\n9\n2\nc.view\n", {}, "line 3: '2x' is not an integer"},
        {"b\nzero\n20\n9\n2\nc.view\n", {}, "line 2: 'zero' is not an integer"},
        {"b\n0\n20\n-1\n2\nc.view\n", {}, "line 4: negative step -1"},
        {"b\n0\n20\n0\n-2\nc.view\n", {}, "line 5: negative count"},
        {"\n0\n20\n0\n2\nc.view\n", {}, "line 1: empty keyframe base name"},
        {"b\n0\n2000000000\n0\n0\nc.view\n", {}, "line 3: more than 100000 keyframes"},
        // Found by fuzzing: a NUL or other control byte in a name, which the file system
        // would cut short or misread.
        {"b\n0\n20\n9\n2\nc\0.view\n"s, {}, "line 6: control character 0x00"},
        {"\x03\x03\n25\n10\n2\n209\n\n", {}, "line 1: control character 0x03"},
        // An in-between count whose frame total overflows the animation's int counter.
        {"b\n0\n1\n0\n2147483647\n\n", {}, "line 5: 2147483647 frames between 2 keyframes"},
        {"b\n0\n200\n1\n30000000\n\n", {}, "more than 2147483647"},
        // A line without end (a device behind the name) is not read into memory without end.
        {std::string(5000, 'b') + "\n0\n1\n0\n0\n\n", {}, "line 1: longer than 4096"},
    };
    const fs::path dir = Scratch_Subdir("zv-config");
    for (const Case& c : cases) {
        const std::string path = (dir / "v.zv").string();
        std::ofstream(path, std::ios::binary) << c.text;
        QVCVideoConfig config;
        std::string error;
        const bool ok = QVCVideoConfig::Read(path, config, error);
        ASSERT_EQ(ok, c.names.size() > 0) << c.text << error;
        if (!ok) {
            EXPECT_EQ(error.rfind(path + " ", 0), 0u) << error;
            EXPECT_TRUE(Contains(error, c.error));
            continue;
        }
        std::vector<std::string> expected;
        for (const std::string& name : c.names)
            expected.push_back((dir / name).string());
        EXPECT_EQ(config.Keyframes, expected) << c.text;
    }
    QVCVideoConfig config;
    std::string error;
    EXPECT_FALSE(QVCVideoConfig::Read((dir / "missing.zv").string(), config, error));
}

TEST(VideoJob, FramePatternsHoldOneIntegerConversion)
{
    const std::pair<const char*, const char*> good[] = {
        {"f_%03d.png", "f_007.png"},  {"%d.eps", "7.eps"},
        {"a%%b_%i.bmp", "a%b_7.bmp"}, {"dir/%-4d|.png", "dir/7   |.png"}};
    for (const auto& [pattern, name] : good) {
        EXPECT_TRUE(QVCVideoJob::is_Frame_Pattern(pattern)) << pattern;
        EXPECT_EQ(QVCVideoJob::Frame_Name(pattern, 7), name);
    }
    for (const char* pattern : {"f.png", "f_%d_%d.png", "f_%s.png", "f_%.png", "f_%5x.png",
                                "f_%d%.png", "f_%n%d.png", "f_%0009999d.png", "%%d.png"})
        EXPECT_FALSE(QVCVideoJob::is_Frame_Pattern(pattern)) << pattern;
}

namespace {

// A window without a display over a three-keyframe walk next to its .zv file.
struct VideoFixture : ::testing::Test {
    QVOGLPanel::QVCOffscreenPanel panel;
    QVOGLPanel::QVCOffscreenPanel light;
    QVCHeadlessToolkit toolkit;
    std::unique_ptr<Form1> form;
    fs::path dir;

    void SetUp() override
    {
        ASSERT_TRUE(light.Create(38, 38)) << light.Error();
        ASSERT_TRUE(panel.Create(96, 72)) << panel.Error();
        panel.Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();
        form = std::make_unique<Form1>(&panel, &light, &toolkit);
        form->Show_Timing() = false;
        form->Form_Init();
        dir = Scratch_Subdir("video-" + std::string(
                                            testing::UnitTest::GetInstance()->current_test_info()->name()));
        Write_Turned_Keyframes(dir, "walk", Model_Path("bunny.obj"), {0, 20, 40}, {0, 10, 20});
        std::ofstream(dir / "walk.zv") << "walk\n0\n20\n9\n2\nwalk.view\n";
    }

    // Opens the walk and lets the keyframe reader finish, as the window's event loop would.
    void Open_Walk()
    {
        ASSERT_TRUE(form->Open_Zarvic_Video({(dir / "walk.zv").string()}));
        form->Wait_Animation();
        toolkit.Run_Posted();
    }
    QVCAppMesh* Mesh() const { return form->AppItem()->CurMeshItem()->Mesh(); }
};

} // namespace

TEST_F(VideoFixture, ZvFileLoadsItsKeyframesAndCameraAndEnablesTheToolbarWhenRead)
{
    QVOGLPanel::QVCCamera side;
    side.Look_At(1.5, 0.5, 2.0, 0, 0.4, 0, 0, 1, 0);
    panel.Camera() = side;
    ASSERT_TRUE(panel.Save_Modelview((dir / "walk.view").string()));
    panel.Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();

    testing::internal::CaptureStderr();
    ASSERT_TRUE(form->Open_Zarvic_Video({(dir / "walk.zv").string()}));
    // Until the reader's final call has run on the window's thread, nothing can be played.
    EXPECT_FALSE(toolkit.Enabled[QVCommands::ZV_Toolbar]);
    EXPECT_EQ(toolkit.Title, "Zarvic Video");
    form->Wait_Animation();
    EXPECT_FALSE(toolkit.Enabled[QVCommands::ZV_Toolbar]);
    toolkit.Run_Posted();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(err, "Form1::Read_ZarvicVideo: Modelview setting loaded"));
    EXPECT_TRUE(toolkit.Enabled[QVCommands::ZV_Toolbar]);
    EXPECT_EQ(Mesh()->Total_Keys(), 3);
    EXPECT_EQ(Mesh()->Total_Frames(), 7);
    EXPECT_EQ(form->AppItem()->CurMeshItem()->AnimeProp().Total_Frames(), 7);
    EXPECT_EQ(form->AppItem()->CurMeshItem()->AnimeProp().Inter_Frames(), 2);
    EXPECT_EQ(toolkit.Slider_Maximum, 6);
    EXPECT_EQ(toolkit.Status[QVCommands::App_Status], "Interpolate animation done");
    EXPECT_TRUE(panel.Camera() == side);
}

// Files dropped on the window are told apart by their extension in any case.
TEST_F(VideoFixture, DroppedFilesAreRecognisedWhateverTheCaseOfTheirExtension)
{
    fs::copy_file(dir / "walk.zv", dir / "WALK.ZV");
    form->OGLPanel_DragDrop({(dir / "WALK.ZV").string()});
    form->Wait_Animation();
    toolkit.Run_Posted();
    ASSERT_NE(form->AppItem(), nullptr);
    EXPECT_EQ(Mesh()->Total_Keys(), 3);

    // A camera file written from a panel, which is then put back where it was.
    auto save = [&](QVOGLPanel::QVCOffscreenPanel& target, const QVOGLPanel::QVCCamera& camera,
                    const std::string& name) {
        const QVOGLPanel::QVCCamera before = target.Camera();
        target.Camera() = camera;
        EXPECT_TRUE(target.Save_Modelview((dir / name).string()));
        target.Camera() = before;
        return (dir / name).string();
    };
    QVOGLPanel::QVCCamera side, above;
    side.Look_At(1.5, 0.5, 2.0, 0, 0.4, 0, 0, 1, 0);
    above.Look_At(0.0, 3.0, 0.5, 0, 0, 0, 0, 1, 0);
    form->OGLPanel_DragDrop({save(panel, side, "side.VIEW")});
    EXPECT_TRUE(panel.Camera() == side);
    form->OGLLightTrack_DragDrop({save(light, above, "light.View")});
    EXPECT_TRUE(light.Camera() == above);
}

TEST_F(VideoFixture, ZvFileWithFirstEqualToLastIsAOneFrameVideo)
{
    std::ofstream(dir / "one.zv") << "walk\n10\n10\n0\n3\n\n";
    ASSERT_TRUE(form->Open_Zarvic_Video({(dir / "one.zv").string()}));
    form->Wait_Animation();
    toolkit.Run_Posted();
    EXPECT_EQ(Mesh()->Total_Keys(), 1);
    EXPECT_EQ(Mesh()->Total_Frames(), 1);
}

TEST_F(VideoFixture, PlayingWhileRecordingWritesNumberedScenesAndFrames)
{
    Open_Walk();
    QVCAppItem* app = form->AppItem();
    const std::string prefix = (dir / "out_").string();
    form->set_Record_Prefixes(prefix, ".eps", (dir / "scn_out_").string());
    app->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Zarvic);
    form->ToolBarRecBtn_Click();
    EXPECT_TRUE(app->Record());
    app->CurMeshItem()->AnimeProp().set_Loop(false);

    form->ToolBarStartBtn_Click(); // frame 0: new splats
    EXPECT_TRUE(form->Last_Frame_Made());
    ASSERT_NE(app->CurMeshItem()->DecalCntr(), nullptr);
    const std::size_t decals = app->CurMeshItem()->DecalCntr()->Decals().size();
    EXPECT_GT(decals, 0u);
    form->ToolBarFwdBtn_Click(); // frame 1: the same splats moved
    EXPECT_TRUE(form->Last_Frame_Made());
    EXPECT_EQ(app->CurMeshItem()->DecalCntr()->Decals().size(), decals);
    for (const char* name : {"out_000.eps", "scn_out_000.bmp", "out_001.eps", "scn_out_001.bmp"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(toolkit.Slider_Text, "1");

    // The scene view makes no frames; only scene pictures are recorded.
    app->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Scene);
    form->ToolBarFwdBtn_Click();
    EXPECT_TRUE(fs::exists(dir / "scn_out_002.bmp"));
    EXPECT_FALSE(fs::exists(dir / "out_002.eps"));

    // Playing on from the next to last frame stops at the end with recording off.
    form->ToolBarEndBtn_Click();
    form->ToolBarRewBtn_Click();
    EXPECT_EQ(Mesh()->Frame_Idx(), 5);
    form->ToolBarPlayBtn_Click();
    EXPECT_EQ(toolkit.Pictures[QVCommands::Play], "pause");
    form->Timer_Tick();
    EXPECT_EQ(Mesh()->Frame_Idx(), 6);
    EXPECT_FALSE(app->Record());
    EXPECT_FALSE(toolkit.Checked[QVCommands::Record]);
    EXPECT_EQ(toolkit.Pictures[QVCommands::Play], "play");
    EXPECT_EQ(toolkit.Timer_Interval, 0);
}

TEST_F(VideoFixture, SliderShowsAFrameWithoutMakingOne)
{
    Open_Walk();
    form->AppItem()->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Zarvic);
    form->AnimeSlider_ValueChanged(4);
    EXPECT_EQ(Mesh()->Frame_Idx(), 4);
    EXPECT_EQ(toolkit.Slider_Text, "4");
    EXPECT_EQ(form->AppItem()->CurMeshItem()->DecalCntr(), nullptr);
    // The next step makes the following frame.
    form->ToolBarFwdBtn_Click();
    EXPECT_EQ(Mesh()->Frame_Idx(), 5);
    EXPECT_NE(form->AppItem()->CurMeshItem()->DecalCntr(), nullptr);
}

// Keyframes without a camera file open in the view the command line gives them, not in the
// camera the last model left: the default camera turned to where a still of the first
// keyframe is framed from (a cone standing on its z end: from -y, z up), the light with it.
TEST_F(VideoFixture, KeyframesWithoutACameraFileOpenInTheDefaultViewTurnedAsAStillIsFramed)
{
    QVOGLPanel::QVCCamera elsewhere;
    elsewhere.Look_At(3.0, 2.0, 1.0, 0, 0, 0, 0, 1, 0);
    panel.Camera() = elsewhere;
    const std::string cone = Write_Scratch("cone_0.obj", Cone_Obj(0.8, 2.0));
    ASSERT_TRUE(form->Open_Zarvic_Video({cone, cone}));
    form->Wait_Animation();
    toolkit.Run_Posted();
    const QVOGLPanel::QVCCamera standard = QVOGLPanel::QVCCamera::Default_Model_Camera();
    const QVUtils::Vec3d back = (panel.Camera().Eye() - panel.Camera().Center()).Normalized();
    EXPECT_NEAR(back.y, -1.0, 1e-9);
    EXPECT_NEAR(panel.Camera().Up().Normalized().z, 1.0, 1e-9);
    EXPECT_TRUE(panel.Camera().Center() == standard.Center());
    EXPECT_NEAR((panel.Camera().Eye() - panel.Camera().Center()).Length(),
                (standard.Eye() - standard.Center()).Length(), 1e-9);
    // The light stands in front of that view and above it.
    const QVUtils::Vec3d lit = light.Camera().Eye().Normalized();
    EXPECT_LT(lit.y, -0.9);
    EXPECT_GT(lit.z, 0.1);

    // A y-up model keeps the default camera; a camera file beside its first keyframe wins.
    panel.Camera() = elsewhere;
    const auto keys = Write_Turned_Keyframes(dir, "k", Model_Path("bunny.obj"), {0, 30}, {0, 1});
    ASSERT_TRUE(form->Open_Zarvic_Video(keys));
    form->Wait_Animation();
    toolkit.Run_Posted();
    EXPECT_TRUE(panel.Camera() == standard);
    panel.Camera() = elsewhere;
    ASSERT_TRUE(panel.Save_Modelview((dir / "k_0.view").string()));
    panel.Camera() = standard;
    ASSERT_TRUE(form->Open_Zarvic_Video(keys));
    form->Wait_Animation();
    toolkit.Run_Posted();
    EXPECT_TRUE(panel.Camera() == elsewhere);

    // With framing off the view keeps its camera, as it does for an image.
    QVUtils::g_Frame_Model = false;
    panel.Camera() = standard;
    panel.Camera().Orbit(10.0, 5.0);
    const QVOGLPanel::QVCCamera kept = panel.Camera();
    const bool opened = form->Open_Zarvic_Video({cone, cone});
    form->Wait_Animation();
    toolkit.Run_Posted();
    QVUtils::g_Frame_Model = true;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(panel.Camera() == kept);
}

TEST_F(VideoFixture, ObjListKeepsItsOrderAndAKeyframeThatDoesNotFitIsSkipped)
{
    const auto keys = Write_Turned_Keyframes(dir, "k", Model_Path("bunny.obj"), {0, 30}, {0, 1});
    const std::string odd = Write_Scratch("odd.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(form->Open_Zarvic_Video({keys[0], odd, keys[1]}));
    form->Wait_Animation();
    toolkit.Run_Posted();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(
        Contains(err, "Form1::Read_Animation: keyframe " + odd + ": Invalid size of vertex/face"));
    ASSERT_EQ(form->Animation_Skipped().size(), 1u);
    EXPECT_EQ(Mesh()->Total_Keys(), 2);

    // A file of another kind is refused and the loaded video stays.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(form->Read_ZarvicVideo(&form->AIOProp(), {Write_Scratch("x.txt", "")}));
    EXPECT_TRUE(Contains(testing::internal::GetCapturedStderr(),
                         "Form1::Read_ZarvicVideo: Invalid file type"));
    EXPECT_EQ(Mesh()->Total_Keys(), 2);
}

TEST_F(VideoFixture, OpeningAModelWhileKeyframesLoadWaitsAndDropsTheReadersLateCalls)
{
    ASSERT_TRUE(form->Open_Zarvic_Video({(dir / "walk.zv").string()}));
    // The reader may still run: the image item must not be replaced under it.
    ASSERT_TRUE(form->Open_Zarvic_Image(Model_Path("bunny.obj")));
    EXPECT_FALSE(form->Animation_Loading());
    toolkit.Run_Posted();
    EXPECT_EQ(form->AppItem()->AppProp().App_Mode(), QVEnumAppMode::Zarvic_Image);
    EXPECT_EQ(Mesh()->Total_Keys(), 0);
    // The video's "done" call came too late to enable a toolbar the image does not show.
    EXPECT_FALSE(toolkit.Enabled[QVCommands::ZV_Toolbar]);
}

TEST(VideoEncoder, OnlyAClosedVideoLeavesAFileBehind)
{
    if (QVCVideoEncoder::Find_Ffmpeg().empty())
        GTEST_SKIP() << "ffmpeg is not installed (scripts/bootstrap installs it)";
    const fs::path dir = Scratch_Subdir("encoder");
    const cv::Mat frame(31, 41, CV_8UC3, cv::Scalar(255, 255, 255));
    std::string error;
    {
        QVCVideoEncoder abandoned;
        ASSERT_TRUE(abandoned.Open((dir / "a.mp4").string(), 41, 31, 10.0, error)) << error;
        ASSERT_TRUE(abandoned.Write(frame, error)) << error;
        // A frame of another size is refused, and the video stays open.
        EXPECT_FALSE(abandoned.Write(cv::Mat(30, 41, CV_8UC3), error));
        EXPECT_TRUE(abandoned.is_Open());
    } // destroyed while open: the temporary file goes with it
    EXPECT_TRUE(fs::is_empty(dir));

    QVCVideoEncoder encoder;
    ASSERT_TRUE(encoder.Open((dir / "b.gif").string(), 41, 31, 10.0, error)) << error;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(encoder.Write(frame, error)) << error;
    ASSERT_TRUE(encoder.Close(error)) << error;
    EXPECT_EQ(encoder.Frames(), 3);
    EXPECT_TRUE(fs::exists(dir / "b.gif"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_FALSE(encoder.Open((dir / "c.avi").string(), 41, 31, 10.0, error));
}
