#pragma once

namespace QVMesh {

class QVCMesh;

// Knows a mesh's connectivity and issues its indexed draw calls. Positions, normals and
// colours come from the arrays the render kernel has set up, so a kernel stays valid while
// positions change.
class QVCMeshKernel {
public:
    virtual ~QVCMeshKernel() = default;
    virtual void Update(QVCMesh& mesh) = 0;
    virtual void Release() {}
    virtual void Render(QVCMesh& mesh) = 0;
};

} // namespace QVMesh
