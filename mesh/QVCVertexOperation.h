#pragma once

#include "mesh/QVCPrimitiveOperation.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// The vertex nearest to the point (the first of equals), or -1 when it is more than 0.01 away.
class QVCVertexOperation : public QVCPrimitiveOperation,
                          public QVUtils::QVCSingleton<QVCVertexOperation> {
public:
    int Find(QVCMesh& mesh, const OpenMesh::Vec3d& point) override;
};

} // namespace QVMesh
