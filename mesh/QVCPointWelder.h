#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QVMesh {

struct QVCMeshData;

// Points at exactly one position become one vertex. Many files repeat a corner in every face
// that has it: STL always, other formats where an exporter splits vertices at seams or writes
// each triangle on its own. Left apart, such a surface is a heap of loose triangles: every
// face shades flat with its own normal and nothing on it can reach past a face. Positions
// are compared exactly (+0 and -0 are one), so points that merely lie close stay apart.
class QVCPointWelder {
public:
    // The index of the first point placed at p, or `next` when p is new (then placed there).
    int Place(OpenMesh::Vec3d p, int next, bool& added);

    // Joins the points of `data` that share a position and lie on a border of the surface as
    // written (an edge of theirs belongs to one triangle only: a seam, a loose triangle), each
    // to the first such point, keeping their order otherwise. Points inside a surface stay
    // apart: joining two of them would pinch two surfaces together at one vertex; so do the
    // corners of a triangle with two corners at one place. Triangles are renumbered. Normals the joined points disagree on are set aside as per-corner
    // normals (Corner_Normals); colours are the first point's. Returns the points joined.
    static std::size_t Weld(QVCMeshData& data);

    // Whether two file normals point the same way (within about half a degree): closer ones
    // are taken for one normal written twice with rounding.
    static bool Same_Direction(const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b);

private:
    void Grow();
    std::size_t Slot_Of(const OpenMesh::Vec3d& p) const;

    // An open-addressed table: each slot holds 1 + an index into m_Keys, or 0 when empty.
    std::vector<std::uint32_t> m_Slots;
    std::vector<OpenMesh::Vec3d> m_Keys;
    std::vector<int> m_Values;
};

} // namespace QVMesh
