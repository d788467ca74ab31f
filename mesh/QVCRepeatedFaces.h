#pragma once

#include <cstddef>

namespace QVMesh {

struct QVCMeshData;

// Drops every face that repeats an earlier one: the same three vertices, wound either way.
// Files list faces twice when a model was exported twice over, or a surface was made
// double-sided for a renderer that draws only fronts (each face followed by its reverse). A
// halfedge mesh cannot hold the second copy on the first's edges, so it came loose with
// vertices of its own and fought the first for the same pixels: splats landed on single
// loose triangles and the picture fell apart into specks. The first copy is kept; which side
// faces out is left to QVCOrientation, and a surface seen from behind shades by the side
// the camera sees.
class QVCRepeatedFaces {
public:
    // Returns how many faces were dropped.
    static std::size_t Drop(QVCMeshData& data);
};

} // namespace QVMesh
