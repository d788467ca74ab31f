#pragma once

namespace QVMesh {

struct QVCMeshData;

// Turns a surface that faces inward to face outward. Files often come inside out (another
// program's winding, a mirrored export): drawn as they are, every face turns its back to the
// light and the viewer, the model shades black and the picture made from its shading goes
// black with it. Whether the surface faces inward is read from the faces themselves: area
// times the alignment of each face's normal with the direction from the surface's centre to
// the face. For a closed surface that sum is three times its signed volume; a surface is
// turned only when the inward part clearly outweighs the outward part, so open or folded
// surfaces without a clear inside are left as they are, while a closed surface is turned
// whenever its signed volume is negative. File normals are judged the same way
// on their own.
class QVCOrientation {
public:
    // The sum above divided by the sum of its terms' sizes: 1 for a convex surface facing
    // out, -1 facing in, near 0 without a clear side (a flat sheet). 0 without faces.
    static double Facing(const QVCMeshData& data);
    // The same for the file's vertex normals, over the vertices; 0 without them.
    static double Normals_Facing(const QVCMeshData& data);
    // Whether every edge is run once each way by the triangles: a closed surface with one
    // side out.
    static bool Closed(const QVCMeshData& data);
    // Facing below -kClearly, or below 0 for a closed surface (its signed volume is then
    // negative: inward for certain).
    static bool Faces_Inward(const QVCMeshData& data);
    // Reverses every triangle when Faces_Inward and negates the normals when Normals_Facing
    // is below -kClearly; true when either was turned.
    static bool Orient_Outward(QVCMeshData& data);

    static constexpr double kClearly = 0.25;

private:
    // Faces_Inward for a surface whose Facing is known.
    static bool Inward(const QVCMeshData& data, double facing);
};

} // namespace QVMesh
