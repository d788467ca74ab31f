#pragma once

#include <cstddef>

namespace QVMesh {

// Options of one mesh read or write. The low bits are OpenMesh's reader/writer options (a
// reader reports what the file carried, e.g. 0x0010 for vertex normals); the high bits below
// are this system's own load steps.
class QVCIOOption {
public:
    enum Flag2 {
        IO_AABB = 0x1000,      // build the bounding box, enlarged by 1 %, after loading
        IO_Centerize = 0x2000, // move the vertex centroid to the origin
        IO_VBO = 0x4000,       // create the vertex buffer after loading
        IO_File_Normals = 0x8000, // reported by a read: the file carried vertex normals
        IO_Orient_Outward = 0x10000, // turn a surface that faces inward (QVCOrientation)
        IO_Corner_Normals = 0x20000, // reported by a read: the file's normals differ between the
                                     // faces at a vertex, so they were set aside
        IO_Weld_Points = 0x40000, // join points at one position (QVCPointWelder)
        IO_Wind_Alike = 0x80000,  // turn faces to wind as their neighbours (QVCFaceWinding)
        IO_Drop_Repeated = 0x100000, // drop faces that repeat an earlier one (QVCRepeatedFaces)
    };
    // OpenMesh gives these bit positions meanings of its own (float colours, custom and status
    // properties), so only the bits below them ever reach its readers and writers.
    static constexpr int kOpenMeshBits = 0x0FFF;

    QVCIOOption(const QVCIOOption&) = default;
    QVCIOOption& operator=(const QVCIOOption&) = default;
    QVCIOOption(int flags, float scale_factor) : m_Flags(flags), m_ScaleFactor(scale_factor) {}

    int& Flags() { return m_Flags; }
    int Flags() const { return m_Flags; }
    bool has_Flag(int flag) const { return (m_Flags & flag) != 0; }

    float get_ScaleFactor() const { return m_ScaleFactor; }
    void set_ScaleFactor(float scale_factor) { m_ScaleFactor = scale_factor; }

    // A mesh with more faces is simplified to this many right after reading; 0: no limit.
    std::size_t get_Max_Faces() const { return m_MaxFaces; }
    void set_Max_Faces(std::size_t faces) { m_MaxFaces = faces; }

private:
    int m_Flags;
    float m_ScaleFactor; // largest box side after loading; |value| <= 1e-6 means no scaling
    std::size_t m_MaxFaces = 0;
};

} // namespace QVMesh
