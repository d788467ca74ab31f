#pragma once

#include "mesh/QVCMesh.h"

#include <OpenMesh/Core/Geometry/VectorT.hh>

namespace ZarvicImage {

// How far a model's surface lies from its mirror image across each of the three planes
// through the middle of its box, square to x, y and z: the mean distance from points spread
// evenly over the surface, mirrored, to the nearest of those points, as a share of the box's
// diagonal; about `spacing` (the same distance between the points themselves, unmirrored)
// for a model mirror-symmetric across that plane, whatever its tessellation. All -1 for a
// surface without area.
struct QVCMirrorGaps {
    OpenMesh::Vec3d gaps{-1.0, -1.0, -1.0};
    double spacing = -1.0;

    static QVCMirrorGaps Of(const QVMesh::QVCMesh& mesh);
};

} // namespace ZarvicImage
