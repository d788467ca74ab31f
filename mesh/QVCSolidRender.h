#pragma once

#include "mesh/QVCRender.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// Filled, lit (unless the render info turns lighting off) and pushed back by a polygon offset
// so that a wireframe or point pass drawn over it stays visible.
class QVCSolidRender : public QVCRender, public QVUtils::QVCSingleton<QVCSolidRender> {
public:
    void Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel, QVCRenderKernel* render_kernel,
                QVCRenderInfo* info) override;
};

} // namespace QVMesh
