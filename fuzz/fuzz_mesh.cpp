// Mesh loading from bytes: the reader of one format (ZARVIC_FUZZ_EXT) and the mesh built from
// what it read, as QVCIOManager::Read_Mesh does for a file.
#include "mesh/QVCIOManager.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCMeshReader.h"
#include "mesh/QVCOrientation.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const bool quiet = [] {
        std::cerr.setstate(std::ios::failbit); // the importer's notes on skipped faces
        return true;
    }();
    (void)quiet;
    QVMesh::QVCMeshData data;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    if (!QVMesh::QVCMeshReader::Read_Bytes(text, std::string("fuzz") + ZARVIC_FUZZ_EXT, data,
                                           error)) {
        if (error.empty())
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    auto check = [&data] {
        for (const auto& t : data.Triangles)
            for (int v : t)
                if (v < 0 || static_cast<std::size_t>(v) >= data.Points.size())
                    __builtin_trap();
        if (!data.Normals.empty() && data.Normals.size() != data.Points.size())
            __builtin_trap();
    };
    check();
    // The repairs a default read makes, in its order.
    QVMesh::QVCIOManager::Repair(data, QVMesh::QVCIOOption::IO_Weld_Points |
                                           QVMesh::QVCIOOption::IO_Drop_Repeated |
                                           QVMesh::QVCIOOption::IO_Wind_Alike);
    check();
    QVMesh::QVCOrientation::Orient_Outward(data);
    QVMesh::QVCMesh mesh;
    QVMesh::QVCIOManager::Fill_Mesh(mesh, data);
    return 0;
}
