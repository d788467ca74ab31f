#pragma once

#include "mesh/QVCPrimitiveOperation.h"
#include "utils/QVCSingleton.h"

namespace QVMesh {

// The first edge, in edge order, on which the point lies (IfPointOnEdge).
class QVCEdgeOperation : public QVCPrimitiveOperation,
                          public QVUtils::QVCSingleton<QVCEdgeOperation> {
public:
    int Find(QVCMesh& mesh, const OpenMesh::Vec3d& point) override;
};

} // namespace QVMesh
