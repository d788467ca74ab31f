#pragma once

#include "mesh/QVCRender.h"

namespace QVMesh {

// The component, then the shared point render over it.
class QVCPointDecorator : public QVCRenderDec {
public:
    explicit QVCPointDecorator(QVCRender* component) : QVCRenderDec(component) {}
    void Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel, QVCRenderKernel* render_kernel,
                QVCRenderInfo* info) override;
};

} // namespace QVMesh
