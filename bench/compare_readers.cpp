// Compares the mesh readers this project could use on the inputs that once broke it and on
// load speed: our QVCMeshReader, OpenMesh's readers, assimp and tinyobjloader. Each read runs
// in a child process with a 10 s alarm and a 2 GB address-space limit, so a crash, a hang or
// a runaway allocation is seen as such. Prints one table row per input and reader, then the
// load times of one dense OBJ (best of three).
// Usage: compare_readers [FIXTURE_DIR] [DENSE.obj]
#include "mesh/QVCMeshReader.h"
#include "mesh/QVMeshTraits.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <tiny_obj_loader.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Vertex and face counts, or an empty string with `why` set.
using Reader = std::function<bool(const std::string&, std::size_t&, std::size_t&, std::string&)>;

bool Ours(const std::string& path, std::size_t& v, std::size_t& f, std::string& why)
{
    QVMesh::QVCMeshData data;
    if (!QVMesh::QVCMeshReader::Read(path, data, why))
        return false;
    v = data.Points.size();
    f = data.Triangles.size();
    return true;
}

bool With_OpenMesh(const std::string& path, std::size_t& v, std::size_t& f, std::string& why)
{
    QVMesh::QVCMeshBase mesh;
    if (!OpenMesh::IO::read_mesh(mesh, path)) {
        why = "read_mesh failed";
        return false;
    }
    v = mesh.n_vertices();
    f = mesh.n_faces();
    return true;
}

bool With_Assimp(const std::string& path, std::size_t& v, std::size_t& f, std::string& why)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
    if (!scene) {
        why = importer.GetErrorString();
        return false;
    }
    v = f = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        v += scene->mMeshes[i]->mNumVertices;
        f += scene->mMeshes[i]->mNumFaces;
    }
    return true;
}

bool With_Tinyobj(const std::string& path, std::size_t& v, std::size_t& f, std::string& why)
{
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    if (!reader.ParseFromFile(path, config)) {
        why = reader.Error();
        return false;
    }
    v = reader.GetAttrib().vertices.size() / 3;
    f = 0;
    for (const auto& shape : reader.GetShapes())
        f += shape.mesh.num_face_vertices.size();
    return true;
}

std::string One_Line(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text.substr(0, 70);
}

// Runs the reader in a child; what happened, in a few words.
std::string Outcome(const Reader& reader, const std::string& path)
{
    std::cout.flush(); // the child must not write the parent's buffered lines again
    std::fflush(nullptr);
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(10);
        rlimit limit{2048ul << 20, 2048ul << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        std::freopen("/dev/null", "w", stderr);
        std::size_t v = 0, f = 0;
        std::string why;
        std::string text = reader(path, v, f, why)
                               ? "read " + std::to_string(v) + " v " + std::to_string(f) + " f"
                               : "refused: " + One_Line(why);
        if (::write(fds[1], text.data(), text.size()) < 0)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "HANG (killed after 10 s)"
                                           : "CRASH (signal " + std::to_string(WTERMSIG(status)) + ")";
    return text;
}

double Seconds(const Reader& reader, const std::string& path)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t v, f;
        std::string why;
        reader(path, v, f, why);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string fixtures =
        argc > 1 ? argv[1] : std::string(ZARVIC_SOURCE_DIR) + "/tests/fixtures/models";
    const std::vector<std::pair<const char*, Reader>> readers = {
        {"ours", Ours}, {"OpenMesh", With_OpenMesh}, {"assimp", With_Assimp}, {"tinyobjloader", With_Tinyobj}};
    const char* inputs[] = {"face_corner_slash.obj", "mtllib_dev_zero.obj",
                            "mtllib_dev_urandom.obj", "vertex_1e308.obj", "vertex_3.41e38.obj",
                            "vertex_hex.obj", "vertex_nan_indented.obj", "face_index_beyond.obj",
                            "quad_and_triangle.obj"};
    std::cout << "| input | reader | outcome |\n|---|---|---|\n";
    for (const char* input : inputs)
        for (const auto& [name, reader] : readers)
            std::cout << "| " << input << " | " << name << " | "
                      << Outcome(reader, fixtures + "/" + input) << " |\n";
    if (argc > 2) {
        std::cout << "\n| reader | seconds to load " << argv[2] << " (best of 3) |\n|---|---|\n";
        for (const auto& [name, reader] : readers)
            std::cout << "| " << name << " | " << Seconds(reader, argv[2]) << " |\n";
    }
    return 0;
}
