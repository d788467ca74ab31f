#pragma once

#include "mesh/QVCPrimitiveRender.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// Highlights the face with the given index.
class QVCFaceRender : public QVCPrimitiveRender, public QVUtils::QVCSingleton<QVCFaceRender> {
public:
    void Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a, bool flag_b,
                bool flag_c) override;
};

} // namespace QVMesh
