#pragma once

#include "utils/MathTypes.h"

namespace QVMesh {
class QVCMesh;
}

namespace ZarvicImage {

// Draws a mesh in one grey lit by a directional light, evaluated per pixel: grey =
// max(0, -L . n) with n the interpolated vertex normal made unit again at each pixel and L the
// direction the light travels in, both in the mesh's own coordinates (as the per-vertex shading
// reads them). Uses the current matrices and draws every face with a small GLSL program in
// place of the fixed lighting, whatever the mesh's display settings; colour and depth are
// written, nothing else changes. Two-sided, the faces of an open mesh that the camera sees
// from behind shade with their normals turned (a closed mesh never shows them).
class QVCShadedRender {
public:
    // False, with a report, when the program cannot be built in the current context.
    static bool Render(QVMesh::QVCMesh& mesh, const QVUtils::Vec3d& light_vec,
                       bool two_sided = true);
};

} // namespace ZarvicImage
