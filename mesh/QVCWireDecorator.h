#pragma once

#include "mesh/QVCRender.h"

namespace QVMesh {

// The component, then the shared wire render over it.
class QVCWireDecorator : public QVCRenderDec {
public:
    explicit QVCWireDecorator(QVCRender* component) : QVCRenderDec(component) {}
    void Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel, QVCRenderKernel* render_kernel,
                QVCRenderInfo* info) override;
};

} // namespace QVMesh
