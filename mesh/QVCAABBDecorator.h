#pragma once

#include "mesh/QVCRender.h"

namespace QVMesh {

// The component, then the mesh's bounding box as thick red lines (when the mesh has a box).
class QVCAABBDecorator : public QVCRenderDec {
public:
    explicit QVCAABBDecorator(QVCRender* component) : QVCRenderDec(component) {}
    void Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel, QVCRenderKernel* render_kernel,
                QVCRenderInfo* info) override;
    void Render_AABB(const QVCMesh& mesh);
};

} // namespace QVMesh
