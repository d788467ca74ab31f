/*
 * Shared helpers for the patch builder tests. A test loads a mesh with Ready_Mesh, places decals
 * on its vertices with New_Decal, runs the builder and then uses All_Marks_Zero to confirm that no
 * vertex or face mark was left behind.
 */
#pragma once

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecal.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace DecalTest {

// An application mesh read from OBJ text (or a model file) and made ready for the patch
// builder: edge statistics, tangent frames, vertex and face flags.
inline std::unique_ptr<ZarvicImage::QVCAppMesh> Ready_Mesh(const std::string& path,
                                                           int flags = 0, float scale = 0.0f)
{
    auto mesh = std::make_unique<ZarvicImage::QVCAppMesh>();
    QVMesh::QVCIOOption option(flags, scale);
    // Callers must check for null before using the mesh.
    if (!mesh->Read_Mesh(path, option))
        return nullptr;
    // The patch builder rejects a mesh that lacks the frames or flags prepared here.
    mesh->Preprocess();
    mesh->Request_TangentPlane();
    mesh->Request_Vertex_Flags();
    mesh->Request_Face_Flags();
    return mesh;
}

inline OpenMesh::Vec3d Point(const ZarvicImage::QVCAppMesh& mesh, int v)
{
    return mesh.property(mesh.get_VPoint_Prop(), mesh.vertex_handle(v));
}

inline ZarvicImage::QVCDecal* New_Decal(const ZarvicImage::QVCAppMesh& mesh, int centre,
                                        double radius)
{
    // The caller owns the decal until a container takes it. The centre counts from 0, whereas OBJ
    // faces count from 1.
    auto* decal = new ZarvicImage::QVCDecal();
    decal->VertexIdx() = centre;
    decal->Point3D() = Point(mesh, centre);
    decal->Radius() = decal->Radius2() = radius;
    return decal;
}

inline testing::AssertionResult All_Marks_Zero(ZarvicImage::QVCAppMesh& mesh)
{
    // Stops at the first nonzero mark; empty flag arrays pass.
    for (std::size_t i = 0; i < mesh.Vertex_Flags().size(); ++i)
        if (mesh.Vertex_Flags()[i] != 0)
            return testing::AssertionFailure() << "vertex " << i << " marked "
                                               << int(mesh.Vertex_Flags()[i]);
    for (std::size_t i = 0; i < mesh.Face_Flags().size(); ++i)
        if (mesh.Face_Flags()[i] != 0)
            return testing::AssertionFailure() << "face " << i << " marked "
                                               << int(mesh.Face_Flags()[i]);
    return testing::AssertionSuccess();
}

} // namespace DecalTest
