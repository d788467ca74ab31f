#include "RunZarvic.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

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
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --difficulty extreme",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --mode sketch",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --size 0x10",
        "image " + bunny + " -o " + Quoted(dir / "out.eps") + " --seed -1",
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

TEST(CmdImage, ScenePictureAndGroundTruthMaskHaveTheViewsSize)
{
    const fs::path dir = Scratch_Subdir("image-scene");
    const Zarvic_Result r =
        Run_Zarvic("image " + Quoted(Model_Path("bunny.obj")) + " -o " + Quoted(dir / "scene.png") +
                   " --mode scene --size 200x150 --mask " + Quoted(dir / "mask.png") + " --json");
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
    EXPECT_EQ(disagree, 0);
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
