#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <array>
#include <vector>

namespace QVMesh {

// Splits a polygon of a model file into triangles. A convex polygon becomes the fan around
// its first corner, as files expect; a concave one (an L, a letter, a room's floor plan
// written as one face) is cut ear by ear in the plane it lies in, since a fan around a corner
// that does not see the whole polygon lays triangles outside it. Polygons too large to cut
// quickly, not yet placed, or without area keep the fan.
class QVCPolygonSplitter {
public:
    // Appends the triangles of the polygon `corners` (indices into `points`), wound as it is.
    static void Split(const std::vector<OpenMesh::Vec3d>& points, const std::vector<int>& corners,
                      std::vector<std::array<int, 3>>& triangles);

    // Larger polygons are fanned: finding an ear looks at every corner left, and in the worst
    // case at every corner for each ear, so cutting can cost the cube of the corners.
    static constexpr std::size_t kMaxCut = 512;
};

} // namespace QVMesh
