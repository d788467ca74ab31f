#pragma once

#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>

namespace QVMesh {

// Double-precision positions and normals; colours stay OpenMesh's three bytes. Every mesh
// carries vertex and face normals from its creation on.
struct QVMeshTraits : public OpenMesh::DefaultTraits {
    typedef OpenMesh::Vec3d Point;
    typedef OpenMesh::Vec3d Normal;
    typedef OpenMesh::Vec3uc Color;

    VertexAttributes(OpenMesh::Attributes::Normal);
    FaceAttributes(OpenMesh::Attributes::Normal);
};

typedef OpenMesh::TriMesh_ArrayKernelT<QVMeshTraits> QVCMeshBase;

} // namespace QVMesh
