#include "mesh/QVCIOManager.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCMeshReader.h"
#include "utils/QVCSingleton.h"

#include "tests/support/TestFiles.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sys/stat.h>

using namespace QVMesh;

namespace {

std::string Fixture(const std::string& name)
{
    return std::string(ZARVIC_SOURCE_DIR) + "/tests/fixtures/models/" + name;
}

QVCIOManager& Manager() { return *QVUtils::QVCSingleton<QVCIOManager>::InstancePtr(); }

// Reads through the mesh, as every command does; the error line is Last_Error().
bool Read(const std::string& path, QVCMesh& mesh)
{
    QVCIOOption option(0, 0.0f);
    testing::internal::CaptureStderr();
    const bool read = mesh.Read_Mesh(path, option);
    testing::internal::GetCapturedStderr();
    return read;
}

} // namespace

struct Fixture_Case {
    const char* file;
    std::size_t vertices; // when read
    std::size_t faces;
    const char* error;    // when refused: the part after the folder
};

void PrintTo(const Fixture_Case& c, std::ostream* out) { *out << c.file; }

class ModelFixture : public testing::TestWithParam<Fixture_Case> {};

TEST_P(ModelFixture, IsReadExactlyOrRefusedWithFileLineAndReason)
{
    const Fixture_Case& c = GetParam();
    QVCMesh mesh;
    const bool read = Read(Fixture(c.file), mesh);
    if (c.error) {
        EXPECT_FALSE(read);
        EXPECT_TRUE(Contains(Manager().Last_Error(), std::string("/") + c.error));
        EXPECT_EQ(mesh.n_faces(), 0u);
    } else {
        ASSERT_TRUE(read) << Manager().Last_Error();
        EXPECT_EQ(mesh.n_vertices(), c.vertices);
        EXPECT_EQ(mesh.n_faces(), c.faces);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModelFixture,
    testing::Values(
        // A corner without a vertex index used to abort the process.
        Fixture_Case{"face_corner_slash.obj", 0, 0,
                     "face_corner_slash.obj:4: face corner '/1' has no vertex index"},
        // Material libraries are never opened, devices least of all.
        Fixture_Case{"mtllib_dev_zero.obj", 3, 1, nullptr},
        Fixture_Case{"mtllib_dev_urandom.obj", 3, 1, nullptr},
        // Vertices that cannot be held used to vanish and shift every later index.
        Fixture_Case{"vertex_1e308.obj", 0, 0,
                     "vertex_1e308.obj:1: vertex value '1e308' is beyond the single-precision range"},
        Fixture_Case{"vertex_3.41e38.obj", 0, 0, "vertex_3.41e38.obj:2: vertex value '3.41e38'"},
        Fixture_Case{"vertex_hex.obj", 0, 0,
                     "vertex_hex.obj:2: vertex value '0x10' is not a decimal number"},
        Fixture_Case{"vertex_nan_indented.obj", 0, 0,
                     "vertex_nan_indented.obj:2: vertex value 'nan' is not a finite number"},
        Fixture_Case{"vertex_missing_coordinate.obj", 0, 0, "vertex_missing_coordinate.obj:2:"},
        Fixture_Case{"face_index_beyond.obj", 0, 0, "face_index_beyond.obj:4: face corner '4'"},
        Fixture_Case{"face_index_zero.obj", 0, 0, "face_index_zero.obj:4: vertex index 0"},
        Fixture_Case{"face_two_corners.obj", 0, 0, "face_two_corners.obj:4: a face needs at least 3"},
        Fixture_Case{"freeform.obj", 0, 0, "freeform.obj:4: free-form geometry"},
        // A quad is split in two; two objects make one mesh; negative indices count back.
        Fixture_Case{"quad_and_triangle.obj", 7, 3, nullptr},
        Fixture_Case{"square.off", 4, 2, nullptr},
        Fixture_Case{"off_colour.off", 4, 2, nullptr},
        Fixture_Case{"off_counts_too_large.off", 0, 0, "off_counts_too_large.off:2: the counts"},
        Fixture_Case{"off_index_beyond.off", 0, 0, "off_index_beyond.off:6: vertex index '3'"},
        Fixture_Case{"off_vertex_nan.off", 0, 0, "off_vertex_nan.off:4: vertex value 'nan'"},
        Fixture_Case{"square.ply", 4, 2, nullptr},
        Fixture_Case{"square_le.ply", 4, 2, nullptr},
        Fixture_Case{"square_be.ply", 4, 2, nullptr},
        Fixture_Case{"ply_binary_cut.ply", 0, 0, "ply_binary_cut.ply: byte 217: list of vertex_indices"},
        Fixture_Case{"ply_count_too_large.ply", 0, 0,
                     "ply_count_too_large.ply:3: element 'vertex' declares 4000000000"},
        Fixture_Case{"ply_index_beyond.ply", 0, 0, "ply_index_beyond.ply:13: vertex index 7"},
        // Corners at one position are one vertex; two solids make one mesh.
        Fixture_Case{"triangle.stl", 4, 2, nullptr},
        Fixture_Case{"square_binary.stl", 4, 2, nullptr},
        Fixture_Case{"stl_binary_count_wrong.stl", 0, 0,
                     "stl_binary_count_wrong.stl: byte 80: a binary STL file of 3 triangles"},
        Fixture_Case{"stl_missing_endloop.stl", 0, 0,
                     "stl_missing_endloop.stl:7: expected 'endloop', found 'endfacet'"},
        // Two nodes place one square twice.
        Fixture_Case{"two_squares.gltf", 8, 4, nullptr},
        Fixture_Case{"two_squares.glb", 8, 4, nullptr},
        Fixture_Case{"gltf_buffer_outside.gltf", 0, 0,
                     "gltf_buffer_outside.gltf: buffer '../../../../../../dev/zero': outside the "
                     "model's folder"},
        // Found by fuzzing: assimp leaked the buffer of bad base64 in a data URI, and read past
        // its buffer for a garbled one; such URIs are refused before assimp sees them.
        Fixture_Case{"gltf_bad_base64.gltf", 0, 0,
                     "gltf_bad_base64.gltf: byte 50: a data: URI that is not base64 data"},
        Fixture_Case{"gltf_data_uri_garbled.gltf", 0, 0,
                     "gltf_data_uri_garbled.gltf: byte 50: a data: URI that is not base64 data"},
        // Found by fuzzing: a length of 1.7 GB in the header made assimp allocate it.
        Fixture_Case{"glb_length_huge.glb", 0, 0,
                     "glb_length_huge.glb: the header gives a length of 1728053892 bytes"}),
    [](const testing::TestParamInfo<Fixture_Case>& info) {
        std::string name = info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(MeshReader, NeverOpensDevicesPipesOrFolders)
{
    const std::filesystem::path dir = Scratch_Subdir("devices");
    const std::filesystem::path zero = dir / "zero.obj";
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::filesystem::path pipe = dir / "pipe.ply";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path folder = dir / "folder.stl";
    std::filesystem::create_directory(folder);
    for (const std::filesystem::path& path : {zero, pipe, folder}) {
        SCOPED_TRACE(path.string());
        QVCMesh mesh;
        EXPECT_FALSE(Read(path.string(), mesh)); // a pipe would block here if it were opened
        EXPECT_TRUE(Contains(Manager().Last_Error(), path.string() + ": "));
    }
    EXPECT_TRUE(Contains(Manager().Last_Error(), "is a folder"));
}

// A binary glTF's lengths are checked before assimp sees it, whatever the case of its
// extension: assimp would allocate the 1.7 GB this header claims.
TEST(MeshReader, GlbLengthsAreCheckedInAnyCaseOfTheExtension)
{
    const std::filesystem::path dir = Scratch_Subdir("glb-case");
    for (const char* name : {"huge.GLB", "huge.Glb"}) {
        std::filesystem::copy_file(Fixture("glb_length_huge.glb"), dir / name);
        QVCMesh mesh;
        EXPECT_FALSE(Read((dir / name).string(), mesh));
        EXPECT_TRUE(Contains(Manager().Last_Error(),
                             std::string(name) + ": the header gives a length of 1728053892"));
    }
}

TEST(MeshReader, GltfBuffersOnlyFromTheModelsFolder)
{
    const std::filesystem::path dir = Scratch_Subdir("gltf-inside");
    const std::filesystem::path sub = dir / "models";
    std::filesystem::create_directories(sub);
    const std::string secret(36, '\0'); // three zero points, a valid buffer
    std::ofstream(dir / "outside.bin", std::ios::binary) << secret;
    std::ofstream(sub / "inside.bin", std::ios::binary) << secret;
    std::ofstream(sub / "decoy.bin", std::ios::binary) << secret;
    const std::string gltf =
        R"({"asset":{"version":"2.0"},"buffers":[{"uri":"URI","byteLength":36}],)"
        R"("bufferViews":[{"buffer":0,"byteLength":36}],"accessors":[{"bufferView":0,)"
        R"("componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[0,0,0]}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}],)"
        R"("scenes":[{"nodes":[0]}],"scene":0})";
    // A buffer that cannot be read is named with the reason; assimp's guesses used to read
    // the file of the same base name beside the model (decoy.bin) instead, without a word.
    const std::pair<std::string, std::string> cases[] = {
        {"inside.bin", ""},
        {"../models/inside.bin", ""},
        {"../outside.bin", "buffer '../outside.bin': outside the model's folder"},
        {"../nowhere/decoy.bin", "buffer '../nowhere/decoy.bin': outside the model's folder"},
        {"sub/decoy.bin", "buffer 'sub/decoy.bin': no such file"},
        {"missing.bin", "buffer 'missing.bin': no such file"},
        {"/nowhere/decoy.bin", "buffer '/nowhere/decoy.bin': an absolute name"},
    };
    for (const auto& [uri, refusal] : cases) {
        SCOPED_TRACE(uri);
        std::string text = gltf;
        text.replace(text.find("URI"), 3, uri);
        std::ofstream(sub / "m.gltf") << text;
        QVMesh::QVCMeshData data;
        std::string error;
        const bool read = QVCMeshReader::Read((sub / "m.gltf").string(), data, error);
        EXPECT_EQ(read, refusal.empty()) << error;
        if (!refusal.empty()) {
            EXPECT_TRUE(Contains(error, (sub / "m.gltf").string() + ": " + refusal));
        }
    }
}

// Windows editors start text with a byte-order mark: every text format reads as without it,
// and lines and byte offsets in messages still count from the start of the file.
TEST(MeshReader, ByteOrderMarkBeforeTheTextIsSkipped)
{
    const std::filesystem::path dir = Scratch_Subdir("byte-order-mark");
    const std::pair<const char*, const char*> cases[] = {
        {"quad_and_triangle.obj", nullptr},
        {"square.off", nullptr},
        {"square.ply", nullptr},
        {"square_le.ply", nullptr}, // a text header before binary data
        {"triangle.stl", nullptr},
        {"two_squares.gltf", nullptr},
        {"face_index_beyond.obj", "face_index_beyond.obj:4: face corner '4'"},
        {"ply_binary_cut.ply", "ply_binary_cut.ply: byte 220: list of vertex_indices"},
    };
    for (const auto& [file, error] : cases) {
        SCOPED_TRACE(file);
        const std::string marked = (dir / file).string();
        std::ofstream(marked, std::ios::binary) << "\xEF\xBB\xBF" << Read_Whole_File(Fixture(file));
        QVMesh::QVCMeshData with, without;
        std::string why;
        const bool read = QVCMeshReader::Read(marked, with, why);
        if (error) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(Contains(why, std::string("/") + error));
            continue;
        }
        EXPECT_TRUE(read) << why;
        ASSERT_TRUE(QVCMeshReader::Read(Fixture(file), without, why)) << why;
        EXPECT_EQ(with.Points, without.Points);
        EXPECT_EQ(with.Triangles, without.Triangles);
    }
}

// One model converted by assimp's writers (and OFF by hand) into every format loads as the
// same mesh: the same counts and the same box.
TEST(MeshReader, EveryFormatLoadsTheSameMesh)
{
    const std::filesystem::path dir = Scratch_Subdir("formats");
    Assimp::Importer importer;
    const aiScene* scene =
        importer.ReadFile(Model_Path("bunny.obj"), aiProcess_JoinIdenticalVertices);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    Assimp::Exporter exporter;
    const std::pair<const char*, const char*> formats[] = {
        {"ply", "ascii.ply"}, {"plyb", "binary.ply"}, {"stl", "ascii.stl"},
        {"stlb", "binary.stl"}, {"gltf2", "model.gltf"}, {"glb2", "model.glb"}};
    std::vector<std::string> files;
    for (const auto& [id, name] : formats) {
        files.push_back((dir / name).string());
        ASSERT_EQ(exporter.Export(scene, id, files.back()), AI_SUCCESS) << id;
    }

    QVCMesh original;
    ASSERT_TRUE(Read(Model_Path("bunny.obj"), original));
    {
        std::ofstream off(dir / "model.off");
        off << "OFF\n" << original.n_vertices() << " " << original.n_faces() << " 0\n";
        off.precision(17);
        for (QVCMesh::VertexHandle v : original.vertices())
            off << original.point(v)[0] << " " << original.point(v)[1] << " "
                << original.point(v)[2] << "\n";
        for (QVCMesh::FaceHandle f : original.faces()) {
            off << "3";
            for (QVCMesh::VertexHandle v : original.fv_range(f))
                off << " " << v.idx();
            off << "\n";
        }
    }
    files.push_back((dir / "model.off").string());

    original.Request_AABB(false);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        QVCMesh mesh;
        ASSERT_TRUE(Read(file, mesh)) << Manager().Last_Error();
        EXPECT_EQ(mesh.n_vertices(), original.n_vertices());
        EXPECT_EQ(mesh.n_faces(), original.n_faces());
        mesh.Request_AABB(false);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh.get_AABB().MinPoint()[k], original.get_AABB().MinPoint()[k], 1e-5);
            EXPECT_NEAR(mesh.get_AABB().MaxPoint()[k], original.get_AABB().MaxPoint()[k], 1e-5);
        }
    }
}

// A hard edge written as one normal per face corner (what most exporters do for flat faces)
// cannot live in one normal per vertex: such normals are set aside for the mesh's own, which
// split at creases. Normals that agree at every vertex are the file's and are kept.
TEST(MeshReader, NormalsThatDifferPerFaceCornerAreSetAside)
{
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    const struct {
        const char* name;
        std::string text;
        bool kept;   // the file's normals become the vertex normals
        bool corner; // reported as per corner
    } cases[] = {
        {"none", square + "f 1 2 3\nf 1 3 4\n", false, false},
        {"one per vertex", square + "vn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n", true, false},
        // Two normals a hair apart (rounding in the file) still agree.
        {"nearly equal", square + "vn 0 0 1\nvn 0.0001 0 1\nf 1//1 2//1 3//1\nf 1//2 3//2 4//2\n",
         true, false},
        {"per corner", square + "vn 0 0 1\nvn 0 0.5 1\nf 1//1 2//1 3//1\nf 1//2 3//2 4//2\n",
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVMesh::QVCMeshData data;
        std::string why;
        ASSERT_TRUE(QVCMeshReader::Read_Bytes(c.text, "square.obj", data, why)) << why;
        EXPECT_EQ(data.Has_Normals, c.kept);
        EXPECT_EQ(data.Corner_Normals, c.corner);
        EXPECT_EQ(data.Normals.size(), c.kept ? data.Points.size() : 0u);
        if (c.kept) {
            EXPECT_EQ(data.Normals[0], OpenMesh::Vec3d(0, 0, 1)); // the first corner's
        }
    }
}
