#pragma once

#include "mesh/QVCPrimitiveRender.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// Highlights the edge with the given index.
class QVCEdgeRender : public QVCPrimitiveRender, public QVUtils::QVCSingleton<QVCEdgeRender> {
public:
    void Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a, bool flag_b,
                bool flag_c) override;
};

} // namespace QVMesh
