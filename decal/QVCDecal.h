#pragma once

#include "image/QVCGrid.h"

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <vector>

namespace ZarvicImage {

// One splat: a patch of the surface around a centre vertex, flattened and textured.
// Fields are reached through same-named accessors returning references.
class QVCDecal {
public:
    QVCDecal() { Parameterize_Init(); }
    virtual ~QVCDecal() { Parameterize_Init(); }

    // Forgets the patch: the rectangle and the six lists. Other fields stay.
    void Parameterize_Init()
    {
        m_Rectangle.Clear();
        m_VertexIndices.clear();
        m_FaceIndices.clear();
        m_VertexArray.clear();
        m_FaceArray.clear();
        m_ParameterArray.clear();
        m_TexCoordArray.clear();
    }
    bool is_Patch_Ready() const { return !m_VertexArray.empty() && !m_FaceArray.empty(); }
    bool is_Texture_Ready() const { return !m_TexCoordArray.empty() && m_TextureID != 0; }
    // Draws the patch's triangles with its texture coordinates from client arrays, with the
    // texture, matrices and states the caller has set.
    void Draw_Patch() const;

    OpenMesh::Vec3d& Point2D() { return m_Point2D; }
    OpenMesh::Vec3d& Point3D() { return m_Point3D; }
    int& VertexIdx() { return m_VertexIdx; }
    unsigned int& TextureID() { return m_TextureID; }
    double& Radius() { return m_Radius; }
    double& Radius2() { return m_Radius2; }
    double& Scale() { return m_Scale; }
    // A texture scale to keep instead of the one the patch would give (0: none). A decal that
    // rides on a deforming surface keeps the scale of its first patch, so its ink does not
    // jump in size when a vertex crosses the patch's radius.
    double& Held_Scale() { return m_HeldScale; }
    QVCGrid& Rectangle() { return m_Rectangle; }
    std::vector<int>& VertexIndices() { return m_VertexIndices; }
    std::vector<int>& FaceIndices() { return m_FaceIndices; }
    std::vector<OpenMesh::Vec3d>& VertexArray() { return m_VertexArray; }
    std::vector<unsigned int>& FaceArray() { return m_FaceArray; }
    std::vector<OpenMesh::Vec2d>& ParameterArray() { return m_ParameterArray; }
    std::vector<OpenMesh::Vec2d>& TexCoordArray() { return m_TexCoordArray; }
    const std::vector<OpenMesh::Vec3d>& VertexArray() const { return m_VertexArray; }
    const std::vector<unsigned int>& FaceArray() const { return m_FaceArray; }
    const std::vector<OpenMesh::Vec2d>& TexCoordArray() const { return m_TexCoordArray; }
    unsigned int TextureID() const { return m_TextureID; }
    bool& Visible() { return m_Visible; }
    bool& Boundary() { return m_Boundary; }
    // A view-sized splat: Radius is the radius of its texture circle around Point3D, a point
    // of the surface near the centre vertex, and the patch reaches past that circle. Otherwise
    // the texture is stretched over the patch of vertices within Radius of the centre vertex.
    bool& View_Sized() { return m_ViewSized; }
    // A decal riding a point inside a face rather than its centre vertex: the face and the
    // weights of its corners (in the mesh's face-vertex order), so that it follows the
    // surface from frame to frame. -1: it rides VertexIdx.
    int& Ride_Face() { return m_RideFace; }
    OpenMesh::Vec3d& Ride_Weights() { return m_RideWeights; }

private:
    OpenMesh::Vec3d m_Point2D{0, 0, 0}; // window x, y and depth of the centre
    OpenMesh::Vec3d m_Point3D{0, 0, 0};
    int m_VertexIdx = -1;
    unsigned int m_TextureID = 0;
    double m_Radius = 0.0;
    double m_Radius2 = 0.0;
    double m_Scale = 1.0;
    double m_HeldScale = 0.0;
    QVCGrid m_Rectangle; // window pixels covered by the patch's projected vertices
    std::vector<int> m_VertexIndices; // entry 0 is the centre vertex
    std::vector<int> m_FaceIndices;
    std::vector<OpenMesh::Vec3d> m_VertexArray;
    std::vector<unsigned int> m_FaceArray; // three positions into VertexIndices per face
    std::vector<OpenMesh::Vec2d> m_ParameterArray;
    std::vector<OpenMesh::Vec2d> m_TexCoordArray;
    bool m_Visible = true;
    bool m_Boundary = false;
    bool m_ViewSized = false;
    int m_RideFace = -1;
    OpenMesh::Vec3d m_RideWeights{0, 0, 0};
};

} // namespace ZarvicImage
