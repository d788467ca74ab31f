// zarvic info against numbers computed here from the files' own text.
#include "mesh/QVCMesh.h"

#include "RunZarvic.h"

#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace {

// The numbers following "key": in a JSON text (a number or an array of numbers).
std::vector<double> Json_Numbers(const std::string& json, const std::string& key)
{
    // A missing key gives an empty vector, and so does a value without digits such as true. A test
    // that goes on with .at(0) then throws std::out_of_range, which gtest reports as a failure,
    // instead of reading past the end.
    std::vector<double> numbers;
    // Both quotes and the colon are part of the search, so "min" does not match inside "min_edge".
    // The first occurrence in the text wins.
    const std::string::size_type at = json.find("\"" + key + "\":");
    if (at == std::string::npos)
        return numbers;
    // The 3 covers the two quotes and the colon, so i lands just behind the colon.
    std::string::size_type i = at + key.size() + 3;
    // The first character after the blanks tells an array from a single number, and that decides
    // where the scan ends. In [0, 1, 2] the commas are passed over until the bracket closes; in a
    // plain 7 followed by a comma, the comma ends the value, so the next key's number is not
    // picked up.
    const bool array = json.find_first_not_of(" \n", i) != std::string::npos &&
                       json[json.find_first_not_of(" \n", i)] == '[';
    while (i < json.size()) {
        const char c = json[i];
        if (c == ']' || (!array && (c == ',' || c == '}')))
            break;
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t used = 0;
            // stod takes the exponent along, so 1e-05 is one value. Moving on by used keeps the
            // -05 from being read again as a second number.
            numbers.push_back(std::stod(json.substr(i), &used));
            i += used;
        } else {
            ++i;
        }
    }
    return numbers;
}

// Counts, edge lengths, box and centroid from the OBJ text alone.
struct Obj_Stats {
    size_t vertices = 0, faces = 0, edges = 0;
    // min_edge starts at the largest double so that the first edge measured replaces it.
    double min_edge = std::numeric_limits<double>::max(), max_edge = 0, avg_edge = 0;
    std::array<double, 3> lo{}, hi{}, centroid{};

    // Expects at least one vertex and one face, because points[0] is read and the edge sum is
    // divided by the edge count. Faces must be triangles written as three plain vertex numbers;
    // other statements are passed over.
    explicit Obj_Stats(const std::string& path)
    {
        std::vector<std::array<double, 3>> points;
        // A set, so an edge shared by two faces is held once. Faces 1 2 3 and 1 3 4 have six sides
        // but give five entries.
        std::set<std::pair<int, int>> edge_set;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string tag;
            words >> tag;
            if (tag == "v") {
                std::array<double, 3> p{};
                words >> p[0] >> p[1] >> p[2];
                points.push_back(p);
            } else if (tag == "f") {
                int index[3];
                for (int& k : index)
                    words >> k;
                ++faces;
                for (int k = 0; k < 3; ++k) {
                    // OBJ numbers vertices from 1, the points vector from 0. The % 3 closes the
                    // triangle: for k = 2 the side runs from the last corner back to the first.
                    // Storing the smaller index first makes 1-3 and 3-1 the same edge.
                    const int a = index[k] - 1, b = index[(k + 1) % 3] - 1;
                    edge_set.insert({std::min(a, b), std::max(a, b)});
                }
            }
        }
        vertices = points.size();
        edges = edge_set.size();
        double sum = 0;
        for (const auto& e : edge_set) {
            double d2 = 0;
            for (int k = 0; k < 3; ++k)
                d2 += (points[e.first][k] - points[e.second][k]) *
                      (points[e.first][k] - points[e.second][k]);
            const double d = std::sqrt(d2);
            min_edge = std::min(min_edge, d);
            max_edge = std::max(max_edge, d);
            sum += d;
        }
        // The mean is taken over distinct edges, so a shared edge does not weigh twice.
        avg_edge = sum / edges;
        // Starting from a real point matters: the zeros that lo and hi are created with would stay
        // in the box of a model lying wholly on one side of the origin.
        lo = hi = points[0];
        for (const auto& p : points)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
                // This is the plain mean of the vertices, not weighted by face area, and a vertex
                // that no face uses counts as well.
                centroid[k] += p[k] / points.size();
            }
    }
};

// Counts newline characters, so text after the last newline would not add a line.
size_t Line_Count(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

struct Listed_Model {
    const char* file;
    size_t vertices;
    size_t faces;
};

// gtest finds this overload through the namespace of Listed_Model, so the two must stay in the
// same one. Without it, a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Listed_Model& model, std::ostream* out) { *out << model.file; }

class InfoOnModel : public testing::TestWithParam<Listed_Model> {};

TEST_P(InfoOnModel, CountsAndStatisticsMatchTheFile)
{
    const Listed_Model& listed = GetParam();
    const std::string path = Model_Path(listed.file);
    const Obj_Stats text(path);
    ASSERT_EQ(text.vertices, listed.vertices); // the models' README agrees with the files
    ASSERT_EQ(text.faces, listed.faces);

    const Zarvic_Result r = Run_Zarvic("info '" + path + "' --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Comparing whole vectors checks the amount of numbers too: a missing key gives an empty
    // vector and fails here without an exception. Counts of this size are exact in a double, so no
    // tolerance is needed.
    EXPECT_EQ(Json_Numbers(r.out, "vertices"), std::vector<double>{double(listed.vertices)});
    EXPECT_EQ(Json_Numbers(r.out, "faces"), std::vector<double>{double(listed.faces)});
    EXPECT_EQ(Json_Numbers(r.out, "edges"), std::vector<double>{double(text.edges)});
    // The mesh reader keeps single precision; the text here is parsed in double.
    const double tolerance = 1e-6 * text.max_edge;
    // The tolerance grows with the longest edge, so it means the same relative error for a model
    // of any size.
    EXPECT_NEAR(Json_Numbers(r.out, "min_edge").at(0), text.min_edge, tolerance);
    EXPECT_NEAR(Json_Numbers(r.out, "avg_edge").at(0), text.avg_edge, tolerance);
    EXPECT_NEAR(Json_Numbers(r.out, "max_edge").at(0), text.max_edge, tolerance);
    const std::vector<double> box = Json_Numbers(r.out, "min");
    const std::vector<double> box_max = Json_Numbers(r.out, "max");
    const std::vector<double> centroid = Json_Numbers(r.out, "centroid");
    ASSERT_EQ(box.size(), 3u);
    ASSERT_EQ(box_max.size(), 3u);
    ASSERT_EQ(centroid.size(), 3u);
    // The x extent sets the tolerance for all three axes. The added 1 keeps it from shrinking to
    // nothing on a flat or tiny model; an extent of 9 gives 1e-5.
    const double scale = 1e-6 * (1 + std::abs(text.hi[0] - text.lo[0]));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(box[k], text.lo[k], scale);
        EXPECT_NEAR(box_max[k], text.hi[k], scale);
        EXPECT_NEAR(centroid[k], text.centroid[k], scale);
    }
    // Looked up as text because Json_Numbers finds no digits in a boolean.
    EXPECT_NE(r.out.find("\"normals\": false"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Models, InfoOnModel,
                         testing::Values(Listed_Model{"bunny.obj", 1839, 3674},
                                         Listed_Model{"elephant.obj", 2775, 5558},
                                         Listed_Model{"cow.obj", 2904, 5804},
                                         Listed_Model{"homer.obj", 4930, 9856},
                                         Listed_Model{"ChineseDragon-10kv.obj", 10000, 19994},
                                         Listed_Model{"man.obj", 17495, 34986}),
    [](const testing::TestParamInfo<Listed_Model>& info) {
        // gtest allows only letters, digits and underscores in these names, so
        // ChineseDragon-10kv.obj becomes ChineseDragon_10kv_obj. Two files that differ only in
        // punctuation would get the same name, which gtest refuses.
        std::string name = info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(Info, TextOutput)
{
    const Zarvic_Result r = Run_Zarvic("info '" + Model_Path("cow.obj") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The newline at the end of each text keeps "faces: 5804" from matching a longer number. The
    // 8706 edges are 3 * 5804 / 2, the count when each edge belongs to two faces.
    for (const char* line : {"vertices: 2904\n", "faces: 5804\n", "edges: 8706\n",
                             "normals: computed (none in the file)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    EXPECT_NE(r.out.find("edge length: min "), std::string::npos);
    EXPECT_NE(r.out.find("bbox: min "), std::string::npos);
    EXPECT_NE(r.out.find("centroid: "), std::string::npos);
}

TEST(Info, EveryFormatTheMeshCoreReads)
{
    // The same triangle: edges 1, 1 and sqrt(2), centroid (1/3, 1/3, 0).
    QVMesh::QVCMesh triangle;
    QVMesh::QVCIOOption option(0, 0.0f);
    ASSERT_TRUE(triangle.Read_Mesh(Write_Scratch("t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), option));
    // The empty scratch file only provides a path; Save_Mesh then fills it from the triangle read
    // above, so the read has to come first.
    const std::string om = Write_Scratch("t.om", "");
    ASSERT_TRUE(triangle.Save_Mesh(om, option));
    // OFF and PLY count vertices from 0, hence 0 1 2 where the OBJ has 1 2 3; the leading 3 is the
    // number of corners. The COFF lines carry four colour values behind each position, which must
    // not end up as coordinates.
    const std::string files[] = {
        Write_Scratch("t.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"),
        Write_Scratch("t_colour.off", "COFF\n3 1 0\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n"
                                "0 1 0 0 0 255 255\n3 0 1 2\n"),
        Write_Scratch("t.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                         "property float y\nproperty float z\nelement face 1\n"
                         "property list uchar int vertex_indices\nend_header\n"
                         "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"),
        Write_Scratch("t.stl", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                         "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n"),
        om,
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Zarvic_Result r = Run_Zarvic("info '" + file + "' --json");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Json_Numbers(r.out, "vertices"), std::vector<double>{3});
        EXPECT_EQ(Json_Numbers(r.out, "faces"), std::vector<double>{1});
        EXPECT_EQ(Json_Numbers(r.out, "edges"), std::vector<double>{3});
        // Exact equality holds because coordinates of 0 and 1 lose nothing in single precision and
        // the squared length is exactly 2. It also requires the JSON to carry enough digits to
        // give back the same double.
        EXPECT_EQ(Json_Numbers(r.out, "max_edge").at(0), std::sqrt(2.0));
        // One third has no exact binary form, so the last bits may differ. The limit is still far
        // below single precision error, which is near 1e-8 here.
        EXPECT_NEAR(Json_Numbers(r.out, "centroid").at(0), 1.0 / 3.0, 1e-15);
    }
}

TEST(Info, ReportsWhetherTheFileCarriedNormals)
{
    // In 1//1 the first number is the vertex and the last the normal; the empty middle is the
    // texture slot.
    const std::string path = Write_Scratch("normals.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                                    "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\n"
                                                    "f 1//1 2//2 3//3\n");
    const Zarvic_Result json = Run_Zarvic("info --json '" + path + "'");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"normals\": true"), std::string::npos) << json.out;
    const Zarvic_Result text = Run_Zarvic("info '" + path + "'");
    EXPECT_NE(text.out.find("normals: from the file\n"), std::string::npos) << text.out;
}

// Info reports the file as it is, and says what reading it for a picture would repair.
TEST(Info, SaysWhatAPicturesReadingRepairs)
{
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    // In "loose" points 4 and 5 repeat points 1 and 3, so two are joined. In the last case 1 2 3
    // and 1 4 3 both run along their shared side from 3 to 1, where matching neighbours run
    // opposite ways, so one is turned; the third face repeats the first and is dropped.
    const struct {
        const char* name;
        std::string text;
        const char* line;
        std::vector<double> counts; // joined, dropped, turned
    } cases[] = {
        {"sound", square + "f 1 2 3\nf 1 3 4\n",
         "repairs when drawn: 0 points joined, 0 repeated faces dropped, 0 faces turned\n",
         {0, 0, 0}},
        {"loose", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 4 5 6\n",
         "repairs when drawn: 2 points joined, 0 repeated faces dropped, 0 faces turned\n",
         {2, 0, 0}},
        {"doubled and turned", square + "f 1 2 3\nf 1 4 3\nf 1 2 3\n",
         "repairs when drawn: 0 points joined, 1 repeated faces dropped, 1 faces turned\n",
         {0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write_Scratch("repairs.obj", c.text);
        const Zarvic_Result text = Run_Zarvic("info '" + path + "'");
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(c.line), std::string::npos) << text.out;
        const Zarvic_Result json = Run_Zarvic("info --json '" + path + "'");
        ASSERT_EQ(json.status, 0) << json.err;
        EXPECT_EQ((std::vector<double>{Json_Numbers(json.out, "points_joined").at(0),
                                       Json_Numbers(json.out, "faces_dropped").at(0),
                                       Json_Numbers(json.out, "faces_turned").at(0)}),
                  c.counts);
    }
}

struct Bad_Case {
    const char* what;
    std::string args;
    std::string reason; // the end of the single error line
};

TEST(Info, BadInputExitsTwoWithOneLine)
{
    // Writing a throwaway file is how the test learns the scratch folder, which serves below as
    // the parent of a file that is not there and as a folder given in place of a model.
    const std::string dir = std::filesystem::path(Write_Scratch("probe", "")).parent_path().string();
    const Bad_Case cases[] = {
        {"missing file", "info '" + dir + "/nothing.obj'", "': no such file"},
        {"empty file", "info '" + Write_Scratch("empty.obj", "") + "'", "': the file is empty"},
        {"garbage text", "info '" + Write_Scratch("garbage.obj", "hello\nworld\n") + "'",
         "garbage.obj:1: unknown statement 'hello'"},
        {"garbage off", "info '" + Write_Scratch("garbage.off", "not an off file\n") + "'",
         "garbage.off:1: not an OFF file: the header is 'not'"},
        {"unknown extension", "info '" + Write_Scratch("mesh.xyz", "1 2 3\n") + "'",
         "': Unsupported or Unknown file"},
        {"a face naming a missing vertex",
         "info '" + Write_Scratch("bad_faces.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n") + "'",
         "bad_faces.obj:3: face corner '3' names vertex 3 but 2 vertices are defined before it"},
        {"one good face and one naming a missing vertex",
         "info '" + Write_Scratch("skip_face.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 2 3 9\n") + "'",
         "skip_face.obj:5: face corner '9' names vertex 9 but 3 vertices are defined before it"},
        {"NaN coordinate",
         "info '" + Write_Scratch("nan.obj", "v 0 0 0\nv nan 1 0\nv 0 1 0\nf 1 2 3\n") + "'",
         "nan.obj:2: vertex value 'nan' is not a finite number"},
        {"no face", "info '" + Write_Scratch("points.ply", "ply\nformat ascii 1.0\nelement vertex 1\n"
                    "property float x\nproperty float y\nproperty float z\nend_header\n0 0 0\n") + "'",
         "points.ply: no face in the file"},
        {"a folder", "info '" + dir + "'", "': is a directory"},
        {"no model", "info", "info: missing MODEL (usage: zarvic info MODEL [--json])"},
        {"two models", "info a.obj b.obj", "info: one MODEL only, got 'a.obj' and 'b.obj'"},
        {"unknown option", "info --fast a.obj", "info: unknown option '--fast'"},
    };
    for (const Bad_Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Zarvic_Result r = Run_Zarvic(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_EQ(Line_Count(r.err), 1u) << r.err;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(r.err.rfind("zarvic: ", 0), 0u) << r.err;
        // Drops the closing newline. The assertion on the line count has already shown that the
        // text is not empty, so the subtraction cannot wrap.
        const std::string line = r.err.substr(0, r.err.size() - 1);
        // Without this check a line shorter than the reason would make the subtraction below wrap
        // and substr throw.
        ASSERT_GE(line.size(), c.reason.size()) << line;
        EXPECT_EQ(line.substr(line.size() - c.reason.size()), c.reason) << line;
    }
}

TEST(Info, OddMeshesHaveDefinedCounts)
{
    // The face 2 4 4 is left out, so two of three remain while all four vertices stay. An isolated
    // vertex is counted. In the last mesh three faces share the side 1-2, and the expected 8
    // vertices are the 5 written plus 3 more.
    struct Case {
        const char* name;
        const char* content;
        double vertices, faces;
        const char* warning; // empty: none expected
    } cases[] = {
        {"equal_vertices.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 4\nf 2 4 3\n", 4, 2,
         "ImporterT: Face has equal vertices"},
        {"isolated.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\nf 1 2 3\n", 4, 1, ""},
        {"non_manifold.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nf 1 2 3\nf 2 1 4\nf 1 2 5\n", 8, 3,
         "complex edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Zarvic_Result r = Run_Zarvic("info --json '" + Write_Scratch(c.name, c.content) + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Json_Numbers(r.out, "vertices"), std::vector<double>{c.vertices});
        EXPECT_EQ(Json_Numbers(r.out, "faces"), std::vector<double>{c.faces});
        // An empty text starts with its terminating zero, which is false, so such a case requires
        // an error stream with nothing in it. A warning never changes the exit status, checked
        // above.
        if (*c.warning)
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");
    }
}
