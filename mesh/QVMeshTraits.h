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

// Property arrays of OpenMesh vectors are instantiated once, in QVCMesh.cpp: growing one
// default-constructs vectors uninitialised on purpose, which GCC reports wherever the class is
// instantiated.
extern template class OpenMesh::PropertyT<OpenMesh::Vec2f>;
extern template class OpenMesh::PropertyT<OpenMesh::Vec2d>;
extern template class OpenMesh::PropertyT<OpenMesh::Vec3f>;
extern template class OpenMesh::PropertyT<OpenMesh::Vec3d>;
extern template class OpenMesh::PropertyT<OpenMesh::Vec3uc>;
extern template class OpenMesh::PropertyT<OpenMesh::Vec4uc>;
