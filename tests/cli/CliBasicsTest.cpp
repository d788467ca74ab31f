#include "RunZarvic.h"

#include "app/panel/QVCViewFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(Cli, HelpAndVersion)
{
    Zarvic_Result help = Run_Zarvic("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("gl-info"), std::string::npos);
    EXPECT_NE(help.out.find("camera"), std::string::npos);

    Zarvic_Result version = Run_Zarvic("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("zarvic ", 0), 0u);
}

// Every command answers --help (or -h, anywhere before `--`) with its usage and exit 0,
// whatever else is on the line.
TEST(Cli, EveryCommandPrintsItsUsageForHelp)
{
    const char* cases[] = {"batch --help",        "camera -h",     "gl-info --help",
                           "image --help",        "info x.obj -h", "params --help",
                           "points --help",       "video a.zv --bogus --help"};
    for (const char* args : cases) {
        const Zarvic_Result r = Run_Zarvic(args);
        const std::string name = std::string(args).substr(0, std::string(args).find(' '));
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        EXPECT_EQ(r.out.rfind("usage: zarvic " + name + " ", 0), 0u) << args << ": " << r.out;
        EXPECT_TRUE(r.err.empty()) << args << ": " << r.err;
    }
    // After `--` it is an operand: a model named --help, which does not exist.
    const Zarvic_Result r = Run_Zarvic("info -- --help");
    EXPECT_EQ(r.status, 2) << r.out;
}

TEST(Cli, UsageErrorsExitTwoWithOneLine)
{
    const char* cases[] = {"", "no-such-command", "camera", "camera --yaw", "camera --yaw abc -o x.view",
                           "camera --size 10 -o x.view", "camera --zoom 0 -o x.view",
                           "camera --bogus 1 -o x.view", "gl-info extra"};
    for (const char* args : cases) {
        Zarvic_Result r = Run_Zarvic(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_FALSE(fs::exists("x.view"));
    }
}

TEST(Cli, GlInfoReportsACompatibilityContextWithStencilAndDepth)
{
    Zarvic_Result r = Run_Zarvic("gl-info");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("profile: compatibility"), std::string::npos);
    int depth = 0, stencil = 0;
    auto value_of = [&](const std::string& key) {
        auto at = r.out.find(key);
        return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + key.size()));
    };
    depth = value_of("depth bits: ");
    stencil = value_of("stencil bits: ");
    EXPECT_GE(depth, 16);
    EXPECT_GE(stencil, 1);
}

TEST(Cli, NoOpenGLContextIsOneErrorLineAndExitOne)
{
    // With no EGL vendor library to load, no context can be made.
    Zarvic_Result r = Run_Zarvic("gl-info", "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST(Cli, CameraWritesAnOrbitedDefaultCamera)
{
    const fs::path dir = Scratch_Subdir("camera");
    const std::string plain = (dir / "plain.view").string();
    const std::string orbit = (dir / "orbit.view").string();
    ASSERT_EQ(Run_Zarvic("camera -o '" + plain + "'").status, 0);
    ASSERT_EQ(Run_Zarvic("camera --yaw 90 --pitch 0 --zoom 2 --size 320x200 -o '" + orbit + "'").status, 0);

    QVOGLPanel::QVCViewFile a, b;
    ASSERT_TRUE(a.Read(plain));
    ASSERT_TRUE(b.Read(orbit));
    EXPECT_TRUE(a.Camera == QVOGLPanel::QVCCamera::Default_Model_Camera());
    // A quarter turn to the right puts the eye on +x at the same distance from the centre.
    const auto offset_a = a.Camera.Eye() - a.Camera.Center();
    const auto offset_b = b.Camera.Eye() - b.Camera.Center();
    EXPECT_NEAR(offset_b.x, offset_a.z, 1e-12);
    EXPECT_NEAR(offset_b.z, 0.0, 1e-12);
    EXPECT_EQ(b.Camera.Zoom_Factor(), 2.0);
    EXPECT_EQ(b.Width, 320);
    EXPECT_EQ(b.Height, 200);

    // An unwritable target fails with exit 1 and leaves nothing behind.
    Zarvic_Result r = Run_Zarvic("camera -o '" + (dir / "missing" / "x.view").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    fs::remove_all(dir);
}

// "--" ends the options of a command that takes file names: every argument after it is a file
// name, even one that starts with '-' or is spelt like an option.
TEST(Cli, DoubleDashEndsTheOptions)
{
    const fs::path dir = Scratch_Subdir("double-dash");
    fs::copy_file(Model_Path("bunny.obj"), dir / "-m.obj");
    std::ofstream(dir / "-rows.jsonl") << R"({"model": "-m.obj", "out": "row.png", "mode": "scene"})"
                                       << "\n";
    const std::string here = "cd '" + dir.string() + "' &&";
    const struct {
        const char* args;
        int status;
        const char* made;   // the file the run writes, or null
        const char* in_err; // part of stderr
    } cases[] = {
        {"image -o image.png --mode scene -- -m.obj", 0, "image.png", ""},
        {"info -- -m.obj", 0, nullptr, ""},
        {"video --size 64x48 --quiet -o 'f_%d.png' -- -m.obj -m.obj", 0, "f_1.png", ""},
        {"batch --quiet -- -rows.jsonl", 0, "row.png", ""},
        // The options have ended: "-o" is a second model, "--json" a file name.
        {"image --mode scene -- -m.obj -o late.png", 2, nullptr, "more than one model ('-o')"},
        {"info -- --json", 2, nullptr, "cannot read '--json': no such file"},
        // A "--" that is an option's value is that value.
        {"image --mode scene -o -- -m.obj", 2, nullptr, "unknown option '-m.obj'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Zarvic_Result r = Run_Zarvic(c.args, here);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Contains(r.err, c.in_err));
        if (c.made) {
            EXPECT_TRUE(fs::is_regular_file(dir / c.made));
        }
    }
}
