#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/XBTexture.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "app/panel/QVCViewFile.h"
#include "mesh/QVCAABBDecorator.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCSolidRender.h"
#include "mesh/QVCWireDecorator.h"
#include "tests/support/Box.h"
#include "tests/support/Cone.h"
#include "tests/support/TestFiles.h"
#include "utils/QVClassic.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace ZarvicImage;
namespace fs = std::filesystem;

namespace {

// A window without a display: main view, light panel and a headless toolkit.
struct ItemsFixture : ::testing::Test {
    QVOGLPanel::QVCOffscreenPanel panel;
    QVOGLPanel::QVCOffscreenPanel light;
    QVCHeadlessToolkit toolkit;
    std::unique_ptr<Form1> form;

    // The framing tests below look along the turns they are about; the eye's pitch above a
    // framed model has a test of its own.
    const double kept_eye_pitch = QVUtils::g_Eye_Pitch;

    void SetUp() override
    {
        QVUtils::g_Eye_Pitch = 0.0;
        ASSERT_TRUE(light.Create(38, 38)) << light.Error();
        ASSERT_TRUE(panel.Create(64, 48)) << panel.Error();
        form = std::make_unique<Form1>(&panel, &light, &toolkit);
        form->Form_Init();
        ASSERT_EQ(form->TextureList().size(), 1u) << "data/circle.png should load";
    }

    void TearDown() override { QVUtils::g_Eye_Pitch = kept_eye_pitch; }

    // A copy of bunny.obj named model.obj in its own folder.
    fs::path Model_Copy(const std::string& folder)
    {
        const fs::path dir = Scratch_Subdir(folder);
        fs::copy_file(Model_Path("bunny.obj"), dir / "model.obj");
        return dir / "model.obj";
    }

    std::string Open(const fs::path& path)
    {
        testing::internal::CaptureStderr();
        form->Open_Zarvic_Image(path.string());
        return testing::internal::GetCapturedStderr();
    }
};

QVOGLPanel::QVCCamera Side_Camera(double x)
{
    QVOGLPanel::QVCCamera c;
    c.Look_At(x, 0.5, 2.0, 0, 0.5, 0, 0, 1, 0);
    return c;
}

} // namespace

TEST_F(ItemsFixture, WrongExtensionsAreRefusedAndKeepTheLoadedItem)
{
    ASSERT_EQ(Open(Model_Copy("ext")), "");
    QVCAppItem* loaded = form->AppItem();
    ASSERT_NE(loaded, nullptr);
    struct Case { const char* name; const char* line; };
    const Case cases[] = {
        // Every model format is opened (any case of the extension); other files are not.
        {"model.3ds", "Form1::Read_ZarvicImage: Invalid file type"},
        {"model.zi", "Form1::Read_ZarvicImage: zi file is not supported now...sorry"},
        {"model.ZI", "Form1::Read_ZarvicImage: zi file is not supported now...sorry"},
        {"model.obj.bak", "Form1::Read_ZarvicImage: Invalid file type"},
    };
    for (const Case& c : cases) {
        const std::string err = Open(Scratch_Dir() / c.name);
        EXPECT_TRUE(Contains(err, c.line)) << c.name;
        EXPECT_TRUE(Contains(err, "Form1::MenuOpnZI_Click: Read_ZarvicImage failed")) << c.name;
        EXPECT_EQ(form->AppItem(), loaded) << c.name;
    }
}

TEST_F(ItemsFixture, UnreadableModelKeepsWhatWasOpen)
{
    const std::string broken = Write_Scratch("broken.obj", "v 0 0 0\nthis is not a mesh\n");
    const std::string err = Open(broken);
    EXPECT_TRUE(Contains(err, "Form1::Read_Model: Read mesh obj file failed"));
    EXPECT_EQ(form->AppItem(), nullptr);
    // The reason is the reader's first line, the one before the callers' summaries.
    EXPECT_FALSE(form->Open_Error().empty());
    EXPECT_TRUE(Contains(err, form->Open_Error()));
    EXPECT_FALSE(Contains(form->Open_Error(), "Read mesh obj file failed"));

    ASSERT_EQ(Open(Model_Copy("unreadable")), "");
    QVCAppItem* loaded = form->AppItem();
    ASSERT_NE(loaded, nullptr);
    Open(broken);
    EXPECT_EQ(form->AppItem(), loaded);
    EXPECT_EQ(loaded->Subjects().size(), 1u);
    EXPECT_NE(loaded->CurMeshItem(), nullptr);
}

TEST_F(ItemsFixture, SideCameraFilesAreReadWhenPresentAndSilentlySkippedOtherwise)
{
    const fs::path model = Model_Copy("cameras");
    QVOGLPanel::QVCViewFile view, light_view;
    view.Camera = Side_Camera(1.5);
    light_view.Camera = Side_Camera(-0.7);
    ASSERT_TRUE(view.Save((model.parent_path() / "model.view").string()));
    ASSERT_TRUE(light_view.Save((model.parent_path() / "model_light.view").string()));

    const std::string err = Open(model);
    EXPECT_TRUE(Contains(err, "Form1::Read_ZarvicImage: Modelview setting loaded\n"
                              "Form1::Read_ZarvicImage: Lighting setting loaded\n"));
    EXPECT_TRUE(panel.Camera() == view.Camera);
    EXPECT_TRUE(light.Camera() == light_view.Camera);

    // Without a camera file the model is framed, or, with framing off, the view keeps its
    // camera.
    const fs::path plain = Model_Copy("no-cameras");
    EXPECT_EQ(Open(plain), "");
    EXPECT_FALSE(panel.Camera() == view.Camera);
    EXPECT_FALSE(panel.Camera() == QVOGLPanel::QVCCamera::Default_Model_Camera());
    panel.Camera() = view.Camera;
    QVUtils::g_Frame_Model = false;
    EXPECT_EQ(Open(plain), "");
    QVUtils::g_Frame_Model = true;
    EXPECT_TRUE(panel.Camera() == view.Camera);
}

// The default light stands above and left of the eye; changing where it stands places it
// again, while a light the user turned stays through other parameter changes.
TEST_F(ItemsFixture, DefaultLightStandsAboveLeftAndMovesOnlyWithItsParameters)
{
    const auto light_from = [&] { // unit vector from the centre towards the light
        const QVOGLPanel::QVCCamera& c = light.Camera();
        return (c.Eye() - c.Center()).Normalized();
    };
    QVUtils::Vec3d from = light_from();
    EXPECT_LT(from.x, -0.05); // left
    EXPECT_GT(from.y, 0.15);  // above
    EXPECT_GT(from.z, 0.95);  // in front

    Open(Model_Copy("light-placed"));
    QVCAppParam& param = form->AppItem()->AppParam();
    param.set_Light_Yaw(0.0);
    param.set_Light_Pitch(0.0);
    form->InputForm_PropertyChanged(&param);
    from = light_from();
    EXPECT_NEAR(from.x, 0.0, 1e-12);
    EXPECT_NEAR(from.y, 0.0, 1e-12);

    light.Camera().Orbit(40.0, 0.0); // the user turns the light panel
    const QVOGLPanel::QVCCamera turned = light.Camera();
    param.set_Frame_Model(true);
    form->InputForm_PropertyChanged(&param);
    EXPECT_TRUE(light.Camera() == turned);

    param.set_Light_Yaw(-4.0);
    param.set_Light_Pitch(12.0);
    form->InputForm_PropertyChanged(&param);
    EXPECT_NEAR(light_from().y, std::sin(12.0 * 3.14159265358979 / 180.0), 1e-9);
}

// Opening a model moves a light nobody turned to the new framing: a square lying flat is seen
// from above and lit from above that view, the bunny from the front. A turned light stays.
TEST_F(ItemsFixture, DefaultLightFollowsTheFramingUntilTheUserTurnsIt)
{
    const fs::path dir = Scratch_Subdir("light-framing");
    std::ofstream(dir / "flat.obj") << "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nf 1 3 2\nf 1 4 3\n";
    const auto light_from = [&] {
        const QVOGLPanel::QVCCamera& c = light.Camera();
        return (c.Eye() - c.Center()).Normalized();
    };
    Open(dir / "flat.obj");
    EXPECT_GT(light_from().y, 0.95);
    Open(Model_Copy("light-framing-bunny"));
    EXPECT_GT(light_from().z, 0.95);
    light.Camera().Orbit(40.0, 0.0);
    const QVOGLPanel::QVCCamera turned = light.Camera();
    Open(dir / "flat.obj");
    EXPECT_TRUE(light.Camera() == turned);
}

// A model of boxes seen square on from the default direction is turned to the right and
// above before it is framed, and the light nobody turned follows; a box turned on its own,
// or the turn set to 0 and 0, keeps the default direction.
TEST_F(ItemsFixture, ModelOfBoxesSeenSquareOnIsFramedFromTheRightAndAbove)
{
    const fs::path dir = Scratch_Subdir("square-framing");
    std::ofstream(dir / "box.obj") << Box_Obj(0.0);
    std::ofstream(dir / "turned.obj") << Box_Obj(40.0);
    const auto from = [](const QVOGLPanel::QVCCamera& c) { return (c.Eye() - c.Center()).Normalized(); };
    const double kept_yaw = QVUtils::g_Square_Yaw, kept_pitch = QVUtils::g_Square_Pitch;
    struct Case {
        const char* model;
        double yaw, pitch;
        bool turned;
    } cases[] = {{"box.obj", 30.0, 25.0, true},
                 {"turned.obj", 30.0, 25.0, false},
                 {"box.obj", 0.0, 0.0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.model) + " " + std::to_string(k.yaw));
        QVUtils::g_Square_Yaw = k.yaw;
        QVUtils::g_Square_Pitch = k.pitch;
        Open(dir / k.model);
        QVOGLPanel::QVCCamera expected;
        expected.Look_At(0, 0, 1, 0, 0, 0, 0, 1, 0);
        if (k.turned)
            expected.Orbit(30.0, 25.0);
        EXPECT_GT(from(panel.Camera()).Dot(from(expected)), 1.0 - 1e-9);
        EXPECT_GT(from(light.Camera()).Dot(from(panel.Camera())), 0.95);
    }
    QVUtils::g_Square_Yaw = kept_yaw;
    QVUtils::g_Square_Pitch = kept_pitch;
}

// A model that stands on its z end and not on its y end (a file made z up), or on both and
// mirror-symmetric across y and not across z, is seen from -y with z up, lit from above that
// view; one standing along y, one lower along z than half its narrower width (a low cone),
// one standing on both with AppParam.Mirror_Up off, or any with AppParam.Find_Up off keeps the
// default direction.
TEST_F(ItemsFixture, ModelStandingOnItsZEndIsSeenFromTheFrontWithZUp)
{
    const fs::path dir = Scratch_Subdir("z-up-framing");
    std::ofstream(dir / "z.obj") << Cone_Obj(1.0, 2.0);
    std::ofstream(dir / "y.obj") << Cone_Obj(1.0, 2.0, true);
    std::ofstream(dir / "low.obj") << Cone_Obj(1.0, 0.9);
    std::ofstream(dir / "tower.obj") << Tower_Obj();
    // A car of boxes 4 long, 1.6 wide and 1.2 tall on four wheels: lower than half its length
    // but not than half its width, so its front is no plaque seen edge-on.
    std::string car = Cuboid_Obj({-2.0, -0.8, 0.3}, {2.0, 0.8, 1.2});
    int first = 9;
    for (const double x : {-1.6, 1.0})
        for (const double y : {-0.8, 0.5}) {
            car += Cuboid_Obj({x, y, 0.0}, {x + 0.6, y + 0.3, 0.3}, first);
            first += 8;
        }
    std::ofstream(dir / "car.obj") << car;
    const auto from = [](const QVOGLPanel::QVCCamera& c) { return (c.Eye() - c.Center()).Normalized(); };
    struct Case {
        const char* model;
        bool find_up, z_up, mirror_up = true;
    } cases[] = {{"z.obj", true, true}, {"z.obj", false, false}, {"y.obj", true, false},
                 {"low.obj", true, false},
                 // It stands on its flat side at the lowest y as well: mirror-symmetric across y
                 // and not across z, it is z up; without looking at its symmetry, seen from above.
                 {"tower.obj", true, true}, {"tower.obj", true, false, false},
                 {"car.obj", true, true}};
    const double kept_yaw = QVUtils::g_Square_Yaw, kept_pitch = QVUtils::g_Square_Pitch;
    QVUtils::g_Square_Yaw = QVUtils::g_Square_Pitch = 0.0; // the tower is a model of boxes
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.model) + (k.find_up ? " finding up" : "") +
                     (k.mirror_up ? "" : " not by symmetry"));
        QVUtils::g_Find_Up = k.find_up;
        QVUtils::g_Mirror_Up = k.mirror_up;
        Open(dir / k.model);
        const QVOGLPanel::QVCCamera& view = panel.Camera();
        if (k.z_up) {
            EXPECT_GT(from(view).Dot(QVUtils::Vec3d(0, -1, 0)), 1.0 - 1e-9);
            EXPECT_GT(view.Up().Normalized().Dot(QVUtils::Vec3d(0, 0, 1)), 1.0 - 1e-9);
            EXPECT_GT(from(light.Camera()).z, 0.15); // above the view
        } else {
            EXPECT_GT(from(view).Dot(QVUtils::Vec3d(0, 0, 1)), 1.0 - 1e-9);
            EXPECT_GT(from(light.Camera()).y, 0.15);
        }
    }
    QVUtils::g_Find_Up = true;
    QVUtils::g_Mirror_Up = true;
    QVUtils::g_Square_Yaw = kept_yaw;
    QVUtils::g_Square_Pitch = kept_pitch;
}

// A model half as long again along the view as across it (a cone lying along z, pointing at
// the eye) is seen from its right side, lit from above that view; a shorter one, or any with
// AppParam.Long_Side off, keeps the default direction.
TEST_F(ItemsFixture, ModelSeenEndOnIsFramedFromItsLongSide)
{
    const fs::path dir = Scratch_Subdir("long-side-framing");
    std::ofstream(dir / "long.obj") << Cone_Obj(0.5, 2.0);
    std::ofstream(dir / "short.obj") << Cone_Obj(0.8, 2.0);
    const auto from = [](const QVOGLPanel::QVCCamera& c) { return (c.Eye() - c.Center()).Normalized(); };
    const bool kept_find_up = QVUtils::g_Find_Up;
    QVUtils::g_Find_Up = false; // the cones stand on their bases: keep them lying along z
    struct Case {
        const char* model;
        bool long_side, turned;
    } cases[] = {{"long.obj", true, true}, {"long.obj", false, false}, {"short.obj", true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.model) + (k.long_side ? " long side" : ""));
        QVUtils::g_Long_Side = k.long_side;
        Open(dir / k.model);
        const QVUtils::Vec3d back = k.turned ? QVUtils::Vec3d(1, 0, 0) : QVUtils::Vec3d(0, 0, 1);
        EXPECT_GT(from(panel.Camera()).Dot(back), 1.0 - 1e-9);
        EXPECT_GT(panel.Camera().Up().Normalized().y, 1.0 - 1e-9);
        EXPECT_GT(from(light.Camera()).Dot(back), 0.95);
        EXPECT_GT(from(light.Camera()).y, 0.15);
    }
    QVUtils::g_Long_Side = true;
    QVUtils::g_Find_Up = kept_find_up;
}

// A framed model is seen from AppParam.Eye_Pitch above the direction its other turns give,
// lit from above that view: a cone standing on y from above its front, one made z up from
// above its front with z up; a model of boxes keeps its own turn, a square lying flat is seen
// from above as before, and 0 keeps the eye level.
TEST_F(ItemsFixture, FramedModelIsSeenFromALittleAboveItsDirection)
{
    const fs::path dir = Scratch_Subdir("eye-pitch-framing");
    std::ofstream(dir / "y.obj") << Cone_Obj(1.0, 2.0, true);
    std::ofstream(dir / "z.obj") << Cone_Obj(1.0, 2.0);
    std::ofstream(dir / "box.obj") << Box_Obj(0.0);
    std::ofstream(dir / "flat.obj") << "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nf 1 3 2\nf 1 4 3\n";
    const auto from = [](const QVOGLPanel::QVCCamera& c) { return (c.Eye() - c.Center()).Normalized(); };
    const auto turned = [](QVUtils::Vec3d back, QVUtils::Vec3d up, double yaw, double pitch) {
        QVOGLPanel::QVCCamera c;
        c.Look_At(back.x, back.y, back.z, 0, 0, 0, up.x, up.y, up.z);
        c.Orbit(yaw, pitch);
        return (c.Eye() - c.Center()).Normalized();
    };
    const QVUtils::Vec3d front(0, 0, 1), y_up(0, 1, 0), z_front(0, -1, 0), z_up(0, 0, 1);
    struct Case {
        const char* model;
        double eye_pitch;
        QVUtils::Vec3d expected, up;
    } cases[] = {
        {"y.obj", 10.0, turned(front, y_up, 0.0, 10.0), y_up},
        {"y.obj", 0.0, front, y_up},
        {"z.obj", 15.0, turned(z_front, z_up, 0.0, 15.0), z_up},
        {"box.obj", 10.0, turned(front, y_up, QVUtils::g_Square_Yaw, QVUtils::g_Square_Pitch), y_up},
        {"flat.obj", 10.0, y_up, QVUtils::Vec3d()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.model) + " " + std::to_string(k.eye_pitch));
        QVUtils::g_Eye_Pitch = k.eye_pitch;
        Open(dir / k.model);
        EXPECT_GT(from(panel.Camera()).Dot(k.expected), 1.0 - 1e-9);
        // The light stands above the view: further up than the eye.
        if (k.up.Length() > 0.0) {
            EXPECT_GT(from(light.Camera()).Dot(k.up), from(panel.Camera()).Dot(k.up) + 0.1);
        }
    }
}

// Changing a framing setting in the window frames the open model again, as opening it would,
// and the light nobody turned follows; a view the user moved, and its light, stay.
TEST_F(ItemsFixture, FramingSettingsChangedInTheWindowFrameTheModelAgain)
{
    const auto from = [](const QVOGLPanel::QVCCamera& c) { return (c.Eye() - c.Center()).Normalized(); };
    Open(Model_Copy("reframe"));
    QVCAppParam& param = form->AppItem()->AppParam();
    const QVUtils::Vec3d level = from(panel.Camera());
    const double light_up = from(light.Camera()).y;

    param.set_Eye_Pitch(20.0);
    form->InputForm_PropertyChanged(&param);
    QVOGLPanel::QVCCamera expected;
    expected.Look_At(level.x, level.y, level.z, 0, 0, 0, 0, 1, 0);
    expected.Orbit(0.0, 20.0);
    EXPECT_GT(from(panel.Camera()).Dot(from(expected)), 1.0 - 1e-9);
    EXPECT_GT(from(light.Camera()).y, light_up + 0.2);

    panel.Camera().Orbit(30.0, 0.0); // the user turns the view
    const QVOGLPanel::QVCCamera moved = panel.Camera();
    param.set_Eye_Pitch(0.0);
    form->InputForm_PropertyChanged(&param);
    EXPECT_TRUE(panel.Camera() == moved);
}

TEST_F(ItemsFixture, LoadedImageItemShowsImportanceColoursAndTheImageToolbar)
{
    ASSERT_EQ(Open(Model_Copy("look")), "");
    QVCMeshItem* item = form->AppItem()->CurMeshItem();
    ASSERT_NE(item, nullptr);
    const QVMesh::QVCRenderInfo* info = item->Mesh()->get_RenderInfo();
    EXPECT_EQ(info->get_Color_Mode(), 1);
    EXPECT_FALSE(info->get_Light_Mode());
    EXPECT_FALSE(item->MeshProp().Render_Mode().Light());
    EXPECT_EQ(item->MeshProp().Name(), "model.obj");
    EXPECT_EQ(item->MeshProp().Vertex_Number(), 1839);
    EXPECT_EQ(form->AppItem()->AppProp().Zarvic_Mode(), QVEnumZarvicMode::Scene);
    EXPECT_EQ(toolkit.Title, "model.obj - Zarvic Image");
    EXPECT_TRUE(toolkit.Visible[QVCommands::ZI_Toolbar]);
    EXPECT_FALSE(toolkit.Visible[QVCommands::ZV_Toolbar]);
    EXPECT_EQ(toolkit.Texts[QVCommands::Save_Image], "Zarvic Image");
    EXPECT_EQ(form->AppItem()->AppParam().StampGrid().Filter().Distance_Ratio(), 0.1);
    // Centred, largest side 1, resting on y = 0.
    double lowest = 1e300;
    for (auto v : item->Mesh()->vertices())
        lowest = std::min(lowest, item->Mesh()->point(v)[1]);
    EXPECT_NEAR(lowest, 0.0, 1e-12);
}

TEST_F(ItemsFixture, LoadingAgainDeletesTheFirstItemsTextures)
{
    ASSERT_EQ(Open(Model_Copy("first")), "");
    const std::vector<unsigned int> first = form->AppItem()->TextureIDs();
    ASSERT_EQ(first.size(), 1u);
    panel.Make_Current();
    EXPECT_TRUE(glIsTexture(first[0]));

    ASSERT_EQ(Open(Model_Copy("second")), "");
    panel.Make_Current();
    ASSERT_EQ(form->AppItem()->TextureIDs().size(), 1u);
    const unsigned int second = form->AppItem()->TextureIDs()[0];
    EXPECT_TRUE(glIsTexture(second));
    if (second != first[0]) {
        EXPECT_FALSE(glIsTexture(first[0]));
    }
}

TEST_F(ItemsFixture, SubjectsOutsideTheListAreNull)
{
    ASSERT_EQ(Open(Model_Copy("subjects")), "");
    QVCAppItem* app = form->AppItem();
    EXPECT_EQ(app->get_SubjectAt(-1), nullptr);
    EXPECT_EQ(app->get_SubjectAt(1), nullptr);
    EXPECT_EQ(app->get_SubjectAt(0), app->CurMeshItem());
}

TEST_F(ItemsFixture, RepeatedMeshUpdatesDoNotStackDecorators)
{
    ASSERT_EQ(Open(Model_Copy("decorators")), "");
    QVCMeshItem* item = form->AppItem()->CurMeshItem();
    item->MeshProp().Render_Mode().set_Render_Mode(QVEnumRenderMode::Add_Wireframe);
    item->MeshProp().Render_Mode().set_AABB(true);
    for (int i = 0; i < 3; ++i)
        item->Update_Mesh();
    // Box around wire around the plain solid renderer, however often it is updated.
    auto* box = dynamic_cast<QVMesh::QVCAABBDecorator*>(item->Mesh()->get_RenderMethod());
    ASSERT_NE(box, nullptr);
    auto* wire = dynamic_cast<QVMesh::QVCWireDecorator*>(box->get_Component());
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->get_Component(), QVMesh::QVCSolidRender::InstancePtr());

    item->MeshProp().Render_Mode().set_Render_Mode(QVEnumRenderMode::Solid);
    item->MeshProp().Render_Mode().set_AABB(false);
    item->Update_Mesh();
    EXPECT_EQ(item->Mesh()->get_RenderMethod(), QVMesh::QVCSolidRender::InstancePtr());
}

// Picture loading and binding, read back from the texture.
struct TextureFixture : ::testing::Test {
    QVOGLPanel::QVCOffscreenPanel panel;
    void SetUp() override { ASSERT_TRUE(panel.Create(8, 8)) << panel.Error(); }

    // Texture level 0 as RGBA bytes, rows from the bottom.
    static std::vector<unsigned char> Read_Texture(unsigned int name, int& width, int& height)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }
};

TEST_F(TextureFixture, OddWidthRgbUploadsWithoutSkewAndUpright)
{
    // 30 x 32, 24-bit: left half red, right half blue; the top row is green (OpenCV is BGR).
    cv::Mat picture(32, 30, CV_8UC3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 30; ++x)
            picture.at<cv::Vec3b>(y, x) = y == 0 ? cv::Vec3b(0, 255, 0)
                                          : x < 15 ? cv::Vec3b(0, 0, 255) : cv::Vec3b(255, 0, 0);
    const std::string path = Scratch_Dir() / "odd.png";
    ASSERT_TRUE(cv::imwrite(path, picture));
    XBImage::XBTexture texture(path);
    ASSERT_TRUE(texture.is_Loaded());

    for (int binding = 0; binding < 2; ++binding) {
        const unsigned int name = texture.XBGenTextures();
        ASSERT_NE(name, 0u);
        EXPECT_FALSE(texture.AlphaChannel());
        int w = 0, h = 0;
        const auto px = Read_Texture(name, w, h);
        ASSERT_EQ(w, 16); // 30 x 32 is scaled to the next smaller powers of two
        ASSERT_EQ(h, 16);
        for (int y = 0; y < h - 1; ++y) { // every row but the top one: red | blue
            const unsigned char* left = &px[(y * w + 2) * 4];
            const unsigned char* right = &px[(y * w + 13) * 4];
            EXPECT_GT(left[0], 200) << "row " << y;
            EXPECT_LT(left[2], 50) << "row " << y;
            EXPECT_GT(right[2], 200) << "row " << y;
            EXPECT_LT(right[0], 50) << "row " << y;
        }
        EXPECT_GT(px[((h - 1) * w + 8) * 4 + 1], 50); // the picture's top row is the last row
        glDeleteTextures(1, &name);
    }
}

TEST_F(TextureFixture, SizesAndAlphaOfTheSplatPicture)
{
    XBImage::XBTexture splat(Model_Path("../circle.png"));
    ASSERT_TRUE(splat.is_Loaded());
    const unsigned int name = splat.XBGenTextures(GL_LINEAR, GL_LINEAR, GL_CLAMP, GL_CLAMP);
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(splat.AlphaChannel());
    int w = 0, h = 0;
    const auto px = Read_Texture(name, w, h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
    const unsigned char* centre = &px[(64 * w + 64) * 4];
    const unsigned char* corner = &px[0];
    EXPECT_EQ(centre[0], 0); // black ink, opaque
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(corner[3], 0); // transparent white ground
    EXPECT_EQ(corner[0], 255);

    cv::Mat odd(48, 64, CV_8UC4, cv::Scalar(0, 0, 0, 255));
    const std::string path = Scratch_Dir() / "64x48.png";
    ASSERT_TRUE(cv::imwrite(path, odd));
    XBImage::XBTexture scaled(path);
    const unsigned int scaled_name = scaled.XBGenTextures();
    Read_Texture(scaled_name, w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
}

TEST_F(TextureFixture, GreyPicturesAndMissingFilesAreRefused)
{
    const std::string path = Scratch_Dir() / "grey.png";
    ASSERT_TRUE(cv::imwrite(path, cv::Mat(8, 8, CV_8UC1, cv::Scalar(128))));
    std::vector<std::string> boxes;
    auto box = [&](const std::string& text, const std::string&) { boxes.push_back(text); };
    XBImage::XBTexture grey(path, box);
    ASSERT_TRUE(grey.is_Loaded());
    testing::internal::CaptureStdout();
    EXPECT_EQ(grey.XBGenTextures(), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unsupport PixelFormat !\nPixel format: Format8bppGrayScale\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unsupport PixelFormat !: Format8bppGrayScale \n"
                        "Check the Pixel format to this image file.");

    XBImage::XBTexture missing("/no/such/picture.png", box);
    EXPECT_FALSE(missing.is_Loaded());
    EXPECT_EQ(missing.XBGenTextures(), 0u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "There was an error in /no/such/picture.png. \n"
                        "Check the path to the image file. (or Image Format)");
}
