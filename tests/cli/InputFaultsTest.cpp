// What a user can bring to the program that once crashed it, hung it, lost their files or
// went wrong without a word: one row per fault, each with the smallest input that shows it.
#include "RunZarvic.h"
#include "tests/support/Sphere.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Fixture(const std::string& name)
{
    return Quoted(fs::path(ZARVIC_SOURCE_DIR) / "tests/fixtures/models" / name);
}

// Every file of a folder with its content.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = Read_Whole_File(entry.path().string());
    return files;
}

} // namespace

struct Fault_Case {
    const char* fault;
    std::string args;
    int status;
    std::string in_err; // part of stderr; for status 2 the last line
};

TEST(InputFaults, EachIsRefusedClearlyOrHandled)
{
    const fs::path dir = Scratch_Subdir("faults");
    fs::copy_file(Model_Path("bunny.obj"), dir / "m.obj");
    std::ofstream(dir / "cam.png") << "zarvic-view 1\n"; // a camera file with an odd name
    fs::create_symlink(dir / "m.obj", dir / "link.png");
    const fs::path folder = Scratch_Subdir("folder.obj"); // apart: the snapshot reads files
    const std::string model = Quoted(dir / "m.obj");
    const std::string out = " -o " + Quoted(dir / "out.png") + " --mode scene";
    const Fault_Case cases[] = {
        {"1 corner without a vertex", "info " + Fixture("face_corner_slash.obj"), 2,
         "face_corner_slash.obj:4: face corner '/1' has no vertex index"},
        {"2 mtllib naming a device", "info " + Fixture("mtllib_dev_zero.obj"), 0, ""},
        {"2 mtllib naming a device", "info " + Fixture("mtllib_dev_urandom.obj"), 0, ""},
        {"3 vertex beyond float", "info " + Fixture("vertex_1e308.obj"), 2,
         "vertex_1e308.obj:1: vertex value '1e308' is beyond the single-precision range"},
        {"3 vertex beyond float", "info " + Fixture("vertex_3.41e38.obj"), 2,
         "vertex_3.41e38.obj:2: vertex value '3.41e38' is beyond the single-precision range"},
        {"3 hexadecimal vertex", "info " + Fixture("vertex_hex.obj"), 2,
         "vertex_hex.obj:2: vertex value '0x10' is not a decimal number"},
        {"3 indented nan vertex", "info " + Fixture("vertex_nan_indented.obj"), 2,
         "vertex_nan_indented.obj:2: vertex value 'nan' is not a finite number"},
        {"3 the same through image", "image " + Fixture("vertex_hex.obj") + out, 2,
         "vertex_hex.obj:2: vertex value '0x10' is not a decimal number"},
        {"4 mask over the model", "image " + model + out + " --mask " + model, 2,
         "the mask is a .png file"},
        {"4 output over the model", "image " + model + " -o " + Quoted(dir / "link.png") +
                                        " --mode scene", 2, "would overwrite the model"},
        {"4 mask over the camera file", "image " + model + out + " --view " +
                                            Quoted(dir / "cam.png") + " --mask " +
                                            Quoted(dir / "cam.png"), 2,
         "would overwrite the camera file"},
        {"4 mask over the output", "image " + model + out + " --mask " +
                                       Quoted(dir / "." / "out.png"), 2, "name the same file"},
        {"4 output over the light file", "image " + model + " --light " +
                                             Quoted(dir / "cam.png") + " -o " +
                                             Quoted(dir / "cam.png") + " --mode scene", 2,
         "would overwrite the light file"},
        {"8 video settings", "image " + model + out +
                                 " --set ZVParam.Density=50 --set AnimeProp.Loop=false", 0, ""},
        {"8 a bad read option", "image " + model + out + " --set IOProp.Normalize=maybe", 2,
         "bad value 'maybe' for 'IOProp.Normalize'"},
        {"size too small for a picture", "image " + model + out + " --size 1x1", 2,
         "--size width expects an integer from 64"},
        {"model missing", "image " + Quoted(dir / "none.obj") + out, 2,
         "cannot read model '" + (dir / "none.obj").string() + "': no such file"},
        {"model a directory", "image " + Quoted(folder) + out, 2,
         "cannot read model '" + folder.string() + "': is a directory"},
        {"camera file missing", "image " + model + out + " --view " + Quoted(dir / "none.view"), 2,
         "cannot read camera file '" + (dir / "none.view").string() + "': no such file"},
        // A buffer out of reach is named, never swapped for a file of its base name beside
        // the model, which assimp's guesses used to read.
        {"glTF buffer out of reach", "info " + Fixture("gltf_buffer_outside.gltf"), 2,
         "buffer '../../../../../../dev/zero': outside the model's folder"},
    };
    const auto before = Snapshot(dir);
    for (const Fault_Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + ": " + c.args);
        const Zarvic_Result r = Run_Zarvic(c.args, "timeout 60");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Contains(r.err, c.in_err));
        if (c.status == 2) {
            const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
            EXPECT_TRUE(Contains(last, c.in_err));
            // A refusal is that one line: the readers' own reports are not printed before it.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        } else if (c.args.rfind("image", 0) != 0) {
            EXPECT_TRUE(Contains(r.out, "faces: 1"));
        }
        fs::remove(dir / "out.png");
        EXPECT_EQ(Snapshot(dir), before) << "a file the user owns changed";
    }
}

TEST(InputFaults, ReadOptionsReachTheModelBeforeItIsRead)
{
    // With IOProp.Normalize=false the bunny keeps its size (about 10 units), far larger
    // than the default view, so the scene is drawn over most of the picture.
    const fs::path dir = Scratch_Subdir("read-options");
    // Framing would fit either size to the view: the default camera shows the difference.
    const std::string base = "image " + Quoted(Model_Path("bunny.obj")) +
                             " --mode scene --size 100x80 --set AppParam.Frame_Model=false -o ";
    const Zarvic_Result a = Run_Zarvic(base + Quoted(dir / "a.png"));
    const Zarvic_Result b = Run_Zarvic(base + Quoted(dir / "b.png") + " --set IOProp.Normalize=false");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    auto covered = [](const fs::path& path) {
        const cv::Mat image = cv::imread(path.string(), cv::IMREAD_GRAYSCALE);
        return cv::countNonZero(image < 255) / static_cast<double>(image.total());
    };
    EXPECT_GT(covered(dir / "b.png"), covered(dir / "a.png") + 0.2);
}

TEST(InputFaults, BrokenCameraFileBesideTheModelIsNamedInAWarning)
{
    const fs::path dir = Scratch_Subdir("beside");
    fs::copy_file(Model_Path("bunny.obj"), dir / "b.obj");
    std::ofstream(dir / "b.view") << "zarvic-view 1\neye 1 2\n";
    const Zarvic_Result r = Run_Zarvic("image " + Quoted(dir / "b.obj") + " -o " +
                                       Quoted(dir / "out.png") + " --mode scene");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "warning: ignoring camera file '" + (dir / "b.view").string() +
                                    "': bad values for 'eye'"));
}

TEST(InputFaults, DenseMeshIsSimplifiedForTheViewAndMakesAFullPicture)
{
    // 60k faces in a 200 x 150 view: four times the face budget of the view.
    const fs::path dir = Scratch_Subdir("dense");
    Write_Sphere(dir / "sphere.obj", 60000);
    const Zarvic_Result r = Run_Zarvic("image " + Quoted(dir / "sphere.obj") + " -o " +
                                       Quoted(dir / "out.png") + " --size 200x150");
    ASSERT_EQ(r.status, 0) << r.err;
    // The note is the only line: no stage reports a failure.
    const std::string::size_type at = r.err.find("faces simplified to ");
    ASSERT_NE(at, std::string::npos) << r.err;
    const long faces = std::atol(r.err.c_str() + at + 20);
    EXPECT_LE(faces, 20000); // the budget of a 200 x 150 view
    EXPECT_GT(faces, 12000);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const cv::Mat image = cv::imread((dir / "out.png").string(), cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(image.empty());
    EXPECT_GT(cv::countNonZero(image < 128), static_cast<int>(image.total() / 10));
}

TEST(InputFaults, CameraThatSeesNothingOfTheModelIsNamed)
{
    // Looking away from the model, and a flat square (resting on y = 0) seen exactly edge-on.
    const fs::path dir = Scratch_Subdir("sees-nothing");
    const auto view = [](const char* eye, const char* centre) {
        return std::string("zarvic-view 1\neye ") + eye + "\ncenter " + centre +
               "\nup 0 1 0\nrotation 1 0 0 0\npan 0 0\nzoom 1\nfov 45\nnear 0.001\nfar 1000\n"
               "type 0\ncamera_zoom 1\nsize 726 555\n";
    };
    std::ofstream(dir / "away.view") << view("0 0.5 2.2", "0 0.5 5");
    std::ofstream(dir / "edge.view") << view("0 0 2.2", "0 0 0");
    std::ofstream(dir / "flat.obj") << "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nf 1 2 3\nf 1 3 4\n";
    const std::string cases[] = {
        "image " + Quoted(Model_Path("bunny.obj")) + " --view " + Quoted(dir / "away.view"),
        "image " + Quoted(dir / "flat.obj") + " --view " + Quoted(dir / "edge.view")};
    for (const std::string& command : cases) {
        SCOPED_TRACE(command);
        const Zarvic_Result r = Run_Zarvic(command + " -o " + Quoted(dir / "out.png"));
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "zarvic: image: the camera sees nothing of the model"));
        EXPECT_FALSE(fs::exists(dir / "out.png"));
    }
}

// The framing sees a model lying flat from above, where the default direction sees it
// edge-on: the flat square above makes a picture, the square filling its share of the view.
TEST(InputFaults, ModelLyingFlatIsFramedFromAbove)
{
    const fs::path dir = Scratch_Subdir("lying-flat");
    std::ofstream(dir / "flat.obj") << "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nf 1 2 3\nf 1 3 4\n";
    const Zarvic_Result r = Run_Zarvic("image " + Quoted(dir / "flat.obj") + " --size 300x200 -o " +
                                       Quoted(dir / "out.png") + " --mask " + Quoted(dir / "mask.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    const cv::Mat mask = cv::imread((dir / "mask.png").string(), cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(mask.empty());
    // Seen face-on from above, the square fills 60 % of the view's height: about 120 x 120.
    EXPECT_NEAR(cv::countNonZero(mask) / (120.0 * 120.0), 1.0, 0.2);
}

// A rod 35 times as long as it is thick, 160 pixels wide: about 3 pixels tall, no splat fits on
// it. The one error line says so and what to change; at 300 x 200 the picture is made. Seen
// square on and at eye level: a box model is otherwise turned, and any other model seen from
// a little above, either of which shows the rod thicker.
TEST(InputFaults, ModelNoSplatFitsOnIsNamed)
{
    const fs::path dir = Scratch_Subdir("no-splat");
    std::ofstream(dir / "rod.obj")
        << "v -17.5 -0.5 -0.5\nv 17.5 -0.5 -0.5\nv 17.5 0.5 -0.5\nv -17.5 0.5 -0.5\n"
           "v -17.5 -0.5 0.5\nv 17.5 -0.5 0.5\nv 17.5 0.5 0.5\nv -17.5 0.5 0.5\n"
           "f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\nf 4 8 7\nf 4 7 3\n"
           "f 1 5 8\nf 1 8 4\nf 2 3 7\nf 2 7 6\n";
    const std::string command = "image " + Quoted(dir / "rod.obj") + " -o " +
                                Quoted(dir / "out.png") +
                                " --set AppParam.Square_Yaw=0 --set AppParam.Square_Pitch=0"
                                " --set AppParam.Eye_Pitch=0";
    const Zarvic_Result small = Run_Zarvic(command + " --size 160x120");
    EXPECT_EQ(small.status, 1);
    EXPECT_TRUE(Contains(small.err, "zarvic: image: no splat fits on the model (it is too small "
                                    "or too thin in this view): try a larger --size"))
        << small.err;
    EXPECT_FALSE(fs::exists(dir / "out.png"));
    const Zarvic_Result larger = Run_Zarvic(command + " --size 300x200");
    EXPECT_EQ(larger.status, 0) << larger.err;
}

TEST(InputFaults, StrayPointFarAwayChangesNoPixel)
{
    // A point no face uses, far from the bunny: neither the scale nor the framing may follow it.
    const fs::path dir = Scratch_Subdir("stray");
    std::ofstream(dir / "stray.obj") << Read_Whole_File(Model_Path("bunny.obj")) << "\nv 30 0 0\n";
    const std::string size = " --size 300x200";
    const Zarvic_Result a = Run_Zarvic("image " + Quoted(Model_Path("bunny.obj")) + " -o " +
                                       Quoted(dir / "a.png") + size);
    const Zarvic_Result b = Run_Zarvic("image " + Quoted(dir / "stray.obj") + " -o " +
                                       Quoted(dir / "b.png") + size);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(Read_Whole_File((dir / "a.png").string()), Read_Whole_File((dir / "b.png").string()));
}

TEST(InputFaults, ModelWithoutAreaAndDensityZeroAreNamed)
{
    const fs::path dir = Scratch_Subdir("no-area");
    const struct { const char* name; std::string text; const char* options; int status;
                   const char* line; } cases[] = {
        {"one place", "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n", "", 2, "has no area"},
        {"one line", "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3\nf 2 3 4\n", "", 2,
         "has no area"},
        {"density 0", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", " --set ZIParam.Density=0", 1,
         "a splat density of 0 leaves nothing to draw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "m.obj") << c.text;
        const Zarvic_Result r = Run_Zarvic("image " + Quoted(dir / "m.obj") + " -o " +
                                           Quoted(dir / "out.png") + " --size 300x200" + c.options);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Contains(r.err, c.line)) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.png"));
    }
}

TEST(InputFaults, OutputThatCannotBeWrittenFailsBeforeTheWork)
{
    // Found after the whole picture was made, with a line of the window's code before ours.
    const fs::path dir = Scratch_Subdir("unwritable-output");
    std::ofstream(dir / "file") << "x";
    fs::create_directory(dir / "folder.png");
    const struct { std::string out, mask, line; } cases[] = {
        {(dir / "missing" / "x.png").string(), "", "no such folder"},
        {(dir / "folder.png").string(), "", "folder.png' is a folder"},
        {(dir / "file" / "x.png").string(), "", "is not a folder"},
        {(dir / "x.png").string(), (dir / "missing" / "m.png").string(), "no such folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out + " " + c.mask);
        const Zarvic_Result r = Run_Zarvic(
            "image " + Quoted(Model_Path("bunny.obj")) + " -o " + Quoted(c.out) +
            (c.mask.empty() ? "" : " --mask " + Quoted(c.mask)) + " --size 300x200");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "zarvic: image: cannot write '")) << r.err;
        EXPECT_TRUE(Contains(r.err, c.line)) << r.err;
        EXPECT_FALSE(fs::exists(dir / "x.png"));
    }
}

TEST(InputFaults, FacesListedTwiceAreToldOnceWithTheirCount)
{
    // Every face of a tetrahedron twice: OpenMesh reports each face it has to add apart, which
    // for a mesh exported twice over was a line per face. The copies are dropped on reading
    // now, and nothing is said; kept, they are told once with their count.
    const fs::path dir = Scratch_Subdir("faces-twice");
    std::ofstream(dir / "tet.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                      "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n"
                                      "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";
    const std::string command = "image " + Quoted(dir / "tet.obj") + " -o " +
                                Quoted(dir / "out.png") + " --size 300x200";
    const Zarvic_Result dropped = Run_Zarvic(command);
    ASSERT_EQ(dropped.status, 0) << dropped.err;
    EXPECT_EQ(dropped.err, "");
    const Zarvic_Result kept = Run_Zarvic(command + " --set IOProp.Drop_Repeated_Faces=false");
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.err, "PolyMeshT::add_face: complex vertex (4 times)\n");
}

TEST(InputFaults, ModelOfSmallPartsFarApartStillMakesAPicture)
{
    // Two spheres 40 radii apart: framed together each is a few dozen pixels, and windows
    // sized by the pair's rectangle find no object to copy. The picture is made all the same.
    const fs::path dir = Scratch_Subdir("far-parts");
    {
        std::ofstream out(dir / "parts.obj");
        Write_Sphere_Lines(out, 1024, 40.0, 1.0, Write_Sphere_Lines(out, 1024));
    }
    // The default, and settings under which the splats sized by the pair's rectangle were too
    // few for a splat to land, or landed where no window of the lattice caught one, or where
    // the outline gaps hid every splat (hard, seed 2).
    for (const char* settings : {"", " --difficulty easy --seed 2", " --difficulty easy --seed 5",
                                 " --difficulty medium --seed 2", " --difficulty medium --seed 7",
                                 " --difficulty hard --seed 2"}) {
        SCOPED_TRACE(settings);
        fs::remove(dir / "out.png");
        const Zarvic_Result r = Run_Zarvic("image " + Quoted(dir / "parts.obj") + " -o " +
                                           Quoted(dir / "out.png") + " --size 300x200" + settings);
        ASSERT_EQ(r.status, 0) << r.err;
        // Window layers that found nothing are the stages' business when the picture is made.
        EXPECT_EQ(r.err, "");
        const cv::Mat image = cv::imread((dir / "out.png").string(), cv::IMREAD_GRAYSCALE);
        ASSERT_FALSE(image.empty());
        const int least = *settings ? 1 : static_cast<int>(image.total() / 20);
        EXPECT_GE(cv::countNonZero(image < 128), least);
    }
    // Where the spheres are too small for their few splats to leave ink to copy, the one
    // error line says what to change: an easier difficulty only from a harder one.
    for (const auto& [difficulty, advice] :
         {std::pair<const char*, const char*>{"hard", "try an easier --difficulty, another --seed"},
          {"easy", "try another --seed or a larger --size"}}) {
        const Zarvic_Result r = Run_Zarvic("image " + Quoted(dir / "parts.obj") + " -o " +
                                           Quoted(dir / "out.png") +
                                           " --size 200x150 --seed 2 --difficulty " + difficulty);
        EXPECT_EQ(r.status, 1) << difficulty;
        EXPECT_TRUE(Contains(r.err, "zarvic: image: the splats left no ink on the model for the "
                                    "background to copy"))
            << r.err;
        EXPECT_TRUE(Contains(r.err, advice)) << r.err;
    }
}
