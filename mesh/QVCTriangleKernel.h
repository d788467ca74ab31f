#pragma once

#include "mesh/QVCMeshKernel.h"

namespace QVMesh {

// Draws every face as its own GL_TRIANGLES call; needs no preparation.
class QVCTriangleKernel : public QVCMeshKernel {
public:
    void Update(QVCMesh& mesh) override;
    void Render(QVCMesh& mesh) override;
};

} // namespace QVMesh
