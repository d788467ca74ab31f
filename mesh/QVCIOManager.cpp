#include "mesh/QVCIOManager.h"

#include "mesh/QVCFaceWinding.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCMeshReader.h"
#include "mesh/QVCOrientation.h"
#include "mesh/QVCPointWelder.h"
#include "mesh/QVCRepeatedFaces.h"
#include "utils/QVCHeldReports.h"
#include "utils/QVLowerCase.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/IO/importer/ImporterT.hh>
#include <OpenMesh/Core/System/omstream.hh>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>

namespace QVMesh {

namespace {

// Names of every property slot, in order: meshes with the same layout can be copied onto
// each other with their property handles still meaning the same.
std::string Property_Layout(const QVCMeshBase& mesh)
{
    std::string layout;
    auto add = [&layout](auto begin, auto end) {
        for (auto p = begin; p != end; ++p)
            layout += (*p ? (*p)->name() : std::string("-")) + '\n';
        layout += '|';
    };
    add(mesh.vprops_begin(), mesh.vprops_end());
    add(mesh.hprops_begin(), mesh.hprops_end());
    add(mesh.eprops_begin(), mesh.eprops_end());
    add(mesh.fprops_begin(), mesh.fprops_end());
    add(mesh.mprops_begin(), mesh.mprops_end());
    return layout;
}

} // namespace

struct QVCIOManager::Kept_Read {
    std::string File, Bytes, Layout;
    int Flags_In = 0, Flags_Out = 0;
    QVCMeshBase Mesh;
};

void QVCIOManager::Keep_Last_Read(bool keep)
{
    m_Keep = keep;
    if (!keep)
        mp_Kept.reset();
}

bool QVCIOManager::Read_Keeping(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option)
{
    std::string bytes;
    const bool have = QVCMeshReader::Read_Regular_File(file_name, bytes, m_LastError);
    const std::string layout = Property_Layout(mesh);
    const int flags_in = option.Flags();
    if (have && mp_Kept && mp_Kept->File == file_name && mp_Kept->Flags_In == flags_in &&
        mp_Kept->Layout == layout && mp_Kept->Bytes == bytes) {
        static_cast<QVCMeshBase&>(mesh) = mp_Kept->Mesh;
        option.Flags() = mp_Kept->Flags_Out;
        return true;
    }
    mp_Kept.reset(); // never two kept meshes at once
    QVCMeshData data;
    if (!have || !QVCMeshReader::Read_Bytes(bytes, file_name, data, m_LastError))
        return false;
    Prepare(data, option);
    Fill_From(mesh, data, option);
    // A read that added properties could not be copied onto a mesh made as this one was.
    if (Property_Layout(mesh) == layout)
        mp_Kept = std::make_shared<Kept_Read>(Kept_Read{file_name, std::move(bytes), layout,
                                                        flags_in, option.Flags(), mesh});
    return true;
}

bool QVCIOManager::Read_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option)
{
    mesh.clear();
    m_LastError.clear();
    bool read = false;
    if (QVCMeshReader::Is_Model_File(file_name))
        read = Read_With_Reader(mesh, file_name, option);
    else if (QVUtils::Lower_Case(get_File_Ext(file_name)) == "om")
        read = Read_With_OpenMesh(mesh, file_name, option);
    else
        read = Read_Mesh_Ext(mesh, file_name, option);
    if (read && !Check_Read(mesh))
        read = false;
    if (!read) {
        if (m_LastError.empty())
            m_LastError = "Unsupported or Unknown file";
        QVUtils::QVCHeldReports::Report("QVCIOManager::Read_Mesh : " + m_LastError);
        mesh.clear();
        return false;
    }
    return true;
}

bool QVCIOManager::Read_With_Reader(QVCMesh& mesh, const std::string& file_name,
                                    QVCIOOption& option)
{
    // glTF models are never kept: their buffers and images may live in other files.
    const std::string ext = QVUtils::Lower_Case(get_File_Ext(file_name));
    if (m_Keep && ext != "gltf" && ext != "glb")
        return Read_Keeping(mesh, file_name, option);
    QVCMeshData data;
    if (!QVCMeshReader::Read(file_name, data, m_LastError))
        return false;
    Prepare(data, option);
    Fill_From(mesh, data, option);
    return true;
}

std::string QVCIOManager::Read_Problem(const std::string& what, const std::string& file,
                                      const std::string& error)
{
    if (error.rfind(file + ":", 0) == 0)
        return "cannot read " + what + " " + error;
    return "cannot read " + what + " '" + file + "'" + (error.empty() ? "" : ": " + error);
}

QVCIOManager::Repairs QVCIOManager::Repair(QVCMeshData& data, int flags)
{
    // Which faces repeat and which are neighbours depend on the joining, but a face followed
    // by its reverse on the same points hides its border from the joining: repeats are
    // dropped before, and again after points were joined. A face's reverse would stand on
    // its edges as a third neighbour, so the winding comes last.
    Repairs done;
    const bool drop = (flags & QVCIOOption::IO_Drop_Repeated) != 0;
    if (drop)
        done.Faces_Dropped = QVCRepeatedFaces::Drop(data);
    if (flags & QVCIOOption::IO_Weld_Points)
        done.Points_Joined = QVCPointWelder::Weld(data);
    if (drop && done.Points_Joined > 0)
        done.Faces_Dropped += QVCRepeatedFaces::Drop(data);
    if (flags & QVCIOOption::IO_Wind_Alike)
        done.Faces_Turned = QVCFaceWinding::Make_Alike(data);
    return done;
}

void QVCIOManager::Prepare(QVCMeshData& data, const QVCIOOption& option)
{
    // Whether a surface is closed, and so which way it faces, depends on the repairs.
    Repair(data, option.Flags());
    Orient(data, option);
}

void QVCIOManager::Orient(QVCMeshData& data, const QVCIOOption& option)
{
    if (option.has_Flag(QVCIOOption::IO_Orient_Outward) && QVCOrientation::Orient_Outward(data))
        QVUtils::QVCHeldReports::Report(
            "QVCIOManager::Read_Mesh: note: the surface faced inward; turned to face outward");
}

void QVCIOManager::Fill_From(QVCMesh& mesh, const QVCMeshData& data, QVCIOOption& option)
{
    Fill_Mesh(mesh, data);
    // As OpenMesh's readers do: report what the file had and the mesh could keep.
    option.Flags() &= ~(QVCIOOption::kOpenMeshBits | QVCIOOption::IO_File_Normals |
                        QVCIOOption::IO_Corner_Normals);
    if (data.Has_Normals)
        option.Flags() |= QVCIOOption::IO_File_Normals;
    if (data.Corner_Normals)
        option.Flags() |= QVCIOOption::IO_Corner_Normals;
    if (!data.Normals.empty() && mesh.has_vertex_normals())
        option.Flags() |= OpenMesh::IO::Options::VertexNormal;
    if (!data.Colors.empty() && mesh.has_vertex_colors())
        option.Flags() |= OpenMesh::IO::Options::VertexColor;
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
    option.Flags() = (option.Flags() & ~(QVCIOOption::kOpenMeshBits | QVCIOOption::IO_File_Normals)) |
                     (reported & QVCIOOption::kOpenMeshBits);
    if (reported & OpenMesh::IO::Options::VertexNormal)
        option.Flags() |= QVCIOOption::IO_File_Normals;
    return read;
}

void QVCIOManager::Fill_Mesh(QVCMesh& mesh, const QVCMeshData& data)
{
    // The importer keeps a face that would make an edge non-manifold, with its own copies of
    // its vertices, and reports it, as OpenMesh's own readers do.
    OpenMesh::IO::ImporterT<QVCMesh> importer(mesh);
    importer.reserve(static_cast<unsigned>(data.Points.size()),
                     static_cast<unsigned>(data.Triangles.size() * 3 / 2),
                     static_cast<unsigned>(data.Triangles.size()));
    std::vector<QVCMesh::VertexHandle> handles;
    handles.reserve(data.Points.size());
    for (const OpenMesh::Vec3d& p : data.Points)
        handles.push_back(importer.add_vertex(p));
    if (mesh.has_vertex_normals() && data.Normals.size() == handles.size())
        for (std::size_t i = 0; i < handles.size(); ++i)
            mesh.set_normal(handles[i], data.Normals[i]);
    if (mesh.has_vertex_colors() && data.Colors.size() == handles.size())
        for (std::size_t i = 0; i < handles.size(); ++i)
            mesh.set_color(handles[i], data.Colors[i]);
    // OpenMesh writes a line for every face it has to add apart (a face listed twice, a third
    // face on an edge): a model exported twice over would fill the screen. Its stream is
    // pointed at a buffer while the faces are added, and each kind of line is told once with
    // its count. The stream is OpenMesh's own, shared by every thread.
    // A caller that switched the stream off (the simplifier) wants no word of it at all.
    static std::mutex gathering;
    std::lock_guard<std::mutex> lock(gathering);
    const bool reported = omerr().is_enabled();
    std::stringbuf gathered;
    std::streambuf* const own = reported ? omerr().rdbuf(&gathered) : nullptr;
    std::vector<QVCMesh::VertexHandle> face(3);
    for (const std::array<int, 3>& t : data.Triangles) {
        for (int k = 0; k < 3; ++k)
            face[k] = handles[t[k]];
        importer.add_face(face);
    }
    if (!reported)
        return;
    omerr().flush();
    omerr().rdbuf(own);
    Report_Counted(gathered.str());
}

void QVCIOManager::Report_Counted(const std::string& text)
{
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && counts[line]++ == 0)
            order.push_back(line);
    for (const std::string& line : order) {
        QVUtils::QVCHeldReports::Report(
            counts[line] > 1 ? line + " (" + std::to_string(counts[line]) + " times)" : line);
    }
}

bool QVCIOManager::Check_Read(QVCMesh& mesh)
{
    bool finite = true;
    for (QVCMesh::VertexHandle v : mesh.vertices()) {
        const OpenMesh::Vec3d& p = mesh.point(v);
        finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    }
    if (!finite) {
        m_LastError = "Invalid vertex coordinate";
        return false;
    }
    if (mesh.n_faces() == 0) {
        m_LastError = "No face in file";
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
