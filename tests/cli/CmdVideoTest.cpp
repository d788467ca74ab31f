#include "RunZarvic.h"
#include "tests/support/Cone.h"
#include "tests/support/Keyframes.h"
#include "tests/support/Sphere.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

int Files_In(const fs::path& dir)
{
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Three bunny keyframes turning by 15 degrees each, and a .zv file that asks for 2 frames
// between them: 7 frames.
fs::path Walk(const std::string& folder)
{
    const fs::path dir = Scratch_Subdir(folder);
    Write_Turned_Keyframes(dir, "walk", Model_Path("bunny.obj"), {0, 15, 30}, {0, 10, 20});
    std::ofstream(dir / "walk.zv") << "walk\n0\n20\n9\n2\n\n";
    return dir;
}

// What ffprobe says of a video's first stream: "frames width height".
std::string Probe(const fs::path& video)
{
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=nb_read_frames,width,height -of csv=p=0 " +
                                Quoted(video) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    while (pipe && std::fgets(buf, sizeof buf, pipe))
        out += buf;
    if (pipe)
        ::pclose(pipe);
    return out;
}

bool Has_Program(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Shares of object pixels whose ink differs: between consecutive frames of run a, and
// between runs a and b in the same frame. Patterns name frames 0 .. count - 1.
struct Ink_Change {
    double consecutive = 0.0, seeds = 0.0;
};

Ink_Change Measure_Ink_Change(const fs::path& dir, const std::string& a, const std::string& b,
                              const std::string& masks, int count)
{
    auto read = [&](const std::string& prefix, int f) {
        char name[32];
        std::snprintf(name, sizeof name, "_%03d.png", f);
        return cv::imread((dir / (prefix + name)).string(), cv::IMREAD_GRAYSCALE);
    };
    long step = 0, step_total = 0, seed = 0, seed_total = 0;
    cv::Mat previous_ink, previous_object;
    for (int f = 0; f < count; ++f) {
        const cv::Mat ink_a = read(a, f) < 128, ink_b = read(b, f) < 128;
        const cv::Mat object = read(masks, f) > 127;
        seed += cv::countNonZero((ink_a != ink_b) & object);
        seed_total += cv::countNonZero(object);
        if (f > 0) {
            const cv::Mat both = object & previous_object;
            step += cv::countNonZero((ink_a != previous_ink) & both);
            step_total += cv::countNonZero(both);
        }
        previous_ink = ink_a;
        previous_object = object;
    }
    return {static_cast<double>(step) / std::max(step_total, 1L),
            static_cast<double>(seed) / std::max(seed_total, 1L)};
}

// A unit cube moved dx along x as an OBJ keyframe: outward faces, or every face turned
// inward, and optionally a fin on one of its edges that OpenMesh must add apart.
std::string Cube_Keyframe(const fs::path& path, double dx, bool inward, bool fin = false)
{
    std::ofstream out(path);
    for (int i = 0; i < 8; ++i)
        out << "v " << (i & 1) + dx << " " << (i >> 1 & 1) << " " << (i >> 2 & 1) << "\n";
    const int faces[12][3] = {{1, 3, 4}, {1, 4, 2}, {5, 6, 8}, {5, 8, 7}, {1, 2, 6},
                              {1, 6, 5}, {3, 7, 8}, {3, 8, 4}, {1, 5, 7}, {1, 7, 3},
                              {2, 4, 8}, {2, 8, 6}};
    for (const auto& f : faces)
        out << "f " << f[0] << " " << (inward ? f[2] : f[1]) << " " << (inward ? f[1] : f[2])
            << "\n";
    if (fin)
        out << "v " << 0.5 + dx << " -1 -1\nf 1 2 9\n";
    return path.string();
}

} // namespace

TEST(CmdVideo, BadVideoFilesAndUsageExitTwoWithOneLineAndWriteNothing)
{
    const fs::path dir = Walk("video-bad");
    struct Case {
        const char* name;
        const char* zv;     // content of the .zv file, or null for no file of that name
        std::string args;   // after the input
        std::string reason; // part of the error line
    };
    const std::string out = " -o " + Quoted(dir / "f_%03d.png");
    const Case cases[] = {
        {"empty.zv", "", out, "empty.zv line 1: missing"},
        {"short.zv", "walk\n0\n20\n", out, "short.zv line 4: missing"},
        {"letters.zv", "walk\n0\ntwenty\n9\n2\n\n", out, "letters.zv line 3: 'twenty' is not an"},
        {"negstep.zv", "walk\n0\n20\n-1\n2\n\n", out, "negstep.zv line 4: negative step"},
        {"neginter.zv", "walk\n0\n20\n9\n-1\n\n", out, "neginter.zv line 5: negative"},
        {"gap.zv", "walk\n0\n20\n4\n2\n\n", out,
         "named by " + (dir / "gap.zv").string() + ": no such file"},
        {"nocam.zv", "walk\n0\n20\n9\n2\nnone.view\n", out,
         "none.view' named by " + (dir / "nocam.zv").string() + " line 6: no such file"},
        {"walk.zv", nullptr, " -o " + Quoted(dir / "f.png"), "one integer conversion"},
        {"walk.zv", nullptr, " -o " + Quoted(dir / "f_%d_%d.png"), "one integer conversion"},
        {"walk.zv", nullptr, " -o " + Quoted(dir / "f.avi"), "use .mp4 or .gif"},
        {"walk.zv", nullptr, out + " --frames 3-9", "the video has 7 frames"},
        {"walk.zv", nullptr, out + " --frames 4-2", "comes before"},
        {"walk.zv", nullptr, out + " --fps 0", "--fps"},
        {"walk.zv", nullptr, out + " --mask " + Quoted(dir / "m.png"), "--mask"},
        {"walk.zv", nullptr, out + " --set AIOProp.Inter_Frames=x", "AIOProp.Inter_Frames"},
        {"walk.zv", nullptr, out + " " + Quoted(dir / "walk_0.obj"), "only input"},
        {"walk.zv", nullptr, out + " --view " + Quoted(dir), "': is a directory"},
    };
    const int before = Files_In(dir) + 7; // the .zv files written below stay
    for (const Case& c : cases) {
        if (c.zv)
            std::ofstream(dir / c.name) << c.zv;
        const Zarvic_Result r = Run_Zarvic("video " + Quoted(dir / c.name) + c.args);
        EXPECT_EQ(r.status, 2) << c.name << c.args << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("zarvic: ", 0), 0u) << r.err;
        EXPECT_TRUE(Contains(r.err, c.reason)) << c.name << c.args;
    }
    EXPECT_EQ(Files_In(dir), before);
}

TEST(CmdVideo, OutputsThatNameAnInputOrEachOtherAreRefusedBeforeAnyFrame)
{
    const fs::path dir = Walk("video-names");
    // 23 frames (0-22), so that two-digit frame numbers occur.
    std::ofstream(dir / "long.zv") << "walk\n0\n20\n9\n10\n\n";
    std::ofstream(dir / "f_003.png") << "camera file named like a frame";
    std::ofstream(dir / "light.mp4") << "light file named like a video";
    ASSERT_EQ(::mkfifo((dir / "p_0.png").c_str(), 0600), 0);
    // A link at a frame's name leads to the keyframe: the frame would be written through it.
    fs::create_symlink(dir / "walk_10.obj", dir / "l_004.png");
    const auto at = [&](const char* name) { return Quoted(dir / name); };
    struct Case {
        std::string args;
        std::string reason; // part of the one error line; empty when the run succeeds
    } cases[] = {
        {"-o " + at("f_%03d.png") + " --view " + at("f_003.png"),
         "-o '" + (dir / "f_%03d.png").string() + "' (frame 3) would overwrite the camera file"},
        {"-o " + at("light.mp4") + " --light " + at("light.mp4"), "would overwrite the light file"},
        {"-o " + at("f_%d.png") + " --mask " + at("f_%d.png"), "(frame 0) name the same file"},
        {"-o " + at("a_%d.png") + " --scene " + at("x/../a_1%d.png") + " --frames 2-12",
         "--scene '" + (dir / "x/../a_1%d.png").string() + "' (frame 2) and -o '" +
             (dir / "a_%d.png").string() + "' (frame 12) name the same file"},
        {"-o " + at("l_%03d.png"), "-o '" + (dir / "l_%03d.png").string() +
                                       "' (frame 4) would overwrite the keyframe"},
        // Apart within the frames made: frame 12 is a_12 and a_112.
        {"-o " + at("a_%d.png") + " --scene " + at("a_1%d.png") + " --frames 12-12", ""},
        // A pipe at an output's name is neither opened nor waited for.
        {"-o " + at("p_%d.png") + " --frames 0-0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const int files = Files_In(dir);
        const Zarvic_Result r =
            Run_Zarvic("video " + at("long.zv") + " --size 160x120 --quiet " + c.args);
        if (c.reason.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err.rfind("zarvic: video: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, c.reason)) << r.err;
        EXPECT_EQ(Files_In(dir), files);
    }
    EXPECT_TRUE(fs::exists(dir / "a_12.png") && fs::exists(dir / "a_112.png"));
    EXPECT_TRUE(fs::is_regular_file(dir / "p_0.png"));
}

// What reading the keyframes notes names the keyframes it came from, each kind of note once;
// a keyframe that cannot be read is the one line of a refused video, naming it and why.
TEST(CmdVideo, KeyframeNotesNameTheirKeyframesOnceAndUnreadableKeyframesRefuseTheVideo)
{
    const fs::path dir = Scratch_Subdir("video-keyframe-notes");
    const std::string in = Cube_Keyframe(dir / "in.obj", 0.0, true);
    const std::string a = Cube_Keyframe(dir / "a.obj", 0.1, false);
    const std::string b = Cube_Keyframe(dir / "b.obj", 0.2, false);
    const std::string fin0 = Cube_Keyframe(dir / "fin0.obj", 0.0, false, true);
    const std::string fin1 = Cube_Keyframe(dir / "fin1.obj", 0.1, false, true);
    const std::string fin2 = Cube_Keyframe(dir / "fin2.obj", 0.2, false, true);
    const std::string bad = Write_Scratch("video-bad-key.obj", "v 0 0 0\nv 1 0 x\n");
    const std::string unread = "zarvic: video: cannot read keyframe " + bad +
                               ":2: vertex value 'x' is not a decimal number\n";
    const struct {
        std::vector<std::string> keys;
        int status;
        std::string err;
    } runs[] = {
        {{in, a, b}, 0,
         "QVCIOManager::Read_Mesh: note: the surface faced inward; turned to face outward "
         "(keyframe " + in + ")\n"},
        {{fin0, fin1, fin2}, 0,
         "PolyMeshT::add_face: complex vertex (keyframes " + fin0 + ", " + fin1 + ", " + fin2 +
             ")\n"},
        {{a, bad, b}, 2, unread},
        {{bad, a}, 2, unread},
    };
    for (const auto& run : runs) {
        std::string keys;
        for (const std::string& key : run.keys)
            keys += Quoted(key) + " ";
        SCOPED_TRACE(keys);
        const fs::path out = Scratch_Subdir("video-keyframe-notes-out");
        const Zarvic_Result r =
            Run_Zarvic("video " + keys + "--size 96x72 --quiet -o " + Quoted(out / "f_%d.png"));
        EXPECT_EQ(r.status, run.status);
        EXPECT_EQ(r.err, run.err);
        EXPECT_EQ(Files_In(out), run.status == 0 ? static_cast<int>(run.keys.size()) : 0);
    }
}

// An output that cannot be written is refused before the first frame is made, with the line
// `image` gives: no progress line is printed and nothing is written.
TEST(CmdVideo, OutputsThatCannotBeWrittenAreRefusedBeforeAnyFrame)
{
    const fs::path dir = Scratch_Subdir("video-unwritable");
    const std::string keys = Quoted(Cube_Keyframe(dir / "a.obj", 0.0, false)) + " " +
                             Quoted(Cube_Keyframe(dir / "b.obj", 0.1, false)) + " ";
    fs::create_directory(dir / "folder.mp4");
    fs::create_directory(dir / "f_001.png");
    std::ofstream(dir / "plain") << "a file, not a folder";
    const std::string at = dir.string() + "/";
    const struct {
        std::string outputs;
        int status;
        std::string reason;
    } cases[] = {
        {"-o " + at + "missing/f_%03d.png", 1,
         "cannot write '" + at + "missing/f_000.png': no such folder '" + at + "missing'"},
        {"-o " + at + "missing/v.mp4", 1, "cannot write '" + at + "missing/v.mp4': no such folder"},
        {"-o " + at + "folder.mp4", 1, "'" + at + "folder.mp4' is a folder"},
        {"-o " + at + "f_%03d.png", 1, "cannot write '" + at + "f_001.png': '" + at +
                                           "f_001.png' is a folder"},
        {"-o " + at + "g_%d.png --mask " + at + "plain/m_%d.png", 1,
         "cannot write '" + at + "plain/m_0.png': '" + at + "plain' is not a folder"},
        {"-o " + at + "g_%d.png --scene " + at + "missing/s_%d.bmp", 1, "no such folder"},
        {"-o " + at + "v.avi", 2, "use .mp4 or .gif"},
    };
    const int files = Files_In(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputs);
        const Zarvic_Result r = Run_Zarvic("video " + keys + "--size 96x72 " + c.outputs);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.rfind("zarvic: video: ", 0), 0u) << r.err; // no frame's progress line
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, c.reason));
        EXPECT_EQ(Files_In(dir), files);
    }
}

// Outputs named by symbolic links are written through them, for `image`, for a video's frames
// and for batch rows: the link stays and leads to the new picture.
TEST(CmdVideo, OutputsGivenAsLinksAreWrittenThroughThem)
{
    const fs::path dir = Scratch_Subdir("output-links");
    fs::create_directory(dir / "real");
    const std::string a = Cube_Keyframe(dir / "a.obj", 0.0, false);
    const std::string b = Cube_Keyframe(dir / "b.obj", 0.1, false);
    std::ofstream(dir / "rows.jsonl") << "{\"model\": \"a.obj\", \"out\": \"row.png\", "
                                         "\"size\": \"96x72\"}\n";
    const struct {
        const char* link;
        std::string command;
    } runs[] = {
        {"image.png", "image " + Quoted(a) + " --size 96x72 -o " + Quoted(dir / "image.png")},
        {"f_1.png", "video " + Quoted(a) + " " + Quoted(b) + " --size 96x72 --quiet -o " +
                        Quoted(dir / "f_%d.png")},
        {"row.png", "batch " + Quoted(dir / "rows.jsonl") + " --quiet --force"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.command);
        const fs::path target = dir / "real" / run.link;
        std::ofstream(target) << "old";
        fs::create_symlink(fs::path("real") / run.link, dir / run.link);
        const Zarvic_Result r = Run_Zarvic(run.command);
        EXPECT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_TRUE(fs::is_symlink(dir / run.link));
        EXPECT_EQ(Read_Whole_File(target.string()).rfind("\x89PNG", 0), 0u);
    }
    // The links, the files behind them, the inputs and frame 0: nothing left over.
    EXPECT_EQ(Files_In(dir / "real"), 3);
    EXPECT_EQ(Files_In(dir), 3 + 1 + 3 + 1);
}

TEST(CmdVideo, KeyframeOfAnotherSizeIsAnErrorNamingTheFile)
{
    const fs::path dir = Walk("video-odd");
    std::ofstream(dir / "odd.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const Zarvic_Result r = Run_Zarvic("video " + Quoted(dir / "walk_0.obj") + " " +
                                       Quoted(dir / "odd.obj") + " -o " +
                                       Quoted(dir / "f_%03d.png"));
    EXPECT_EQ(r.status, 2) << r.err;
    const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_TRUE(Contains(last, "zarvic: video: keyframe " + (dir / "odd.obj").string() +
                                   ": Invalid size of vertex/face"));
    EXPECT_FALSE(fs::exists(dir / "f_000.png"));

    // Models listed on the command line take their in-between frames from the read options.
    const Zarvic_Result two = Run_Zarvic("video " + Quoted(dir / "walk_0.obj") + " " +
                                         Quoted(dir / "walk_20.obj") +
                                         " --set AIOProp.Inter_Frames=3 --frames 0 --size 64x48"
                                         " --quiet --json -o " + Quoted(dir / "g_%d.png"));
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_TRUE(Contains(two.out, "\"total_frames\": 5"));
    EXPECT_TRUE(fs::exists(dir / "g_0.png"));
}

TEST(CmdVideo, PatternWritesEveryFrameAndTheSameSeedRepeatsThemByteForByte)
{
    const fs::path dir = Walk("video-frames");
    const std::string common = "video " + Quoted(dir / "walk.zv") +
                               " --size 240x180 --quiet --mask " + Quoted(dir / "m_%03d.png");
    const Zarvic_Result a = Run_Zarvic(common + " -o " + Quoted(dir / "a_%03d.png") + " --json");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.err, "");
    EXPECT_TRUE(Contains(a.out, "\"frames\": 7"));
    EXPECT_TRUE(Contains(a.out, "\"stage_medians\": {"));
    const Zarvic_Result b = Run_Zarvic(common + " -o " + Quoted(dir / "b_%03d.png"));
    ASSERT_EQ(b.status, 0) << b.err;
    for (int f = 0; f < 7; ++f) {
        char name[16];
        std::snprintf(name, sizeof name, "_%03d.png", f);
        const std::string fa = Read_Whole_File((dir / ("a" + std::string(name))).string());
        ASSERT_FALSE(fa.empty()) << name;
        EXPECT_EQ(fa, Read_Whole_File((dir / ("b" + std::string(name))).string())) << name;
        // The object stays inside the view in every frame.
        const cv::Mat mask = cv::imread((dir / ("m" + std::string(name))).string(),
                                        cv::IMREAD_GRAYSCALE);
        ASSERT_EQ(mask.cols, 240);
        EXPECT_GT(cv::countNonZero(mask), 240 * 180 / 50) << name;
        cv::Mat border = mask.clone();
        border(cv::Rect(1, 1, 238, 178)).setTo(0);
        EXPECT_EQ(cv::countNonZero(border), 0) << name;
    }
    EXPECT_EQ(Files_In(dir), 4 + 3 * 7);

    // A range starts fresh splats at its first frame; the frame names keep their numbers.
    const Zarvic_Result c = Run_Zarvic("video " + Quoted(dir / "walk.zv") +
                                       " --size 240x180 --quiet --frames 5-6 -o " +
                                       Quoted(dir / "c_%d.png") + " --scene " +
                                       Quoted(dir / "s_%d.bmp"));
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_TRUE(fs::exists(dir / "c_5.png"));
    // The scene picture is the shaded mesh: grey shades, not only black and white ink.
    const cv::Mat scene = cv::imread((dir / "s_6.bmp").string(), cv::IMREAD_GRAYSCALE);
    ASSERT_EQ(scene.size(), cv::Size(240, 180));
    EXPECT_GT(cv::countNonZero((scene > 20) & (scene < 235)), 100);
    EXPECT_TRUE(fs::exists(dir / "c_6.png"));
    EXPECT_FALSE(fs::exists(dir / "c_0.png"));
}

// --yaw and --pitch turn the video's camera as a camera file orbited by `zarvic camera` does;
// 0 and 0 change nothing, and a turn that is not a number is a usage error.
TEST(CmdVideo, YawAndPitchTurnTheCameraAsAnOrbitedCameraFile)
{
    const fs::path dir = Walk("video-orbit");
    ASSERT_EQ(Run_Zarvic("camera --yaw 150 --pitch 20 -o " + Quoted(dir / "turned.view")).status,
              0);
    const auto frames = [&](const std::string& name, const std::string& options) {
        const Zarvic_Result r =
            Run_Zarvic("video " + Quoted(dir / "walk.zv") + " --size 160x120 --quiet --frames 0-1 -o " +
                       Quoted(dir / (name + "_%d.png")) + options);
        EXPECT_EQ(r.status, 0) << r.err;
        return Read_Whole_File((dir / (name + "_0.png")).string()) +
               Read_Whole_File((dir / (name + "_1.png")).string());
    };
    const std::string plain = frames("plain", "");
    const std::string turned = frames("turned", " --yaw 150 --pitch 20");
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(turned, plain);
    EXPECT_EQ(turned, frames("file", " --view " + Quoted(dir / "turned.view")));
    EXPECT_EQ(frames("zero", " --yaw 0 --pitch 0"), plain);
    const Zarvic_Result bad = Run_Zarvic("video " + Quoted(dir / "walk.zv") + " -o " +
                                         Quoted(dir / "bad_%d.png") + " --pitch up");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(Contains(bad.err, "--pitch"));
    EXPECT_FALSE(fs::exists(dir / "bad_0.png"));
}

// Keyframes are seen from the direction a still of them is framed from, at the default
// camera's distance: a cone standing on its z end from its front (as --pitch -90 shows it
// with the pose switched off), an ellipsoid long along the view from its side, a sheet lying
// flat from above; a cone standing on its y end as before.
TEST(CmdVideo, KeyframesAreSeenFromTheDirectionAStillIsFramedFrom)
{
    const fs::path dir = Scratch_Subdir("video-pose");
    std::ostringstream sphere;
    Write_Sphere_Lines(sphere, 800);
    std::istringstream lines(sphere.str());
    std::string ellipsoid, line;
    while (std::getline(lines, line)) {
        double x, y, z;
        if (line.rfind("v ", 0) == 0 && std::istringstream(line.substr(2)) >> x >> y >> z)
            line = "v " + std::to_string(0.5 * x) + " " + std::to_string(0.5 * y) + " " +
                   std::to_string(2.0 * z);
        ellipsoid += line + "\n";
    }
    // A sheet lying flat, which the default camera sees edge-on: no window of the view lay on
    // it, and the video failed.
    std::string sheet;
    constexpr int kSide = 10;
    for (int i = 0; i <= kSide; ++i)
        for (int j = 0; j <= kSide; ++j)
            sheet += "v " + std::to_string(i) + " " + std::to_string(0.1 * ((i + j) % 2)) + " " +
                     std::to_string(j) + "\n";
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            const int a = i * (kSide + 1) + j + 1, b = a + kSide + 1;
            sheet += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
                     std::to_string(b) + "\nf " + std::to_string(a + 1) + " " +
                     std::to_string(b + 1) + " " + std::to_string(b) + "\n";
        }
    for (const int k : {0, 1}) {
        std::ofstream(dir / ("sheet_" + std::to_string(k) + ".obj")) << sheet;
        std::ofstream(dir / ("z_" + std::to_string(k) + ".obj")) << Cone_Obj(0.8, 2.0, false);
        std::ofstream(dir / ("y_" + std::to_string(k) + ".obj")) << Cone_Obj(0.8, 2.0, true);
        std::ofstream(dir / ("long_" + std::to_string(k) + ".obj")) << ellipsoid;
    }
    const auto run = [&](const std::string& keys, const std::string& name,
                         const std::string& options) {
        const Zarvic_Result r = Run_Zarvic(
            "video " + Quoted(dir / (keys + "_0.obj")) + " " + Quoted(dir / (keys + "_1.obj")) +
            " --size 240x180 --quiet --frames 0-0 -o " + Quoted(dir / (name + "_%d.png")) +
            " --mask " + Quoted(dir / (name + "_m%d.png")) + options);
        EXPECT_EQ(r.status, 0) << r.err;
        return Read_Whole_File((dir / (name + "_0.png")).string());
    };
    const auto object = [&](const std::string& name) {
        return cv::imread((dir / (name + "_m0.png")).string(), cv::IMREAD_GRAYSCALE) > 127;
    };
    // The object's width a quarter of its height from its top over that from its bottom:
    // small for a cone seen from the side apex up, near 1 for its round base seen end-on.
    const auto taper = [&](const std::string& name) {
        const cv::Mat m = object(name);
        const cv::Rect box = cv::boundingRect(m);
        return cv::countNonZero(m.row(box.y + box.height / 4)) /
               static_cast<double>(cv::countNonZero(m.row(box.y + 3 * box.height / 4)));
    };
    const auto aspect = [&](const std::string& name) {
        const cv::Rect box = cv::boundingRect(object(name));
        return box.width / static_cast<double>(box.height);
    };
    const auto share = [&](const std::string& name) {
        const cv::Mat m = object(name);
        return cv::countNonZero(m) / static_cast<double>(m.total());
    };
    const struct {
        const char *keys, *name, *options;
        std::function<double(const std::string&)> measure;
        double low, high;
    } cases[] = {
        {"z", "front", "", taper, 0.0, 0.6},
        {"z", "top", " --set AppParam.Find_Up=false", taper, 0.8, 1.25},
        {"long", "side", "", aspect, 2.0, 10.0},
        {"long", "end", " --set AppParam.Long_Side=false", aspect, 0.67, 1.5},
        {"long", "fixed", " --set AppParam.Frame_Model=false", aspect, 0.67, 1.5},
        {"sheet", "above", "", share, 0.1, 1.0},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(run(c.keys, c.name, c.options).empty()) << c.name;
        const double value = c.measure(c.name);
        EXPECT_GE(value, c.low) << c.name;
        EXPECT_LE(value, c.high) << c.name;
    }
    // Compared as bools: a failure prints no picture bytes.
    EXPECT_TRUE(run("z", "front", "") ==
                run("z", "by_hand", " --set AppParam.Find_Up=false --pitch -90"));
    EXPECT_TRUE(run("y", "y_on", "") == run("y", "y_off", " --set AppParam.Frame_Model=false"));
    // A still's eye is a little above its model; a video's stays level.
    EXPECT_TRUE(run("z", "front", "") == run("z", "pitched", " --set AppParam.Eye_Pitch=30"));
}

// Splats ride on the surface: from one frame to the next the object's ink changes far less
// than between two seeds of the same frame, and less than the random walk of each splat
// changes it.
TEST(CmdVideo, SplatsRideOnTheSurfaceFromFrameToFrame)
{
    // The bunny turns by 6 degrees over 4 frames between two keyframes.
    const fs::path dir = Scratch_Subdir("video-ride");
    Write_Turned_Keyframes(dir, "walk", Model_Path("bunny.obj"), {0, 6}, {0, 10});
    std::ofstream(dir / "walk.zv") << "walk\n0\n10\n10\n3\n\n";
    const std::string common =
        "video " + Quoted(dir / "walk.zv") + " --size 240x180 --quiet --mask " +
        Quoted(dir / "m_%03d.png");
    const char* const walk = " --set MeshParam.Sample.Random.Ride_Surface=false";
    const struct { const char* prefix; std::string options; } runs[] = {
        {"a", ""}, {"b", " --seed 77"}, {"w", walk}, {"x", std::string(walk) + " --seed 77"}};
    for (const auto& run : runs) {
        const Zarvic_Result r = Run_Zarvic(common + run.options + " -o " +
                                           Quoted(dir / (std::string(run.prefix) + "_%03d.png")));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const Ink_Change ride = Measure_Ink_Change(dir, "a", "b", "m", 5);
    const Ink_Change walked = Measure_Ink_Change(dir, "w", "x", "m", 5);
    EXPECT_GT(ride.seeds, 0.1);
    EXPECT_LT(ride.consecutive, 0.5 * ride.seeds) << "between seeds " << ride.seeds;
    EXPECT_LT(ride.consecutive, 0.5 * walked.consecutive) << "walking " << walked.consecutive;
}

// Splats are sized by the view, not by the mesh's edges: a coarse sphere used to get splats
// a tenth of its size (a few blots, and a background with nothing to copy).
TEST(CmdVideo, CoarseMeshGetsSplatsOfTheViewsSize)
{
    const fs::path dir = Scratch_Subdir("video-coarse");
    Write_Sphere(dir / "ball.obj", 1100);
    const Zarvic_Result r = Run_Zarvic("video " + Quoted(dir / "ball.obj") + " " +
                                       Quoted(dir / "ball.obj") + " --size 240x180 --quiet -o " +
                                       Quoted(dir / "f_%d.png") + " --mask " +
                                       Quoted(dir / "m_%d.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    const cv::Mat ink = cv::imread((dir / "f_0.png").string(), cv::IMREAD_GRAYSCALE) < 128;
    const cv::Mat object = cv::imread((dir / "m_0.png").string(), cv::IMREAD_GRAYSCALE) > 127;
    ASSERT_FALSE(ink.empty());
    const int area = cv::countNonZero(object);
    ASSERT_GT(area, 2000);
    const double inside = cv::countNonZero(ink & object) / static_cast<double>(area);
    const double around = cv::countNonZero(ink & ~object) /
                          static_cast<double>(object.total() - static_cast<std::size_t>(area));
    EXPECT_GT(inside, 0.1);
    EXPECT_LT(inside, 0.5);
    EXPECT_GT(around, 0.6 * inside);
    EXPECT_LT(around, 1.6 * inside);
    cv::Mat labels, stats, centres;
    const int n = cv::connectedComponentsWithStats(ink & object, labels, stats, centres, 8);
    for (int i = 1; i < n; ++i)
        EXPECT_LT(stats.at<int>(i, cv::CC_STAT_AREA), area / 20) << "blob " << i;
}

TEST(CmdVideo, Mp4AndGifHoldEveryFrameAtTheViewsSize)
{
    if (!Has_Program("ffmpeg") || !Has_Program("ffprobe"))
        GTEST_SKIP() << "ffmpeg is not installed (scripts/bootstrap installs it)";
    const fs::path dir = Walk("video-encoded");
    const std::string input = "video " + Quoted(dir / "walk.zv") + " --size 201x151 ";
    const Zarvic_Result mp4 = Run_Zarvic(input + "-o " + Quoted(dir / "v.mp4"));
    ASSERT_EQ(mp4.status, 0) << mp4.err;
    // Without a terminal: one plain line per frame.
    EXPECT_EQ(std::count(mp4.err.begin(), mp4.err.end(), '\n'), 7) << mp4.err;
    EXPECT_TRUE(Contains(mp4.err, "frame 7 of 7"));
    EXPECT_EQ(Probe(dir / "v.mp4"), "202,152,7\n"); // padded to even sides
    const Zarvic_Result gif = Run_Zarvic(input + "--quiet --fps 5 -o " + Quoted(dir / "v.gif"));
    ASSERT_EQ(gif.status, 0) << gif.err;
    EXPECT_EQ(gif.err, "");
    EXPECT_EQ(Probe(dir / "v.gif"), "201,151,7\n");
    // Only the videos are left beside the inputs: no temporary file.
    EXPECT_EQ(Files_In(dir), 4 + 2);
}

TEST(CmdVideo, FailedEncoderLeavesNoFile)
{
    const fs::path dir = Walk("video-noffmpeg");
    // No ffmpeg on the path: the run fails before any frame and leaves nothing behind.
    const Zarvic_Result r = Run_Zarvic("video " + Quoted(dir / "walk.zv") +
                                           " --size 64x48 --quiet -o " + Quoted(dir / "v.mp4"),
                                       "PATH=/nonexistent");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "ffmpeg"));
    EXPECT_EQ(Files_In(dir), 4);
}

// The extension of the input and of every output picks its kind in any case; files keep the
// names given.
TEST(CmdVideo, ExtensionsAreMatchedInAnyCase)
{
    const fs::path dir = Walk("video-case");
    fs::rename(dir / "walk.zv", dir / "WALK.ZV");
    const std::string input = "video " + Quoted(dir / "WALK.ZV") + " --size 64x48 --quiet ";
    const Zarvic_Result frames =
        Run_Zarvic(input + "--frames 0 -o " + Quoted(dir / "f_%d.PNG") + " --mask " +
                   Quoted(dir / "m_%d.Png") + " --scene " + Quoted(dir / "s_%d.BMP"));
    ASSERT_EQ(frames.status, 0) << frames.err;
    EXPECT_EQ(Read_Whole_File((dir / "f_0.PNG").string()).rfind("\x89PNG", 0), 0u);
    EXPECT_EQ(Read_Whole_File((dir / "m_0.Png").string()).rfind("\x89PNG", 0), 0u);
    EXPECT_EQ(Read_Whole_File((dir / "s_0.BMP").string()).rfind("BM", 0), 0u);
    EXPECT_EQ(Files_In(dir), 4 + 3);
    if (!Has_Program("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed (scripts/bootstrap installs it)";
    // An .MP4 is an MP4 (its "ftyp" box), not the GIF the other branch would write.
    const Zarvic_Result video = Run_Zarvic(input + "-o " + Quoted(dir / "v.MP4"));
    ASSERT_EQ(video.status, 0) << video.err;
    EXPECT_EQ(Read_Whole_File((dir / "v.MP4").string()).substr(4, 4), "ftyp");
}

// What the stages could not do along the way is shown only before the line of a failure, and
// only the failing frame's (or the failed writing's) own lines; a video that is made shows
// none. The settings make every frame report windows it could not find.
TEST(CmdVideo, StageReportsAreShownOnlyBeforeTheLineOfAFailure)
{
    const fs::path dir = Scratch_Subdir("video-reports");
    std::ifstream bunny(Model_Path("bunny.obj"));
    std::ofstream near_file(dir / "near.obj"), far_file(dir / "far.obj");
    for (std::string line; std::getline(bunny, line);) {
        near_file << line << "\n";
        if (line.rfind("v ", 0) != 0) {
            far_file << line << "\n";
            continue;
        }
        // The last keyframe lies far to the side: the camera sees nothing of frame 1 on.
        std::istringstream words(line.substr(2));
        double x, y, z;
        words >> x >> y >> z;
        far_file << "v " << x + 100 << " " << y << " " << z << "\n";
    }
    near_file.close();
    far_file.close();
    const std::string near = Quoted(dir / "near.obj") + " ";
    const std::string to_far = near + Quoted(dir / "far.obj");
    const std::string frame_1 = "QVCSampleMask::Create: Create_Rect failed\n"
                                "Form1::ZarvicVideo_Sample: mask_pt->Create() failed\n"
                                "Form1::ZarvicVideo_Create: ZarvicVideo_Sample failed\n"
                                "zarvic: video: frame 1 could not be made (see the lines above)\n";
    // Frame 0's files are written on a thread of their own while frame 1 is made, its stage
    // reports held: the writer's reason is neither dropped with them nor mixed into them, and
    // it comes first when frame 1 fails too.
    const std::string unwritten = "QVCVideoJob::Run: potrace not found\n"
                                  "zarvic: video: cannot write '" +
                                  (dir / "c_0.eps").string() + "'\n";
    const struct {
        std::string inputs, output, env;
        int status;
        std::string err;
    } runs[] = {
        {near + near, "a_%d.png", "", 0, ""},
        {to_far, "b_%d.png", "", 1, frame_1},
        {near + near, "c_%d.eps", "PATH=/nonexistent", 1, unwritten},
        {to_far, "c_%d.eps", "PATH=/nonexistent", 1, unwritten},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.inputs + run.output);
        const Zarvic_Result r = Run_Zarvic(
            "video " + run.inputs + " --size 160x120 --quiet --set AIOProp.Inter_Frames=1"
            " --set MeshParam.DecalGrid.Multi_Resolution.Layer=6"
            " --set MeshParam.DecalGrid.Multi_Resolution.Base_Ratio=0.6 -o " +
                Quoted(dir / run.output),
            run.env);
        EXPECT_EQ(r.status, run.status);
        EXPECT_EQ(r.err, run.err);
    }
}
