#pragma once

#include "mesh/QVCRender.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// The mesh's edges as lines in the wire colour, unlit.
class QVCWireRender : public QVCRender, public QVUtils::QVCSingleton<QVCWireRender> {
public:
    void Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel, QVCRenderKernel* render_kernel,
                QVCRenderInfo* info) override;
};

} // namespace QVMesh
