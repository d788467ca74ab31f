#pragma once

#include "mesh/QVCPrimitiveOperation.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// The first face, in face order, over which the point lies (IfPointInFace).
class QVCFaceOperation : public QVCPrimitiveOperation,
                          public QVUtils::QVCSingleton<QVCFaceOperation> {
public:
    int Find(QVCMesh& mesh, const OpenMesh::Vec3d& point) override;
};

} // namespace QVMesh
