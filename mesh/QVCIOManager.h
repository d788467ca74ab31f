#pragma once

#include "mesh/QVCIOOption.h"
#include "mesh/QVMeshTraits.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QVMesh {

class QVCMesh;
struct QVCMeshData;

// Reads meshes with QVCMeshReader (OBJ, OFF, PLY, STL, glTF 2) and OpenMesh's OM files through
// OpenMesh; writes through OpenMesh, and a minimal OBJ itself when the positions live in a
// property other than the standard one. One shared instance (QVCSingleton<QVCIOManager>).
class QVCIOManager {
public:
    virtual ~QVCIOManager() = default;

    // Clears the mesh and fills it from the file. IO_File_Normals comes back set when the file
    // carried vertex normals. A file that cannot be read exactly, has no face, or has a
    // coordinate that is not a finite number is refused, leaves the mesh cleared, and
    // Last_Error() says why ("FILE:LINE: reason").
    virtual bool Read_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    virtual bool Save_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    // Extension points for formats OpenMesh does not handle.
    virtual bool Read_Mesh_Ext(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    virtual bool Save_Mesh_Ext(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);

    // The text after the last full stop (the whole name when there is none), case unchanged.
    std::string get_File_Ext(const std::string& file_name) const;
    // "v x y z" per vertex from the VPoint property and 1-based "f a b c" per live face.
    bool Save_Obj_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);

    // Adds the points and triangles to the mesh. A triangle that would make an edge
    // non-manifold is kept with its own copies of its vertices; one that repeats a vertex is
    // dropped (both with a line on stderr).
    static void Fill_Mesh(QVCMesh& mesh, const QVCMeshData& data);
    // Prints (or holds) each distinct line of the text once, with its count when repeated.
    static void Report_Counted(const std::string& text);

    // What the repairs of a read changed.
    struct Repairs {
        std::size_t Points_Joined = 0, Faces_Dropped = 0, Faces_Turned = 0;
    };
    // The repairs the flags ask for (IO_Weld_Points, IO_Drop_Repeated, IO_Wind_Alike), in
    // the order a read makes them.
    static Repairs Repair(QVCMeshData& data, int flags);

    // Why the last Read_Mesh failed; empty after a success.
    const std::string& Last_Error() const { return m_LastError; }
    // The line a command gives for a file that could not be read, `what` naming its part
    // ("model", "keyframe"): "cannot read keyframe k.obj:4: reason" when the reader's error
    // names the file and its line, else "cannot read keyframe 'k.obj': reason".
    static std::string Read_Problem(const std::string& what, const std::string& file,
                                    const std::string& error);

    // For programs that read one model again and again (a batch of pictures): the mesh the
    // last read of a model file made is kept with the file's bytes, and a read of the same
    // name whose bytes are the same, with the same options, into a mesh with the same
    // properties copies it instead of parsing and connecting the bytes again. The copy is the
    // mesh the read made, so what follows cannot tell the difference; only the reader's
    // warnings are not repeated. glTF models, whose buffers may live in other files, are
    // always read.
    void Keep_Last_Read(bool keep);
    bool Keeps_Last_Read() const { return m_Keep; }

private:
    struct Kept_Read;
    bool Read_Keeping(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    // Fills the mesh and reports in the options what the file had and the mesh kept.
    static void Fill_From(QVCMesh& mesh, const QVCMeshData& data, QVCIOOption& option);

    bool Read_With_OpenMesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    bool Read_With_Reader(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    // What the options ask of a file's data before it becomes the mesh: Repair, then Orient.
    static void Prepare(QVCMeshData& data, const QVCIOOption& option);
    // With IO_Orient_Outward, turns an inward-facing surface outward and says so on stderr.
    static void Orient(QVCMeshData& data, const QVCIOOption& option);
    bool Check_Read(QVCMesh& mesh);

    std::string m_LastError;
    bool m_Keep = false;
    std::shared_ptr<const Kept_Read> mp_Kept;
};

} // namespace QVMesh
