/*
 * Holds a replaceable component that answers Find; setting the object as its own component, which
 * would recurse without end, is refused.
 */
#include "mesh/QVCPrimitiveOperation.h"

namespace QVMesh {

QVCPrimitiveOperation* QVCPrimitiveOperationDec::set_Component(QVCPrimitiveOperation* component)
{
    if (component == this)
        return nullptr;
    m_Component = component;
    return m_Component;
}

int QVCPrimitiveOperationDec::Find(QVCMesh& mesh, const OpenMesh::Vec3d& point)
{
    return m_Component ? m_Component->Find(mesh, point) : -1;
}

} // namespace QVMesh
