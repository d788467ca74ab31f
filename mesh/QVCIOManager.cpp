#include "mesh/QVCIOManager.h"

#include "mesh/QVCMesh.h"

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace QVMesh {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Is_Finite_Number(const std::string& token)
{
    const char* begin = token.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    return end != begin && *end == '\0' && std::isfinite(value);
}

// OpenMesh's OBJ reader silently drops a vertex line whose coordinates it cannot parse (nan,
// inf, out of range), which shifts every later vertex index. Such a file is refused instead.
bool Obj_Coordinates_Finite(const std::string& file_name)
{
    std::ifstream in(file_name);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2 || line[0] != 'v' || !std::isspace(static_cast<unsigned char>(line[1])))
            continue;
        std::istringstream words(line.substr(1));
        std::string token;
        for (int i = 0; i < 3; ++i)
            if (!(words >> token) || !Is_Finite_Number(token))
                return false;
    }
    return true;
}

} // namespace

bool QVCIOManager::Read_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option)
{
    mesh.clear();
    bool read = Read_With_OpenMesh(mesh, file_name, option);
    if (!read)
        read = Read_Mesh_Ext(mesh, file_name, option);
    if (!read) {
        std::cerr << "QVCIOManager::Read_Mesh : Unsupported or Unknown file\n";
        mesh.clear();
        return false;
    }
    if (!Check_Read(mesh, file_name)) {
        mesh.clear();
        return false;
    }
    return true;
}

bool QVCIOManager::Read_With_OpenMesh(QVCMesh& mesh, const std::string& file_name,
                                      QVCIOOption& option)
{
    // OpenMesh keeps normals and colours only when asked for them, and reports back which the
    // file had; so ask for everything the mesh can hold.
    OpenMesh::IO::Options options(option.Flags() & QVCIOOption::kOpenMeshBits);
    if (mesh.has_vertex_normals())
        options += OpenMesh::IO::Options::VertexNormal;
    if (mesh.has_vertex_colors())
        options += OpenMesh::IO::Options::VertexColor;
    if (mesh.has_face_colors())
        options += OpenMesh::IO::Options::FaceColor;
    OpenMesh::IO::ImporterT<QVCMesh> importer(mesh);
    const bool read = OpenMesh::IO::IOManager().read(file_name, importer, options);
    const int reported = static_cast<int>(static_cast<unsigned int>(options));
    option.Flags() = (option.Flags() & ~QVCIOOption::kOpenMeshBits) |
                     (reported & QVCIOOption::kOpenMeshBits);
    return read;
}

bool QVCIOManager::Check_Read(QVCMesh& mesh, const std::string& file_name)
{
    bool finite = Lower(get_File_Ext(file_name)) != "obj" || Obj_Coordinates_Finite(file_name);
    for (QVCMesh::VertexHandle v : mesh.vertices()) {
        const OpenMesh::Vec3d& p = mesh.point(v);
        finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    }
    if (!finite) {
        std::cerr << "QVCIOManager::Read_Mesh : Invalid vertex coordinate\n";
        return false;
    }
    if (mesh.n_faces() == 0) {
        std::cerr << "QVCIOManager::Read_Mesh : No face in file\n";
        return false;
    }
    return true;
}

bool QVCIOManager::Save_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option)
{
    bool saved = false;
    if (mesh.get_VPoint_Name() == "v:points") {
        OpenMesh::IO::Options options(option.Flags() & QVCIOOption::kOpenMeshBits);
        saved = OpenMesh::IO::write_mesh(mesh, file_name, options);
    } else if (get_File_Ext(file_name) == "obj") {
        return Save_Obj_Mesh(mesh, file_name, option);
    }
    if (!saved)
        saved = Save_Mesh_Ext(mesh, file_name, option);
    if (!saved)
        std::cerr << "QVCIOManager::Save_Mesh : Unsupported or Unknown file\n";
    return saved;
}

bool QVCIOManager::Read_Mesh_Ext(QVCMesh&, const std::string&, QVCIOOption&) { return false; }

bool QVCIOManager::Save_Mesh_Ext(QVCMesh&, const std::string&, QVCIOOption&) { return false; }

std::string QVCIOManager::get_File_Ext(const std::string& file_name) const
{
    const std::string::size_type dot = file_name.rfind('.');
    return dot == std::string::npos ? file_name : file_name.substr(dot + 1);
}

bool QVCIOManager::Save_Obj_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption&)
{
    if (!mesh.is_Valid())
        return false;
    const QVCMesh::VPoint_Handle points = mesh.get_VPoint_Prop();
    if (!points.is_valid()) {
        std::cerr << "QVCIOManager::Save_Obj_Mesh : Invalid vertex property handle\n";
        return false;
    }
    std::ofstream out(file_name, std::ios::out | std::ios::trunc);
    if (!out) {
        std::cerr << "QVCIOManager::Save_Obj_Mesh : Cannot open file\n";
        return false;
    }
    for (QVCMesh::VertexHandle v : mesh.all_vertices()) {
        const OpenMesh::Vec3d& p = mesh.property(points, v);
        out << "v " << p[0] << " " << p[1] << " " << p[2] << "\n";
    }
    const bool status = mesh.has_face_status();
    for (QVCMesh::FaceHandle f : mesh.all_faces()) {
        if (status && mesh.status(f).deleted())
            continue;
        out << "f";
        for (QVCMesh::VertexHandle v : mesh.fv_range(f))
            out << " " << v.idx() + 1;
        out << "\n";
    }
    out.close();
    return static_cast<bool>(out);
}

} // namespace QVMesh
