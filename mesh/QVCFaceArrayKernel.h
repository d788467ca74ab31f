#pragma once

#include "mesh/QVCMeshKernel.h"

#include <memory>
#include <vector>

namespace QVMesh {

// Draws all faces with one GL_TRIANGLES call over an index array built by Update.
class QVCFaceArrayKernel : public QVCMeshKernel {
public:
    void Update(QVCMesh& mesh) override;
    void Release() override { mp_Indices.reset(); }
    void Render(QVCMesh& mesh) override;

    // Null until Update.
    const std::vector<unsigned int>* get_Indices() const { return mp_Indices.get(); }

private:
    std::unique_ptr<std::vector<unsigned int>> mp_Indices;
};

} // namespace QVMesh
