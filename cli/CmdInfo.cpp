// zarvic info: counts, edge statistics, bounding box and centroid of a mesh file, as read
// (no centring, scaling or gravity).
#include "analysis/QVCAppMesh.h"
#include "app/JsonWriter.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "mesh/QVCIOManager.h"
#include "mesh/QVCMeshReader.h"
#include "utils/QVInputFile.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ZarvicCli {
namespace {

// Filled by Read_Info and then printed by one of the two writers. The box and centroid get no
// starting value here, so they may be read only after Read_Info has returned true.
struct Mesh_Info {
    std::size_t vertices = 0, faces = 0, edges = 0;
    double min_edge = 0, avg_edge = 0, max_edge = 0;
    OpenMesh::Vec3d box_min, box_max, centroid;
    bool file_normals = false;
    bool corner_normals = false; // the file's normals differ per face corner: set aside
    // What reading the model for a picture repairs (the defaults of IOProp); not applied to
    // the figures above, which are the file's own.
    std::size_t points_joined = 0, faces_dropped = 0, faces_turned = 0;
};

// Sends std::cerr into a buffer while alive: the mesh core and OpenMesh report there, and a
// failed read should end in one line of our own.
class Captured_Stderr {
public:
    // rdbuf swaps in the new buffer and returns the old one. m_Buffer has to stay declared before
    // m_Old, because members are built in that order and this initializer already uses it.
    Captured_Stderr() : m_Old(std::cerr.rdbuf(m_Buffer.rdbuf())) {}
    // Restores the stream on every way out of the scope; otherwise std::cerr would keep writing to
    // a destroyed buffer.
    ~Captured_Stderr() { Release(); }
    void Release()
    {
        // A null m_Old means already released, so the destructor does nothing after an explicit
        // call.
        if (m_Old)
            std::cerr.rdbuf(m_Old);
        m_Old = nullptr;
    }
    // The text stays available after Release. Blank lines are left out, so the last entry always
    // has some text.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(m_Buffer.str());
        std::string line;
        while (std::getline(in, line))
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }

private:
    std::ostringstream m_Buffer;
    std::streambuf* m_Old;
};

// The reason of a mesh-core line "Class::Function : reason", or the line itself.
std::string Reason(const std::string& line)
{
    // Cuts at the first " : " with its spaces, which the "::" of a qualified name does not match:
    // "A::B : bad header" gives "bad header".
    const std::string::size_type colon = line.find(" : ");
    return colon == std::string::npos ? line : line.substr(colon + 3);
}

// Why the file cannot be read at all, or empty when it can be read and is not empty.
std::string File_Problem(const std::string& path)
{
    const std::string problem = QVUtils::Input_File_Problem(path);
    if (!problem.empty())
        return problem;
    std::error_code ec;
    // A size that cannot be found is not reported as an empty file; that case is left to the
    // reader.
    if (std::filesystem::file_size(path, ec) == 0 && !ec)
        return "the file is empty";
    return "";
}

// Repeated reader warnings (one per skipped face, say) are shown once with their count.
void Forward_Warnings(const std::vector<std::string>& lines)
{
    // The map sorts by text, so this list keeps the order of first appearance. Lines a, b, a come
    // out as "a (2 times)" and then "b".
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const std::string& line : lines)
        if (counts[line]++ == 0)
            order.push_back(line);
    for (const std::string& line : order) {
        std::cerr << "zarvic: info: warning: " << line;
        if (counts[line] > 1)
            std::cerr << " (" << counts[line] << " times)";
        std::cerr << "\n";
    }
}

// Counts what a picture's reading, with the default options, repairs in the file.
void Count_Repairs(const std::string& path, Mesh_Info& info)
{
    // Reads the file a second time into data of its own, so the repairs cannot change the figures
    // taken from the mesh. If the file is of another kind or this read fails, the three counts
    // stay 0 and the command still succeeds.
    QVMesh::QVCMeshData data;
    std::string error;
    if (!QVMesh::QVCMeshReader::Is_Model_File(path) ||
        !QVMesh::QVCMeshReader::Read(path, data, error))
        return;
    const ZarvicImage::QVCIOProp defaults;
    const QVMesh::QVCIOManager::Repairs done =
        QVMesh::QVCIOManager::Repair(data, ZarvicImage::QVCAppMesh::Repair_Flags(defaults));
    info.points_joined = done.Points_Joined;
    info.faces_dropped = done.Faces_Dropped;
    info.faces_turned = done.Faces_Turned;
}

// Returns false with a reason in problem when the mesh cannot be read; info is then left as it
// was.
bool Read_Info(const std::string& path, Mesh_Info& info, std::string& problem)
{
    ZarvicImage::QVCAppMesh mesh;
    QVMesh::QVCIOOption option(0, 0.0f);
    Captured_Stderr captured;
    const bool read = mesh.Read_Mesh(path, option);
    // Must come before Forward_Warnings, which writes to std::cerr itself: its output would
    // otherwise land in the buffer and never be seen.
    captured.Release();
    const std::vector<std::string> lines = captured.Lines();
    if (!read) {
        // The last captured line is taken as the reason, and earlier ones are dropped. On success
        // all of them are passed on as warnings instead.
        problem = lines.empty() ? "unreadable mesh" : Reason(lines.back());
        return false;
    }
    Forward_Warnings(lines);

    // Both calls stay ahead of the getters below, which read the edge lengths and the box from the
    // mesh.
    mesh.Preprocess();
    mesh.Request_AABB(false);
    info.vertices = mesh.n_vertices();
    info.faces = mesh.n_faces();
    info.edges = mesh.n_edges();
    info.min_edge = mesh.Min_Edge();
    info.avg_edge = mesh.Avg_Edge();
    info.max_edge = mesh.Max_Edge();
    info.box_min = mesh.get_AABB().MinPoint();
    info.box_max = mesh.get_AABB().MaxPoint();
    info.centroid = mesh.Centroid();
    // This is the same option object that was handed to Read_Mesh, so it can be asked about the
    // file's normals only after the read.
    info.file_normals = option.has_Flag(QVMesh::QVCIOOption::IO_File_Normals);
    info.corner_normals = option.has_Flag(QVMesh::QVCIOOption::IO_Corner_Normals);
    Count_Repairs(path, info);
    return true;
}

// Writes just the array; the caller must have written its key first.
void Write_Point(ZarvicImage::JsonWriter& json, const OpenMesh::Vec3d& p)
{
    json.Begin_Array().Value(p[0]).Value(p[1]).Value(p[2]).End_Array();
}

void Write_Json(const std::string& path, const Mesh_Info& info)
{
    ZarvicImage::JsonWriter json(std::cout);
    json.Begin_Object()
        .Field("model", path)
        .Field("vertices", static_cast<unsigned long long>(info.vertices))
        .Field("faces", static_cast<unsigned long long>(info.faces))
        .Field("edges", static_cast<unsigned long long>(info.edges))
        .Field("min_edge", info.min_edge)
        .Field("avg_edge", info.avg_edge)
        .Field("max_edge", info.max_edge);
    json.Key("bbox").Begin_Object().Key("min");
    Write_Point(json, info.box_min);
    json.Key("max");
    Write_Point(json, info.box_max);
    json.End_Object().Key("centroid");
    Write_Point(json, info.centroid);
    // A plain true or false: normals that differ per corner show as false here, while the text
    // form names that case.
    json.Field("normals", info.file_normals).Key("repairs").Begin_Object();
    json.Field("points_joined", static_cast<unsigned long long>(info.points_joined))
        .Field("faces_dropped", static_cast<unsigned long long>(info.faces_dropped))
        .Field("faces_turned", static_cast<unsigned long long>(info.faces_turned))
        .End_Object()
        .End_Object();
}

std::string Point_Text(const OpenMesh::Vec3d& p)
{
    std::ostringstream out;
    // Nine significant digits, so a third prints as 0.333333333. The precision of a stream does
    // not carry over to another, so Write_Text sets it again for its own numbers.
    out.precision(9);
    out << p[0] << " " << p[1] << " " << p[2];
    return out.str();
}

void Write_Text(const std::string& path, const Mesh_Info& info)
{
    // Formatting in a local stream leaves the precision of std::cout unchanged.
    std::ostringstream out;
    out.precision(9);
    out << "model: " << path << "\n"
        << "vertices: " << info.vertices << "\n"
        << "faces: " << info.faces << "\n"
        << "edges: " << info.edges << "\n"
        << "edge length: min " << info.min_edge << " avg " << info.avg_edge << " max "
        << info.max_edge << "\n"
        << "bbox: min " << Point_Text(info.box_min) << " max " << Point_Text(info.box_max) << "\n"
        << "centroid: " << Point_Text(info.centroid) << "\n"
        << "normals: "
        << (info.file_normals     ? "from the file"
            : info.corner_normals ? "computed (the file's differ between the faces at a vertex)"
                                  : "computed (none in the file)")
        << "\n"
        << "repairs when drawn: " << info.points_joined << " points joined, "
        << info.faces_dropped << " repeated faces dropped, " << info.faces_turned
        << " faces turned\n";
    std::cout << out.str();
}

int Run_Info(const Args& args)
{
    bool json = false;
    // Gathers every operand before judging their number, so the message for too many can name the
    // first two.
    std::vector<std::string> models;
    Arg_Cursor cursor(args, Arg_Cursor::With_Operands);
    while (!cursor.Done()) {
        const std::string arg = cursor.Take();
        if (cursor.Is_Operand(arg))
            models.push_back(arg);
        else if (arg == "--json")
            json = true;
        else
            return Usage_Error("info: unknown option '" + arg + "'");
    }
    if (models.empty())
        return Usage_Error("info: missing MODEL (usage: zarvic info MODEL [--json])");
    if (models.size() > 1)
        return Usage_Error("info: one MODEL only, got '" + models[0] + "' and '" + models[1] + "'");
    const std::string& path = models[0];

    std::string problem = File_Problem(path);
    Mesh_Info info;
    // Read_Info runs only for a file that passed the first check. The last test covers a failed
    // read with an empty reason, as from the line "X : ", so that a failure is never taken for
    // success.
    if (problem.empty() && !Read_Info(path, info, problem) && problem.empty())
        problem = "unreadable mesh";
    // The reader's reasons name the file themselves ("m.obj:4: reason").
    if (!problem.empty() && problem.rfind(path + ":", 0) == 0)
        return Usage_Error("info: cannot read " + problem);
    if (!problem.empty())
        return Usage_Error("info: cannot read '" + path + "': " + problem);

    if (json)
        Write_Json(path, info);
    else
        Write_Text(path, info);
    // The stream remembers a failed write, so an error it has recorded by now ends in a failure
    // code.
    return std::cout ? EXIT_DONE : EXIT_FAILED;
}

const Command_Registration registration{
    {"info", "info MODEL [--json]                     counts, edge statistics, bounding box",
     Run_Info}};

} // namespace
} // namespace ZarvicCli
