#include "RunZarvic.h"
#include "image/QVCEmergenceReport.h"
#include "tests/support/Sphere.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

} // namespace

TEST(CmdImage, BadUsageAndUnreadableInputExitTwoWithOneLine)
{
    const fs::path dir = Scratch_Subdir("image-usage");
    const std::string bunny = Quoted(Model_Path("bunny.obj"));
    std::ofstream(dir / "garbled.view") << "zarvic-view 1\neye x\n";
    std::ofstream(dir / "empty.obj") << "";
    const std::string cases[] = {
        "image",
        "image " + bunny,
        "image " + bunny + " -o " + Quoted(dir / "out.jpg"),
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --mode scene",
        "image " + bunny + " -o " + Quoted(dir / "out.svg") + " --mode shaded",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --difficulty extreme",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --mode sketch",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --size 0x10",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --seed -1",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --yaw north",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --colour red",
        "image " + bunny + " " + bunny + " -o " + Quoted(dir / "out.eps"),
        "image " + Quoted(dir / "missing.obj") + " -o " + Quoted(dir / "out.eps"),
        "image " + Quoted(dir / "empty.obj") + " -o " + Quoted(dir / "out.png") + " --mode scene",
        "image " + bunny + " -o " + Quoted(dir / "out.png") + " --mode scene --view " +
            Quoted(dir / "garbled.view"),
        "image " + bunny + " -o " + Quoted(dir / "out.png") + " --mode scene --set Bogus.Path=1",
        "image " + bunny + " -o " + Quoted(dir / "out.png") +
            " --mode scene --set MeshParam.Sample.Importance.Density=many",
    };
    for (const std::string& args : cases) {
        const Zarvic_Result r = Run_Zarvic(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        // The reason is the last line; reading a broken mesh also shows the reader's reports.
        const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
        EXPECT_EQ(last.rfind("zarvic: ", 0), 0u) << args << "\n" << r.err;
        if (args.find("empty.obj") == std::string::npos) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << "\n" << r.err;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(CmdImage, HelpPrintsTheUsage)
{
    const Zarvic_Result r = Run_Zarvic("image --help");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "usage: zarvic image MODEL -o OUT")) << r.out;
    EXPECT_TRUE(Contains(r.out, "--report")) << r.out;
}

TEST(CmdImage, ScenePictureAndGroundTruthMaskHaveTheViewsSize)
{
    const fs::path dir = Scratch_Subdir("image-scene");
    // The scene's object pixels are its non-white ones, but for the few where the importance
    // grey reaches its white: the surface facing the light squarely.
    const Zarvic_Result r =
        Run_Zarvic("image " + Quoted(Model_Path("bunny.obj")) + " -o " + Quoted(dir / "scene.png") +
                   " --mode scene --size 200x150 --mask " + Quoted(dir / "mask.png") +
                   " --json --set AppParam.Light_Yaw=0 --set AppParam.Light_Pitch=0");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "\"width\": 200"));
    const cv::Mat scene = cv::imread((dir / "scene.png").string(), cv::IMREAD_COLOR);
    const cv::Mat mask = cv::imread((dir / "mask.png").string(), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(scene.size(), cv::Size(200, 150));
    ASSERT_EQ(mask.size(), cv::Size(200, 150));
    ASSERT_EQ(mask.channels(), 1);
    int object = 0, disagree = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool on = mask.at<unsigned char>(y, x) == 255;
            EXPECT_TRUE(on || mask.at<unsigned char>(y, x) == 0);
            object += on;
            disagree += on != (scene.at<cv::Vec3b>(y, x) != cv::Vec3b(255, 255, 255));
        }
    EXPECT_GT(object, 1000);
    EXPECT_LE(disagree, object / 500);
}

// The scene shows the nearest surface only: a sphere lit from the eye is brightest where it
// faces the viewer. Drawn without the depth test, its far half painted over the near one and
// left most of the middle black.
TEST(CmdImage, ScenePictureShowsTheNearestSurface)
{
    const fs::path dir = Scratch_Subdir("image-scene-sphere");
    {
        std::ofstream out(dir / "sphere.obj");
        Write_Sphere_Lines(out, 2000);
    }
    ASSERT_EQ(Run_Zarvic("image " + Quoted(dir / "sphere.obj") + " -o " + Quoted(dir / "s.png") +
                         " --mode scene --size 200x150 --set AppParam.Light_Yaw=0"
                         " --set AppParam.Light_Pitch=0")
                  .status,
              0);
    const cv::Mat scene = cv::imread((dir / "s.png").string(), cv::IMREAD_GRAYSCALE);
    ASSERT_EQ(scene.size(), cv::Size(200, 150));
    // The framed sphere is 90 pixels across (60 % of 150): its middle third faces the eye.
    const cv::Mat middle = scene(cv::Rect(85, 60, 30, 30));
    double least = 0.0;
    cv::minMaxLoc(middle, &least);
    EXPECT_GE(least, 200.0);
}

TEST(CmdImage, TracedPictureRepeatsForASeedAndChangesWithAnother)
{
    const fs::path dir = Scratch_Subdir("image-eps");
    const std::string bunny = Quoted(Model_Path("bunny.obj"));
    for (const char* name : {"a.eps", "b.eps"})
        ASSERT_EQ(Run_Zarvic("image " + bunny + " -o " + Quoted(dir / name)).status, 0);
    ASSERT_EQ(Run_Zarvic("image " + bunny + " -o " + Quoted(dir / "c.eps") + " --seed 7").status, 0);
    const std::string a = Read_Whole_File((dir / "a.eps").string());
    EXPECT_TRUE(Contains(a, "%%BoundingBox: 0 0 726 555"));
    EXPECT_EQ(a, Read_Whole_File((dir / "b.eps").string()));
    EXPECT_NE(a, Read_Whole_File((dir / "c.eps").string()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST(CmdImage, CameraThatSeesNothingFailsWithTheReportLines)
{
    const fs::path dir = Scratch_Subdir("image-away");
    std::ofstream(dir / "away.view") << "zarvic-view 1\neye 0 0.5 2.2\ncenter 0 0.5 10\nup 0 1 0\n"
                                        "rotation 1 0 0 0\npan 0 0\nzoom 1\nfov 45\nnear 0.001\n"
                                        "far 1000\ntype 0\ncamera_zoom 1\nsize 726 555\n";
    const Zarvic_Result r = Run_Zarvic("image " + Quoted(Model_Path("bunny.obj")) + " -o " +
                                       Quoted(dir / "x.eps") + " --view " + Quoted(dir / "away.view"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "Form1::ZarvicImg_Sample: mask_pt->Create() failed\n"
                                "Form1::ZarvicImg_Create: ZarvicImg_Sample failed\n"));
    EXPECT_FALSE(fs::exists(dir / "x.eps"));
}

TEST(CmdImage, ShadedPictureIsLambertGreyOfTheLight)
{
    // A square tilted back by 60 degrees: its normal makes 60 degrees with a light at the
    // eye, which travels along -z, so the lit side is grey 255 x 0.5. The same square wound the
    // other way turns its back to the camera, which sees that back lit as the front was
    // (two-sided, as a thin sheet is); shaded by its front alone, it is black. The default
    // light stands 4 degrees left of the eye and 12 above (at the eye for classic pictures):
    // it lights the tilted square at cos = 0.668 (grey 170), and of two squares turned 30
    // degrees left and right of the eye the left one more (0.879 and 0.811). The eye stays
    // level (AppParam.Eye_Pitch 0), so that the angles are the ones the geometry gives.
    const fs::path dir = Scratch_Subdir("image-shaded");
    const std::string tilted = "v -1 0 0\nv 1 0 0\nv 1 1 -1.7320508\nv -1 1 -1.7320508\n";
    const std::string eye = " --set AppParam.Light_Yaw=0 --set AppParam.Light_Pitch=0";
    const std::string flat = "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\n";
    struct Case {
        const char* name;
        std::string vertices;
        const char* faces;
        std::string options;
        int grey_min, grey_max;
    } const cases[] = {
        {"facing", tilted, "f 1 2 3\nf 1 3 4\n", eye, 127, 128},
        {"facing away", tilted, "f 1 3 2\nf 1 4 3\n", eye, 127, 128},
        {"facing away, one-sided", tilted, "f 1 3 2\nf 1 4 3\n",
         eye + " --set MeshParam.Sample.Importance.Shading.Two_Sided=false", 0, 0},
        {"default light", tilted, "f 1 2 3\nf 1 3 4\n", "", 169, 171},
        {"classic pictures, lit from the eye", tilted, "f 1 2 3\nf 1 3 4\n",
         " --set AppParam.Classic=true", 127, 128},
        {"default light, turned left",
         "v -0.8660254 0 -0.5\nv 0.8660254 0 0.5\nv 0.8660254 1 0.5\nv -0.8660254 1 -0.5\n",
         "f 1 2 3\nf 1 3 4\n", "", 223, 225},
        {"default light, turned right",
         "v -0.8660254 0 0.5\nv 0.8660254 0 -0.5\nv 0.8660254 1 -0.5\nv -0.8660254 1 0.5\n",
         "f 1 2 3\nf 1 3 4\n", "", 206, 208},
        // Lying flat, the square is seen from above; the default light turns with that view
        // (cos 0.976), the light at the eye stays in front and grazes it.
        {"lying flat, default light", flat, "f 1 3 2\nf 1 4 3\n", "", 248, 250},
        {"lying flat, light at the eye", flat, "f 1 3 2\nf 1 4 3\n", eye, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "tilted.obj") << c.vertices << c.faces;
        const Zarvic_Result r = Run_Zarvic(
            "image " + Quoted(dir / "tilted.obj") + " -o " + Quoted(dir / "shaded.png") +
            " --mode shaded --size 200x150 --mask " + Quoted(dir / "mask.png") +
            " --set AppParam.Eye_Pitch=0" + c.options);
        ASSERT_EQ(r.status, 0) << r.err;
        const cv::Mat shaded = cv::imread((dir / "shaded.png").string(), cv::IMREAD_COLOR);
        const cv::Mat mask = cv::imread((dir / "mask.png").string(), cv::IMREAD_GRAYSCALE);
        int object = 0, wrong = 0;
        for (int y = 0; y < shaded.rows; ++y)
            for (int x = 0; x < shaded.cols; ++x) {
                const cv::Vec3b p = shaded.at<cv::Vec3b>(y, x);
                const bool grey = p[0] == p[1] && p[1] == p[2];
                if (mask.at<unsigned char>(y, x)) {
                    ++object;
                    wrong += !grey || p[0] < c.grey_min || p[0] > c.grey_max;
                } else {
                    wrong += p != cv::Vec3b(255, 255, 255);
                }
            }
        EXPECT_GT(object, 1000);
        EXPECT_EQ(wrong, 0);
    }
}

// Turned by --yaw and --pitch the camera frames the model anew from there and the light turns
// with it: the bunny seen from behind is lit as its front is and fills the view as much. A
// camera file orbited the same way leaves the light in front: the side seen is dark.
TEST(CmdImage, OrbitedViewIsFramedAndLitAsTheFront)
{
    const fs::path dir = Scratch_Subdir("image-orbit");
    const std::string bunny = Quoted(Model_Path("bunny.obj"));
    ASSERT_EQ(Run_Zarvic("camera --yaw 180 --pitch 10 -o " + Quoted(dir / "back.view")).status, 0);
    struct Look {
        double grey; // mean grey of the object in the shaded view
        int pixels;  // its size
    };
    const auto shaded = [&](const std::string& options, const std::string& name) {
        const fs::path out = dir / (name + ".png"), mask = dir / (name + "_mask.png");
        const Zarvic_Result r = Run_Zarvic("image " + bunny + " -o " + Quoted(out) +
                                           " --mode shaded --size 240x180 --mask " +
                                           Quoted(mask) + options);
        EXPECT_EQ(r.status, 0) << r.err;
        const cv::Mat grey = cv::imread(out.string(), cv::IMREAD_GRAYSCALE);
        const cv::Mat object = cv::imread(mask.string(), cv::IMREAD_GRAYSCALE);
        return Look{cv::mean(grey, object)[0], cv::countNonZero(object)};
    };
    const Look front = shaded("", "front");
    const Look back = shaded(" --yaw 180 --pitch 10", "back");
    const Look file = shaded(" --view " + Quoted(dir / "back.view"), "file");
    ASSERT_GT(front.pixels, 5000);
    EXPECT_GT(back.grey, 0.8 * front.grey);
    EXPECT_GT(back.pixels, front.pixels / 2);
    EXPECT_LT(back.pixels, front.pixels * 2);
    EXPECT_LT(file.grey, 0.5 * front.grey);
    // No turn is the picture without the options.
    shaded(" --yaw 0 --pitch 0", "zero");
    std::ifstream a(dir / "front.png", std::ios::binary), b(dir / "zero.png", std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));
}

TEST(CmdImage, ReportMeasuresThePictureTheMaskAndTheShadedViewOfTheRun)
{
    // The figures of --report are those of the written picture, the --mask file and a shaded
    // picture of the same camera.
    const fs::path dir = Scratch_Subdir("image-report");
    const std::string bunny = Quoted(Model_Path("bunny.obj"));
    const Zarvic_Result r = Run_Zarvic("image " + bunny + " -o " + Quoted(dir / "p.png") +
                                       " --size 240x180 --mask " + Quoted(dir / "m.png") +
                                       " --report --json");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Run_Zarvic("image " + bunny + " -o " + Quoted(dir / "s.png") +
                         " --size 240x180 --mode shaded").status, 0);
    ZarvicImage::QVCEmergenceReport::Figures f;
    std::string error;
    ASSERT_TRUE(ZarvicImage::QVCEmergenceReport::Compute(
        cv::imread((dir / "p.png").string(), cv::IMREAD_COLOR),
        cv::imread((dir / "m.png").string(), cv::IMREAD_GRAYSCALE),
        cv::imread((dir / "s.png").string(), cv::IMREAD_COLOR), f, error))
        << error;
    auto number_after = [&](const std::string& key) {
        const std::size_t at = r.out.find("\"" + key + "\": ");
        EXPECT_NE(at, std::string::npos) << key << "\n" << r.out;
        return at == std::string::npos ? -1.0 : std::stod(r.out.substr(at + key.size() + 4));
    };
    EXPECT_EQ(number_after("ink_inside"), f.Ink_Inside);
    EXPECT_EQ(number_after("ink_around"), f.Ink_Around);
    EXPECT_EQ(number_after("blob_area"), f.Auc_Blob_Area);
    EXPECT_EQ(number_after("auc_best"), f.Auc_Best);
    EXPECT_EQ(number_after("shading_r"), f.Shading_R);
    EXPECT_EQ(number_after("outline_covered"), f.Outline_Covered);
    EXPECT_GE(f.Auc_Best, 0.5);
    EXPECT_GT(f.Windows_Inside, 0);

    // Without --json the same figures are text lines.
    const Zarvic_Result text = Run_Zarvic("image " + bunny + " -o " + Quoted(dir / "p.png") +
                                          " --size 240x180 --report");
    ASSERT_EQ(text.status, 0) << text.err;
    std::ostringstream expected;
    expected << "auc_best: " << f.Auc_Best << "\n";
    EXPECT_TRUE(Contains(text.out, expected.str())) << text.out;
}

TEST(CmdImage, DefaultPictureHidesTheObjectLocallyWhileTheClassicOneShowsIt)
{
    // The coarse bunny at the default size: the default pipeline's object windows cannot be
    // told from the surrounding ones by their ink, the background carries the object's ink
    // and the ink follows the shading; the classic pipeline (kept behind one switch) shows a
    // near-black background around a lighter object.
    const fs::path dir = Scratch_Subdir("image-emergence");
    const std::string bunny = Quoted(Model_Path("bunny.obj"));
    auto figures = [&](const std::string& extra) {
        const Zarvic_Result r = Run_Zarvic("image " + bunny + " -o " + Quoted(dir / "p.png") +
                                           " --report --json --seed 3" + extra);
        EXPECT_EQ(r.status, 0) << r.err;
        auto number = [&](const std::string& key) {
            const std::size_t at = r.out.find("\"" + key + "\": ");
            EXPECT_NE(at, std::string::npos) << key << "\n" << r.out;
            return at == std::string::npos ? -1.0 : std::stod(r.out.substr(at + key.size() + 4));
        };
        return std::array<double, 4>{number("ink_around"), number("density_ratio"),
                                     number("auc_best"), number("shading_r")};
    };
    const auto now = figures("");
    EXPECT_LE(now[0], 0.6);
    EXPECT_GE(now[1], 0.85);
    EXPECT_LE(now[1], 1.2);
    EXPECT_LE(now[2], 0.68);
    EXPECT_GE(now[3], 0.3);

    const auto classic = figures(" --set AppParam.Classic=true");
    EXPECT_GT(classic[0], 0.8);
    EXPECT_GT(classic[2], 0.8);
}

// Names such as "x.PNG" come from systems where case does not matter: the extension picks the
// format in any case, and the file is written under exactly the name given.
TEST(CmdImage, OutputExtensionsAreMatchedInAnyCase)
{
    const fs::path dir = Scratch_Subdir("image-case");
    const std::string bunny = Quoted(Model_Path("bunny.obj"));
    const struct {
        const char* name;
        const char* mode;
        const char* starts; // the format's first bytes
    } cases[] = {
        {"a.PNG", "scene", "\x89PNG"},
        {"b.Bmp", "scene", "BM"},
        {"c.EPS", "zarvic", "%!PS"},
        {"d.Svg", "zarvic", "<?xml"},
        {"e.PDF", "zarvic", "%PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Zarvic_Result r = Run_Zarvic("image " + bunny + " --size 160x120 -o " +
                                           Quoted(dir / c.name) + " --mode " + c.mode);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Read_Whole_File((dir / c.name).string()).rfind(c.starts, 0), 0u);
    }
    const Zarvic_Result masked = Run_Zarvic("image " + bunny + " --size 160x120 --mode scene -o " +
                                            Quoted(dir / "a.PNG") + " --mask " +
                                            Quoted(dir / "m.Png"));
    ASSERT_EQ(masked.status, 0) << masked.err;
    EXPECT_EQ(Read_Whole_File((dir / "m.Png").string()).rfind("\x89PNG", 0), 0u);
    // Only the names given were written.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);
    // An extension that names no format is refused in any case.
    const Zarvic_Result jpg = Run_Zarvic("image " + bunny + " -o " + Quoted(dir / "f.JPG"));
    EXPECT_EQ(jpg.status, 2);
    EXPECT_TRUE(Contains(jpg.err, "use .eps, .svg or .pdf (traced) or .png or .bmp (raster)"));
}

// Models written carelessly make the model's own picture: as loose triangles, each with its
// own three corners (as some exporters write), with a share of faces wound the other way,
// with every face twice, or double-sided (each face followed by its reverse).
// Before, each loose or turned triangle came apart from its neighbours, shading and taking
// splats on its own; each repair is an option, and without it the picture differs.
TEST(CmdImage, CarelesslyWrittenModelsMakeTheModelsPicture)
{
    const fs::path dir = Scratch_Subdir("image-careless");
    std::vector<std::string> points;
    std::vector<std::array<int, 3>> faces;
    std::istringstream model(Read_Whole_File(Model_Path("bunny.obj")));
    for (std::string line; std::getline(model, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::array<int, 3> t{};
        if (key == "v")
            points.push_back(line);
        else if (key == "f" && words >> t[0] >> t[1] >> t[2])
            faces.push_back(t);
    }
    ASSERT_EQ(faces.size(), 3674u);
    {
        std::ofstream loose(dir / "loose.obj");
        for (std::size_t f = 0; f < faces.size(); ++f) {
            for (int i : faces[f])
                loose << points[i - 1] << "\n";
            loose << "f " << 3 * f + 1 << " " << 3 * f + 2 << " " << 3 * f + 3 << "\n";
        }
        // Every face twice, and every face followed by its reverse (double-sided).
        std::ofstream twice(dir / "twice.obj"), both(dir / "double_sided.obj");
        for (const std::string& p : points) {
            twice << p << "\n";
            both << p << "\n";
        }
        for (int copy = 0; copy < 2; ++copy)
            for (const std::array<int, 3>& t : faces)
                twice << "f " << t[0] << " " << t[1] << " " << t[2] << "\n";
        for (const std::array<int, 3>& t : faces)
            both << "f " << t[0] << " " << t[1] << " " << t[2] << "\nf " << t[0] << " " << t[2]
                 << " " << t[1] << "\n";
        std::ofstream turned(dir / "turned.obj");
        for (const std::string& p : points)
            turned << p << "\n";
        for (std::size_t f = 0; f < faces.size(); ++f) {
            const std::array<int, 3>& t = faces[f];
            if (f % 3 == 1)
                turned << "f " << t[0] << " " << t[2] << " " << t[1] << "\n";
            else
                turned << "f " << t[0] << " " << t[1] << " " << t[2] << "\n";
        }
    }
    // The picture, and whether the run said nothing (no word of faces it could not join).
    auto run = [&](const std::string& model, const std::string& extra, bool& quiet) {
        const Zarvic_Result r = Run_Zarvic("image " + Quoted(model) + " -o " +
                                           Quoted(dir / "out.png") + " --size 240x180 --seed 3" +
                                           extra);
        EXPECT_EQ(r.status, 0) << r.err;
        quiet = r.err.empty();
        return Read_Whole_File((dir / "out.png").string());
    };
    bool quiet = false;
    const std::string expected = run(Model_Path("bunny.obj"), "", quiet);
    const std::pair<const char*, const char*> cases[] = {
        {"loose.obj", "IOProp.Weld_Points"},
        {"turned.obj", "IOProp.Wind_Alike"},
        {"twice.obj", "IOProp.Drop_Repeated_Faces"},
        {"double_sided.obj", "IOProp.Drop_Repeated_Faces"}};
    for (const auto& [name, option] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run((dir / name).string(), "", quiet), expected);
        EXPECT_TRUE(quiet);
        EXPECT_NE(run((dir / name).string(), " --set " + std::string(option) + "=false", quiet),
                  expected);
    }
}

TEST(CmdImage, ModelThinnerThanItsSplatsIsDrawnWithAWarning)
{
    // Boxes 100 and 8 units long and 1 unit thick: framed to the view, the long one is some
    // 6 pixels thick, less than its splats; the short one is not.
    const fs::path dir = Scratch_Subdir("image-thin");
    for (const auto& [name, length] : {std::pair<const char*, double>{"rod", 100.0}, {"bar", 8.0}}) {
        std::ofstream box(dir / (std::string(name) + ".obj"));
        for (int i = 0; i < 8; ++i)
            box << "v " << (i & 1 ? length : 0.0) << " " << (i & 2 ? 1 : 0) << " " << (i & 4 ? 1 : 0)
                << "\n";
        box << "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
    }
    for (const auto& [name, warned] : {std::pair<const char*, bool>{"rod", true}, {"bar", false}}) {
        SCOPED_TRACE(name);
        const fs::path out = dir / (std::string(name) + ".png");
        const Zarvic_Result r =
            Run_Zarvic("image " + Quoted(dir / (std::string(name) + ".obj")) + " -o " + Quoted(out));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::exists(out));
        EXPECT_EQ(r.err.find("warning: the model is at most") != std::string::npos, warned)
            << r.err;
        if (warned) {
            EXPECT_TRUE(r.err.find("less than its splats") != std::string::npos) << r.err;
        }
    }
}
