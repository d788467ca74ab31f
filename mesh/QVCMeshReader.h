#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace QVMesh {

// What a model file describes, before it becomes a QVCMesh: positions and triangles (polygons
// are split into fans), every object of the file in one list.
struct QVCMeshData {
    std::vector<OpenMesh::Vec3d> Points;
    std::vector<std::array<int, 3>> Triangles;
    std::size_t Polygons = 0;  // faces as the file has them, before the split
    bool Has_Normals = false;  // the file carried vertex normals
    // The file gave a vertex different normals in different faces (a hard edge written as
    // normals per face corner): one normal per vertex would keep one face's at random, so
    // none are kept and the mesh makes its own, creases included.
    bool Corner_Normals = false;
    // One per point when the file gives vertex normals or colours, else empty.
    std::vector<OpenMesh::Vec3d> Normals;
    std::vector<OpenMesh::Vec3uc> Colors;
};

// Careful readers for the model formats users bring: OBJ, OFF (with its C/N/ST variants),
// PLY (ASCII and both binary byte orders), STL (ASCII and binary) and glTF 2 (.gltf, .glb,
// read through assimp's glTF 2 importer only). A file is read exactly or refused: the error
// names the file, the line (text) or byte offset (binary) and the reason. Nothing but the
// model file is opened, except the buffers of a .gltf that lie in the model's own folder;
// devices, pipes and other non-regular files are never opened, and no count in a file makes
// the reader allocate more than the file's size can justify.
class QVCMeshReader {
public:
    // Files larger than this are refused before they are read.
    static constexpr std::size_t kMaxFileBytes = std::size_t(2) << 30;

    // Lower-case extensions with the dot, in the order dialogs list them.
    static const std::vector<std::string>& Extensions();
    // Whether the file's extension (any case) is one of Extensions().
    static bool Is_Model_File(const std::string& path);
    // "3D models (*.obj *.off ...)|*.obj;*.off;..." for the toolkit's file dialogs.
    static std::string Dialog_Filter();

    // Reads the file; on failure `error` is "FILE:LINE: reason", "FILE: byte N: reason" or
    // "FILE: reason" and `data` is left empty.
    static bool Read(const std::string& path, QVCMeshData& data, std::string& error);
    // The same from bytes already in memory; `name` only picks the format (by extension) and
    // appears in messages. A .gltf read this way may not refer to any other file.
    static bool Read_Bytes(const std::string& bytes, const std::string& name, QVCMeshData& data,
                           std::string& error);

    // The whole of a regular file (no device, pipe or folder), at most kMaxFileBytes.
    static bool Read_Regular_File(const std::string& path, std::string& bytes,
                                  std::string& error);
};

// glTF 2 through assimp (QVCGltfReader.cpp). `folder` is where external buffers may be read
// from; empty allows none.
bool Read_Gltf(const std::string& bytes, const std::string& name, const std::string& folder,
               QVCMeshData& data, std::string& error);

} // namespace QVMesh
