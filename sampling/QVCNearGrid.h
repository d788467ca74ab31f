#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ZarvicImage {

// Points binned in cubes as wide as one distance, so that whether any of them lies closer
// than that distance to a point is answered from the 27 cubes around it instead of from
// every point: the samplers thin every vertex of a mesh against the decals kept so far.
class QVCNearGrid {
public:
    // A distance of 0 or less (or not a number) finds nothing near.
    explicit QVCNearGrid(double distance);

    void Add(const OpenMesh::Vec3d& p);
    // True when a point added lies closer than the distance to p (strictly).
    bool Has_Near(const OpenMesh::Vec3d& p) const;

private:
    struct Cell {
        std::int64_t i, j, k;
        bool operator==(const Cell& o) const { return i == o.i && j == o.j && k == o.k; }
    };
    struct Cell_Hash {
        std::size_t operator()(const Cell& c) const;
    };
    Cell Cell_Of(const OpenMesh::Vec3d& p) const;

    double m_Distance;
    std::unordered_map<Cell, std::vector<OpenMesh::Vec3d>, Cell_Hash> m_Cells;
};

} // namespace ZarvicImage
