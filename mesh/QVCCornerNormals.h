#pragma once

#include "mesh/QVMeshTraits.h"

#include <cstddef>

namespace QVMesh {

// Normals of a mesh's face corners that keep its hard edges. An edge is a crease when its two
// faces turn further apart than the crease angle; around each vertex the faces fall into fans
// that no crease or border separates, and each corner takes the normalised sum of the unit face
// normals of its own fan. A vertex whose faces form one fan keeps its vertex normal unchanged
// (a single crease ending at a vertex does not split it), so a smooth surface shades exactly as
// with vertex normals alone.
class QVCCornerNormals {
public:
    using FNormals = OpenMesh::FPropHandleT<OpenMesh::Vec3d>;
    using VNormals = OpenMesh::VPropHandleT<OpenMesh::Vec3d>;
    using HNormals = OpenMesh::HPropHandleT<OpenMesh::Vec3d>;

    // Fills `corners` for every halfedge with a face: the corner of that face at the halfedge's
    // end vertex. Returns how many vertices were split into two or more fans.
    static std::size_t Compute(QVCMeshBase& mesh, FNormals faces, VNormals vertices,
                               double crease_degrees, HNormals corners);

    // Whether the faces of the edge turn further apart than cos_crease allows.
    static bool Is_Crease(const QVCMeshBase& mesh, FNormals faces, QVCMeshBase::EdgeHandle e,
                          double cos_crease);
};

} // namespace QVMesh
