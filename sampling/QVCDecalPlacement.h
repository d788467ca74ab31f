#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

namespace ZarvicImage {

class QVCAppMesh;
class QVCDecal;
class QVCDecalParam;
class QVCSampleMask;

// What the samplers do alike to put a decal on a vertex: its position and window projection,
// its radius with the floor at the vertex's longest edge, and its visibility through the
// mask's depth map. Stateless.
class QVCDecalPlacement {
public:
    // Computes the edge statistics of a mesh that has none yet (the radii need them).
    static void Prepare_Mesh(QVCAppMesh& mesh);
    // The current position of vertex v (the mesh's position property of the frame).
    static OpenMesh::Vec3d Position(QVCAppMesh& mesh, int v);
    // r, raised to the longest edge that meets v, so that every decal covers its own vertex's
    // one-ring and the patch builder always has a triangle around the centre.
    static double Floor_At_Longest_Edge(QVCAppMesh& mesh, int v, double r);
    // Jitter_Scale x base, floored unless the decal is view-sized; two draws of the
    // generator. Sets Radius and Radius2.
    static void Set_Radius(QVCDecal& decal, QVCAppMesh& mesh, const QVCDecalParam& param,
                           double base);
    // VertexIdx, Point3D and its projection Point2D (window x, y and depth); the decal rides
    // that vertex.
    static void Set_Vertex(QVCDecal& decal, QVCAppMesh& mesh, int v);
    // The point of face f with corner weights w (face-vertex order) in the current frame.
    static OpenMesh::Vec3d Surface_Position(QVCAppMesh& mesh, int f, const OpenMesh::Vec3d& w);
    // The decal rides that point: Point3D there, Point2D its projection, VertexIdx the corner
    // of the largest weight (where its patch starts).
    static void Set_Surface_Point(QVCDecal& decal, QVCAppMesh& mesh, int f,
                                  const OpenMesh::Vec3d& w);
    // Point2D: the window position and depth of Point3D.
    static void Project_Centre(QVCDecal& decal);
    // Moves the decal to where the point it rides lies in the current frame.
    static void Follow_Surface(QVCDecal& decal, QVCAppMesh& mesh);
    // Visible when the surface that the depth map shows at the decal's pixel lies within
    // tolerance of the decal's own point; invisible off the mask rectangle or without a map.
    static void Set_Visibility(QVCDecal& decal, const QVCSampleMask& mask, double tolerance);
    // How far the decal's point lies from the surface the depth map shows at its pixel, or
    // at the nearest-matching pixel up to reach pixels away in x and y; infinity off the mask
    // rectangle or without a map.
    static double Surface_Gap(const QVCDecal& decal, const QVCSampleMask& mask, int reach);
    // ratio x the length of the mesh's bounding-box diagonal (0 without a box).
    static double Depth_Tolerance(QVCAppMesh& mesh, double ratio);
};

} // namespace ZarvicImage
