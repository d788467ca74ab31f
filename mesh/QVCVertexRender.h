#pragma once

#include "mesh/QVCPrimitiveRender.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// Highlights the vertex with the given index.
class QVCVertexRender : public QVCPrimitiveRender, public QVUtils::QVCSingleton<QVCVertexRender> {
public:
    void Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a, bool flag_b,
                bool flag_c) override;
};

} // namespace QVMesh
