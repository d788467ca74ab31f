#pragma once

#include <cstddef>
#include <string>

namespace QVMesh {

class QVCMesh;

// Reduces a mesh denser than its picture can show. Splats are placed for the screen, not for
// the mesh's vertices: a mesh of a few million faces drawn in a view of a few hundred
// thousand pixels carries nothing the picture can use, and its sub-pixel faces starve the
// analysis of the stamp grids. Edge collapses ordered by quadric error keep the shape.
class QVCMeshSimplifier {
public:
    // The face budget for a view of width x height pixels: one face per ten pixels (40,300
    // at 726 x 555), never fewer than kLeastFaces. Pictures of one shape made from meshes
    // within this budget differ little in ink; far denser ones lose the coarse stamp layers.
    static constexpr std::size_t kLeastFaces = 20000;
    static std::size_t Face_Budget(int width, int height);

    // Clusters the mesh until it has at most max_faces faces. Returns true when the mesh
    // changed; `note` then says from what to what.
    static bool Simplify(QVCMesh& mesh, std::size_t max_faces, std::string& note);
};

} // namespace QVMesh
