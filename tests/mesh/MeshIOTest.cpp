/*
 * Checks reading and saving of meshes from the caller's side: a file goes through Read_Mesh or
 * Save_Mesh with a QVCIOOption, and the counts, positions, normals, box, flags or error text that
 * come back are compared with known values. Small inputs are written as text into a scratch
 * directory, while real models come from the model directory with their counts listed in a table.
 * The option travels both ways, carrying the request in and what the reader found out, so each
 * read gets its own. The I/O manager and OpenMesh's error stream are shared by the tests, so a
 * test that changes their settings has to put them back.
 */
#include "mesh/QVCIOManager.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCMeshReader.h"

#include <OpenMesh/Core/System/omstream.hh>

#include <OpenMesh/Core/IO/MeshIO.hh>
#include "utils/QVCSingleton.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>

#include <cmath>
#include <sstream>
#include <vector>

using namespace QVMesh;

namespace {

const char* kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// Flags 0 and scale 0 ask for no box, no centring and no scaling, so the mesh keeps the file's
// coordinates. It returns a new object because a read adds flags such as VertexNormal to the
// option it is given.
QVCIOOption As_Read() { return QVCIOOption(0, 0.0f); }

// The first three numbers after "v " on every vertex line, as the file has them.
std::vector<OpenMesh::Vec3d> Obj_Vertices(const std::string& path)
{
    std::istringstream in(Read_Whole_File(path));
    std::vector<OpenMesh::Vec3d> points;
    std::string line;
    while (std::getline(in, line)) {
        // The search may match only at position 0 and the blank is part of the pattern, so "vn 0 0
        // 1" and a "v " later in a line are both skipped.
        if (line.rfind("v ", 0) != 0)
            continue;
        std::istringstream words(line.substr(2));
        double x, y, z;
        words >> x >> y >> z;
        points.emplace_back(x, y, z);
    }
    return points;
}

} // namespace

// The file name serves three ends: Model_Path turns it into a path, PrintTo shows it, and the
// suite makes the test's name from it.
struct ModelCount {
    const char* file;
    size_t vertices;
    size_t faces;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModelCount. Without it a failing test would show the struct's raw bytes.
void PrintTo(const ModelCount& model, std::ostream* out) { *out << model.file; }

class RealModel : public testing::TestWithParam<ModelCount> {};

TEST_P(RealModel, LoadsWithTheListedCountsAndUnitNormals)
{
    const ModelCount& model = GetParam();
    QVCMesh mesh;
    QVCIOOption option = As_Read();
    ASSERT_TRUE(mesh.Read_Mesh(Model_Path(model.file), option));
    EXPECT_EQ(mesh.n_vertices(), model.vertices);
    EXPECT_EQ(mesh.n_faces(), model.faces);
    EXPECT_TRUE(mesh.is_Valid());
    EXPECT_FALSE(option.has_Flag(OpenMesh::IO::Options::VertexNormal)); // only v and f lines
    // The file has no normals, so every vertex got a face-averaged unit normal.
    for (QVCMesh::VertexHandle v : mesh.vertices()) {
        const double length = mesh.normal(v).norm();
        // Zero is let through because a vertex has no direction to average when no face uses it or
        // when its face normals cancel out.
        ASSERT_TRUE(std::abs(length - 1.0) < 1e-9 || length == 0.0) << "vertex " << v.idx();
    }
}

INSTANTIATE_TEST_SUITE_P(Models, RealModel,
                         testing::Values(ModelCount{"bunny.obj", 1839, 3674},
                                         ModelCount{"elephant.obj", 2775, 5558},
                                         ModelCount{"cow.obj", 2904, 5804},
                                         ModelCount{"homer.obj", 4930, 9856},
                                         ModelCount{"ChineseDragon-10kv.obj", 10000, 19994},
                                         ModelCount{"man.obj", 17495, 34986}),
    [](const testing::TestParamInfo<ModelCount>& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so
        // "ChineseDragon-10kv.obj" becomes "ChineseDragon_10kv_obj". Two files whose names differ
        // only in punctuation would collide.
        std::string name = info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(MeshRead, WithoutOptionsKeepsFileCoordinatesAndBoxIsOnePercentLarger)
{
    const std::string path = Model_Path("bunny.obj");
    // The positions are parsed a second time here, apart from the mesh reader, so that the
    // comparison below does not test the reader against itself.
    const std::vector<OpenMesh::Vec3d> text_points = Obj_Vertices(path);

    QVCMesh mesh;
    QVCIOOption option(QVCIOOption::IO_AABB, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(path, option));
    // The loop indexes the mesh with positions in the text list, so differing counts must end the
    // test here.
    ASSERT_EQ(text_points.size(), mesh.n_vertices());
    // The file's numbers, in double precision, exactly.
    OpenMesh::Vec3d lo = text_points[0], hi = lo;
    for (size_t i = 0; i < text_points.size(); ++i) {
        const OpenMesh::Vec3d& p = text_points[i];
        // This also fixes the order: vertex i of the mesh is the i-th "v" line of the file.
        ASSERT_EQ(mesh.point(mesh.vertex_handle(i)), p) << "vertex " << i;
        lo.minimize(p);
        hi.maximize(p);
    }
    ASSERT_NE(mesh.get_AABBPtr(), nullptr);
    // The margin is one percent of each axis's own extent and is added at both ends. An axis
    // running from 0 to 2 gets 0.02 on each side and ends up as -0.02 to 2.02.
    const OpenMesh::Vec3d margin = (hi - lo) * 0.01;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(mesh.get_AABB().MinPoint()[k], lo[k] - margin[k], 1e-12);
        EXPECT_NEAR(mesh.get_AABB().MaxPoint()[k], hi[k] + margin[k], 1e-12);
    }
}

// The same file is read once untouched as the yardstick, then once per combination of flag and
// scale, and the centroid and longest side are compared with it.
TEST(MeshRead, NormalizeAndCenterizeOptions)
{
    const std::string path = Model_Path("elephant.obj");
    QVCMesh raw;
    QVCIOOption raw_option = As_Read();
    ASSERT_TRUE(raw.Read_Mesh(path, raw_option));
    // With false the box has to fit the points without the one percent margin: the checks below
    // want a longest side of 1 to within 1e-12.
    raw.Request_AABB(false);
    const OpenMesh::Vec3d raw_centroid = raw.Centroid();
    const OpenMesh::Vec3d raw_extent = raw.get_AABB().Diagonal();

    // A scale of 0 leaves the size alone, and a scale of 1 brings the longest side to 1. The first
    // row scales without centring and still expects the raw centroid, so scaling must take place
    // about the centroid and not about the origin.
    struct Case {
        int flags;
        float scale;
        bool centred;
        bool unit;
    } cases[] = {
        {0, 1.0f, false, true},
        {QVCIOOption::IO_Centerize, 1.0f, true, true},
        {QVCIOOption::IO_Centerize, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " scale " << c.scale);
        QVCMesh mesh;
        QVCIOOption option(c.flags, c.scale);
        ASSERT_TRUE(mesh.Read_Mesh(path, option));
        EXPECT_EQ(mesh.get_AABBPtr(), nullptr); // normalising drops the box
        mesh.Request_AABB(false);
        const OpenMesh::Vec3d extent = mesh.get_AABB().Diagonal();
        // Only the longest side becomes 1. The other two shrink or grow by the same factor, so the
        // proportions stay.
        const double largest = std::max({extent[0], extent[1], extent[2]});
        const double raw_largest = std::max({raw_extent[0], raw_extent[1], raw_extent[2]});
        EXPECT_NEAR(largest, c.unit ? 1.0 : raw_largest, 1e-12);
        const OpenMesh::Vec3d expected_centroid = c.centred ? OpenMesh::Vec3d(0, 0, 0) : raw_centroid;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(mesh.Centroid()[k], expected_centroid[k], 1e-12);
    }
}

TEST(MeshRead, FileNormalsAreKeptOtherwiseUnweightedFaceAverage)
{
    // The file's normals differ from the geometric ones, so keeping them is visible.
    const std::string with = Write_Scratch(
        "with_normals.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 1 0 0\nvn 1 0 0\nvn 1 0 0\n"
                            "f 1//1 2//2 3//3\n");
    QVCMesh mesh;
    QVCIOOption option = As_Read();
    ASSERT_TRUE(mesh.Read_Mesh(with, option));
    EXPECT_TRUE(option.has_Flag(OpenMesh::IO::Options::VertexNormal));
    EXPECT_EQ(mesh.normal(mesh.vertex_handle(0)), OpenMesh::Vec3d(1, 0, 0));
    // The face normal still comes from the corners: (1,0,0) x (0,1,0) is (0,0,1), whatever the
    // file's vertex normals say.
    EXPECT_EQ(mesh.normal(mesh.face_handle(0)), OpenMesh::Vec3d(0, 0, 1));

    // Vertex 0 joins a large face in the xy plane and a tiny one in the xz plane: each counts
    // once, whatever its area.
    const std::string without = Write_Scratch(
        "without_normals.obj",
        "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 0.1 0 0\nv 0 0 0.1\nf 1 2 3\nf 1 5 4\n");
    QVCMesh plain;
    QVCIOOption plain_option = As_Read();
    ASSERT_TRUE(plain.Read_Mesh(without, plain_option));
    EXPECT_FALSE(plain_option.has_Flag(OpenMesh::IO::Options::VertexNormal));
    const OpenMesh::Vec3d n = plain.normal(plain.vertex_handle(0));
    // The two face normals are (0,0,1) and (0,1,0). Their plain sum (0,1,1) has length sqrt(2),
    // which gives (0, 0.7071, 0.7071). Weighted by the areas 50 and 0.005 the result would lie
    // almost on the z axis, with y near 0.0001.
    const double r = std::sqrt(0.5);
    EXPECT_NEAR(n[0], 0.0, 1e-12);
    EXPECT_NEAR(n[1], r, 1e-12);
    EXPECT_NEAR(n[2], r, 1e-12);
}

// The name picks the reader by its extension, and the message is a part of the expected error
// text, not the whole of it.
struct Bad_Input {
    const char* name;
    const char* content; // null: no file at all
    const char* message;
};

void PrintTo(const Bad_Input& input, std::ostream* out) { *out << input.name; }

class BadInput : public testing::TestWithParam<Bad_Input> {};

TEST_P(BadInput, IsRefusedWithOneLineAndLeavesTheMeshCleared)
{
    const Bad_Input& input = GetParam();
    // For a row without content only the path is built and nothing is written, so no other test
    // may leave a file of that name in the scratch directory.
    const std::string path = input.content ? Write_Scratch(input.name, input.content)
                                           : (Scratch_Dir() / input.name).string();
    QVCMesh mesh;
    QVCIOOption first = As_Read();
    // A good mesh is loaded first, so the zero counts at the end show that the failed read cleared
    // it and not merely that nothing was ever filled in.
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("good.obj", kTriangleObj), first));
    QVCIOOption option(QVCIOOption::IO_AABB | QVCIOOption::IO_VBO, 1.0f);
    // Capturing starts after the good read, so only what the refused read prints is counted.
    testing::internal::CaptureStderr();
    const bool read = mesh.Read_Mesh(path, option);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(read);
    EXPECT_TRUE(Contains(err, "QVCIOManager::Read_Mesh : "));
    EXPECT_TRUE(Contains(err, input.message));
    // One newline means one complete line: neither a second report from a deeper layer nor a
    // message left without its line end.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(mesh.n_vertices(), 0u);
    EXPECT_EQ(mesh.n_faces(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    testing::Values(
        Bad_Input{"missing.obj", nullptr, "missing.obj: no such file"},
        Bad_Input{"unknown.xyz", "1 2 3\n", "Unsupported or Unknown file"},
        Bad_Input{"garbage.off", "this is not a mesh\n", "garbage.off:1: not an OFF file"},
        Bad_Input{"garbage.ply", "this is not a mesh\n", "garbage.ply: not a PLY file"},
        Bad_Input{"empty.obj", "", "empty.obj: the file is empty"},
        Bad_Input{"empty.stl", "", "empty.stl: the file is empty"},
        Bad_Input{"garbage.obj", "hello world\nthis is not a mesh\n",
                  "garbage.obj:1: unknown statement 'hello'"},
        Bad_Input{"no_face.obj", "v 0 0 0\nv 1 0 0\n", "no_face.obj: no face in the file"},
        Bad_Input{"only_bad_faces.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n",
                  "only_bad_faces.obj:4: face corner '7' names vertex 7"},
        // A face naming a vertex the file does not have is not silently dropped.
        Bad_Input{"bad_index.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 9\n",
                  "bad_index.obj:6: face corner '9' names vertex 9"},
        Bad_Input{"huge_index.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999999999\n",
                  "huge_index.obj:4: face corner '99999999999999999999' names vertex "
                  "99999999999999999999 but 3 vertices are defined before it"},
        Bad_Input{"nan.obj", "v 0 0 0\nv nan 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 1 3 4\n",
                  "nan.obj:2: vertex value 'nan' is not a finite number"},
        Bad_Input{"inf.obj", "v 0 0 0\nv 1e400 0 0\nv 0 1 0\nf 1 2 3\n",
                  "inf.obj:2: vertex value '1e400' is out of range"},
        Bad_Input{"short_vertex.obj", "v 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 2 3 4\n",
                  "short_vertex.obj:1: a vertex has x y z"},
        Bad_Input{"nan.off", "OFF\n3 1 0\n0 0 0\nnan 0 0\n0 1 0\n3 0 1 2\n",
                  "nan.off:4: vertex value 'nan' is not a finite number"}),
    [](const testing::TestParamInfo<Bad_Input>& info) {
        // The extension stays in the name, which keeps nan.obj and nan.off apart as nan_obj and
        // nan_off.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(MeshRead, OddButReadableInputHasADefinedResult)
{
    // The counts are those of the mesh after reading. For non_manifold.obj that is 5 vertices from
    // the file plus 3 copies for the corners of the third face, so 8, with all 3 faces kept.
    struct Case {
        const char* name;
        const char* content;
        size_t vertices;
        size_t faces;
    } cases[] = {
        // An isolated vertex is kept.
        {"isolated.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\nf 1 2 3\n", 4, 1},
        // A third face on edge 1-2 cannot join the others: it gets copies of its vertices.
        {"non_manifold.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nf 1 2 3\nf 2 1 4\nf 1 2 5\n", 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVCMesh mesh;
        QVCIOOption option(QVCIOOption::IO_AABB, 0.0f);
        testing::internal::CaptureStderr();
        const bool read = mesh.Read_Mesh(Write_Scratch(c.name, c.content), option);
        // The capture is closed before the assertion, because a failed ASSERT leaves the function
        // at once and GoogleTest allows only one stderr capture at a time. The text is dropped,
        // since this test is about the mesh.
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(read);
        EXPECT_EQ(mesh.n_vertices(), c.vertices);
        EXPECT_EQ(mesh.n_faces(), c.faces);
        EXPECT_FALSE(mesh.get_AABB().is_Null());
    }
    // The isolated vertex has no face to take a normal from.
    QVCMesh mesh;
    QVCIOOption option = As_Read();
    // This reads the file the loop above wrote for its first row, so it has to come after the
    // loop. Handle 3 is the fourth vertex, at 5 5 5.
    ASSERT_TRUE(mesh.Read_Mesh(Scratch_Dir() / "isolated.obj", option));
    EXPECT_EQ(mesh.normal(mesh.vertex_handle(3)), OpenMesh::Vec3d(0, 0, 0));
}

TEST(MeshRead, EveryFormatOfTheReaders)
{
    struct Case {
        const char* name;
        const char* content;
    } cases[] = {
        {"t.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"t_colour.off", "COFF\n3 1 0\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n"
                         "0 1 0 0 0 255 255\n3 0 1 2\n"},
        {"t.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                  "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                  "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"t.stl", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                  "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n"},
    };
    // Each row describes the same single triangle, so one set of expectations serves them all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVCMesh mesh;
        QVCIOOption option = As_Read();
        ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch(c.name, c.content), option));
        EXPECT_EQ(mesh.n_vertices(), 3u);
        EXPECT_EQ(mesh.n_faces(), 1u);
        // Checking the second vertex shows that the order of the file is kept, also for STL, which
        // has no vertex indices and repeats positions facet by facet.
        EXPECT_EQ(mesh.point(mesh.vertex_handle(1)), OpenMesh::Vec3d(1, 0, 0));
    }

    // OpenMesh's binary format, written by the mesh itself.
    QVCMesh source;
    QVCIOOption option = As_Read();
    ASSERT_TRUE(source.Read_Mesh(Model_Path("bunny.obj"), option));
    const std::string om = (Scratch_Dir() / "bunny.om").string();
    ASSERT_TRUE(source.Save_Mesh(om, option));
    QVCMesh copy;
    QVCIOOption copy_option = As_Read();
    ASSERT_TRUE(copy.Read_Mesh(om, copy_option));
    EXPECT_EQ(copy.n_vertices(), source.n_vertices());
    EXPECT_EQ(copy.n_faces(), source.n_faces());
    // The comparison is exact: the coordinates must come back from the binary file without
    // rounding and at the same vertex index.
    EXPECT_EQ(copy.point(copy.vertex_handle(100)), source.point(source.vertex_handle(100)));
}

TEST(MeshRead, OwnOptionBitsDoNotReachTheReader)
{
    // OpenMesh reads the bits of IO_AABB, IO_Centerize and IO_VBO as float colours, custom
    // and status properties. Colours must still come out as the file's bytes.
    const std::string path = Write_Scratch(
        "colour.off", "COFF\n3 1 0\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n0 1 0 0 0 200 255\n"
                      "3 0 1 2\n");
    QVCMesh mesh;
    // OpenMesh stores vertex colours only in a mesh that has the property, so it must be requested
    // before the read.
    mesh.request_vertex_colors();
    QVCIOOption option(QVCIOOption::IO_AABB | QVCIOOption::IO_Centerize, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(path, option));
    // The option has to come back with both sets of bits: what the reader found in the file and
    // what the caller had asked for.
    EXPECT_TRUE(option.has_Flag(OpenMesh::IO::Options::VertexColor));
    EXPECT_TRUE(option.has_Flag(QVCIOOption::IO_AABB));
    EXPECT_TRUE(option.has_Flag(QVCIOOption::IO_Centerize));
    EXPECT_EQ(mesh.color(mesh.vertex_handle(0)), OpenMesh::Vec3uc(255, 0, 0));
    EXPECT_EQ(mesh.color(mesh.vertex_handle(2)), OpenMesh::Vec3uc(0, 0, 200));
    EXPECT_EQ(mesh.get_VColor_Prop(), mesh.vertex_colors_pph());
}

TEST(MeshSave, PositionsInAnotherPropertyGoThroughTheObjWriter)
{
    QVCMesh mesh;
    QVCIOOption option = As_Read();
    ASSERT_TRUE(mesh.Read_Mesh(
        Write_Scratch("quad.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n"),
        option));
    OpenMesh::VPropHandleT<OpenMesh::Vec3d> rest;
    mesh.add_property(rest, "v:rest");
    // The second set of positions differs from the standard one at every vertex, so the saved text
    // shows which was written. Vertex 2 at (1,1,0), for example, becomes (2,2,0.5).
    for (QVCMesh::VertexHandle v : mesh.vertices())
        mesh.property(rest, v) = mesh.point(v) * 2.0 + OpenMesh::Vec3d(0, 0, 0.5);
    mesh.set_VPoint_Name("v:rest");
    // In OpenMesh delete_face only marks a face, and it needs the status property for that. No
    // garbage collection follows, so the face is still stored when the writer runs; false keeps
    // vertices that lose their last face.
    mesh.request_face_status();
    mesh.delete_face(mesh.face_handle(0), false);

    const std::string path = (Scratch_Dir() / "rest.obj").string();
    ASSERT_TRUE(mesh.Save_Mesh(path, option));
    // The deleted face is left out, but all four vertices are written, even the second one, which
    // no face uses any more. The remaining face can therefore keep its indices 1 3 4.
    EXPECT_EQ(Read_Whole_File(path), "v 0 0 0.5\nv 2 0 0.5\nv 2 2 0.5\nv 0 2 0.5\nf 1 3 4\n");

    // The extension test is case-sensitive: upper case does not reach the OBJ writer.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mesh.Save_Mesh((Scratch_Dir() / "rest.OBJ").string(), option));
    EXPECT_TRUE(Contains(testing::internal::GetCapturedStderr(), "QVCIOManager::Save_Mesh : Unsupported or Unknown file"));
}

TEST(MeshSave, StandardPositionsRoundTripThroughObj)
{
    QVCMesh mesh;
    QVCIOOption option = As_Read();
    ASSERT_TRUE(mesh.Read_Mesh(Model_Path("cow.obj"), option));
    const std::string path = (Scratch_Dir() / "cow_copy.obj").string();
    ASSERT_TRUE(mesh.Save_Mesh(path, option));
    QVCMesh copy;
    QVCIOOption copy_option = As_Read();
    ASSERT_TRUE(copy.Read_Mesh(path, copy_option));
    EXPECT_EQ(copy.n_vertices(), mesh.n_vertices());
    EXPECT_EQ(copy.n_faces(), mesh.n_faces());

    // An extension no writer knows must be refused even though the mesh itself has just been saved
    // without trouble.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mesh.Save_Mesh((Scratch_Dir() / "cow.unknown").string(), option));
    EXPECT_TRUE(Contains(testing::internal::GetCapturedStderr(), "QVCIOManager::Save_Mesh : Unsupported or Unknown file"));
}

TEST(MeshSave, ObjWriterNeedsAValidMeshAndPositions)
{
    QVCIOManager* manager = QVUtils::QVCSingleton<QVCIOManager>::InstancePtr();
    QVCIOOption option = As_Read();
    QVCMesh empty;
    // The OBJ writer is called directly, so its own checks are tested and not those Save_Mesh may
    // make first.
    EXPECT_FALSE(manager->Save_Obj_Mesh(empty, (Scratch_Dir() / "x.obj").string(), option));

    QVCMesh unbound; // filled by hand, handles never bound
    unbound.add_face(unbound.add_vertex({0, 0, 0}), unbound.add_vertex({1, 0, 0}),
                     unbound.add_vertex({0, 1, 0}));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager->Save_Obj_Mesh(unbound, (Scratch_Dir() / "y.obj").string(), option));
    EXPECT_TRUE(Contains(testing::internal::GetCapturedStderr(), "QVCIOManager::Save_Obj_Mesh : Invalid vertex property handle"));
    // The refusal must come before the output file is opened, or an empty file would be left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(Scratch_Dir() / "y.obj"));
}

TEST(MeshIO, FileExtension)
{
    QVCIOManager* manager = QVUtils::QVCSingleton<QVCIOManager>::InstancePtr();
    // Dots in directory names do not count, and the case is kept as written; that is why rest.OBJ
    // above is not taken for an OBJ file.
    EXPECT_EQ(manager->get_File_Ext("a/b.c/model.OBJ"), "OBJ");
    EXPECT_EQ(manager->get_File_Ext("model.tar.gz"), "gz");
    // A name without a dot comes back whole, while a name ending in a dot gives an empty
    // extension.
    EXPECT_EQ(manager->get_File_Ext("README"), "README");
    EXPECT_EQ(manager->get_File_Ext("trailing."), "");
}

TEST(MeshIO, WithoutManagerNothingIsReadOrSaved)
{
    QVCMesh mesh;
    // After the release the mesh has no manager, so reading and saving must return false and not
    // go through a null pointer.
    mesh.Mesh_Release();
    QVCIOOption option = As_Read();
    EXPECT_FALSE(mesh.Read_Mesh(Write_Scratch("t.obj", kTriangleObj), option));
    EXPECT_FALSE(mesh.Save_Mesh((Scratch_Dir() / "never.obj").string(), option));
    mesh.set_IOManager(nullptr); // ignored
    EXPECT_EQ(mesh.get_IOManager(), nullptr);
}

// With the last read kept, a read of the same file gives the mesh a fresh read would give,
// and any change of the file (new content of the same size, removal) is seen.
TEST(MeshRead, KeptReadIsTheFreshReadAndFollowsTheFile)
{
    QVCIOManager* io = QVUtils::QVCSingleton<QVCIOManager>::InstancePtr();
    // The manager outlives this test, so the destructor turns keeping off again on every way out,
    // including the early return of a failed ASSERT. The guard is made before the setting is
    // switched on.
    struct Restore {
        QVCIOManager* io;
        ~Restore() { io->Keep_Last_Read(false); }
    } restore{io};
    io->Keep_Last_Read(true);

    const std::string path = Write_Scratch(
        "kept.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 1 0 0\nvn 1 0 0\nvn 1 0 0\n"
                    "vn 1 0 0\nf 1//1 2//2 3//3\nf 2//2 4//4 3//3\n");
    auto points = [](const QVCMesh& m) {
        std::vector<OpenMesh::Vec3d> p;
        for (QVCMesh::VertexHandle v : m.vertices())
            p.push_back(m.point(v));
        return p;
    };
    QVCMesh first, second;
    QVCIOOption first_option = As_Read(), second_option = As_Read();
    ASSERT_TRUE(first.Read_Mesh(path, first_option));
    ASSERT_TRUE(second.Read_Mesh(path, second_option));
    EXPECT_EQ(points(second), points(first));
    EXPECT_EQ(second.n_faces(), 2u);
    // The triangles lie in the xy plane and would give (0,0,1), so (1,0,0) shows that the second
    // mesh also got the file's normals.
    EXPECT_EQ(second.normal(second.vertex_handle(3)), OpenMesh::Vec3d(1, 0, 0));
    EXPECT_EQ(second_option.Flags(), first_option.Flags()); // "the file had normals" too

    // Same size, other numbers: the kept mesh must not stand in for it.
    Write_Scratch("kept.obj", "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 2 2 0\nvn 1 0 0\nvn 1 0 0\nvn 1 0 0\n"
                              "vn 1 0 0\nf 1//1 2//2 3//3\nf 2//2 4//4 3//3\n");
    // Only digits changed from 1 to 2, so the file's length is the same and cannot by itself tell
    // the two contents apart.
    QVCMesh changed;
    QVCIOOption changed_option = As_Read();
    ASSERT_TRUE(changed.Read_Mesh(path, changed_option));
    EXPECT_EQ(changed.point(changed.vertex_handle(3)), OpenMesh::Vec3d(2, 2, 0));

    // With the file gone the read must fail, although its last content may still be kept in
    // memory, and the manager must have an error to report.
    std::filesystem::remove(path);
    QVCMesh gone;
    QVCIOOption gone_option = As_Read();
    EXPECT_FALSE(gone.Read_Mesh(path, gone_option));
    EXPECT_FALSE(io->Last_Error().empty());
}

TEST(MeshRead, StrayPointsNoFaceUsesLeaveTheBoxAndTheScaleAlone)
{
    // A triangle of side 2 and a point far away that no face uses.
    const std::string path =
        Write_Scratch("stray_point.obj", "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 100 50 -30\nf 1 2 3\n");
    QVCMesh mesh;
    QVCIOOption option(QVCIOOption::IO_Centerize, 1.0f);
    ASSERT_TRUE(mesh.Read_Mesh(path, option));
    ASSERT_EQ(mesh.n_vertices(), 4u); // the point is kept, only not counted
    mesh.Request_AABB(false);
    // Were the far point counted, the longest side would be 100 and the triangle would shrink to
    // 0.02. The z extent would not be 0 either, as that point lies at z = -30.
    const OpenMesh::Vec3d extent = mesh.get_AABB().Diagonal();
    EXPECT_NEAR(extent[0], 1.0, 1e-12); // the triangle scaled to size 1
    EXPECT_NEAR(extent[1], 1.0, 1e-12);
    EXPECT_NEAR(extent[2], 0.0, 1e-12);
    // The centre is the mean of the three used corners, (2/3, 2/3, 0) before the move. With the
    // fourth point it would have been (25.5, 13, -7.5).
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(mesh.Centroid()[k], 0.0, 1e-12); // the triangle's corners centred
}

// Faces OpenMesh has to add apart are told once per kind with their count, and not at all
// when a caller switched OpenMesh's stream off (the simplifier pinches thin parts on purpose).
TEST(MeshFill, FacesAddedApartAreToldOnceOrNotAtAll)
{
    // Four points and four triangles make a closed tetrahedron, and each triangle is listed twice.
    // The first four close the surface around every vertex, so the second four cannot be attached
    // there and are added apart.
    QVMesh::QVCMeshData data;
    data.Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int copy = 0; copy < 2; ++copy)
        for (const std::array<int, 3>& t : {std::array<int, 3>{0, 2, 1}, {0, 1, 3}, {0, 3, 2},
                                           {1, 2, 3}})
            data.Triangles.push_back(t);
    for (const bool switched_off : {false, true}) {
        SCOPED_TRACE(switched_off);
        QVMesh::QVCMesh mesh;
        if (switched_off)
            omerr().disable();
        testing::internal::CaptureStderr();
        QVMesh::QVCIOManager::Fill_Mesh(mesh, data);
        const std::string err = testing::internal::GetCapturedStderr();
        // The stream is global to the process, so it is switched on again before the checks, ready
        // for the next pass and for later tests.
        omerr().enable();
        // Silence changes the report, not the mesh: 4 attached and 4 separate faces make 8 in both
        // passes.
        EXPECT_EQ(mesh.n_faces(), 8u);
        EXPECT_EQ(err, switched_off ? "" : "PolyMeshT::add_face: complex vertex (4 times)\n");
    }
}
