#pragma once

#include "mesh/QVCRender.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// The mesh's vertices as points in the vertex colour, unlit; draws the arrays directly
// without the mesh kernel.
class QVCPointRender : public QVCRender, public QVUtils::QVCSingleton<QVCPointRender> {
public:
    void Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel, QVCRenderKernel* render_kernel,
                QVCRenderInfo* info) override;
};

} // namespace QVMesh
