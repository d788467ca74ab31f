#pragma once

#include "mesh/QVCIOOption.h"

#include <string>

namespace QVMesh {

class QVCMesh;

// Reads and writes meshes through OpenMesh (OBJ, OFF, PLY, STL, OM) and writes a minimal OBJ
// itself when the positions live in a property other than the standard one. One shared
// instance (QVCSingleton<QVCIOManager>).
class QVCIOManager {
public:
    virtual ~QVCIOManager() = default;

    // Clears the mesh and fills it from the file. The option's OpenMesh bits come back as the
    // reader reported them (vertex normals, colours). A file without any face, or with a
    // coordinate that is not a finite number, is refused and leaves the mesh cleared.
    virtual bool Read_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    virtual bool Save_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    // Extension points for formats OpenMesh does not handle.
    virtual bool Read_Mesh_Ext(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    virtual bool Save_Mesh_Ext(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);

    // The text after the last full stop (the whole name when there is none), case unchanged.
    std::string get_File_Ext(const std::string& file_name) const;
    // "v x y z" per vertex from the VPoint property and 1-based "f a b c" per live face.
    bool Save_Obj_Mesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);

private:
    bool Read_With_OpenMesh(QVCMesh& mesh, const std::string& file_name, QVCIOOption& option);
    bool Check_Read(QVCMesh& mesh, const std::string& file_name);
};

} // namespace QVMesh
