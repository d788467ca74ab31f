#pragma once

#include <cstddef>

namespace QVMesh {

struct QVCMeshData;

// Makes the faces of each connected surface wind alike. Some files wind a share of their
// faces the other way (hand-edited or stitched models, exports of triangle soups): every edge
// between two such faces runs the same way twice, which a halfedge mesh cannot hold, so each
// of them came loose from its neighbours with vertices of its own, and its normal pointed
// into the surface, shading it as a speckle of black triangles. Faces are turned to agree
// with their neighbours across every edge that exactly two faces share; of the two windings
// a surface can take, the one most of its faces already have is kept, so a surface wound
// alike is never touched and which side faces out is left to QVCOrientation.
class QVCFaceWinding {
public:
    // Turns the faces that disagree; returns how many were turned.
    static std::size_t Make_Alike(QVCMeshData& data);
};

} // namespace QVMesh
