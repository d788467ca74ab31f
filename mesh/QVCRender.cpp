/*
 * Hands Render on to a replaceable component and draws nothing without one.
 */
#include "mesh/QVCRender.h"

namespace QVMesh {

QVCRender* QVCRenderDec::set_Component(QVCRender* component)
{
    // Null is not refused but clears the component, so a null result can mean either.
    if (component == this)
        return nullptr;
    m_Component = component;
    return m_Component;
}

void QVCRenderDec::Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel,
                          QVCRenderKernel* render_kernel, QVCRenderInfo* info)
{
    if (m_Component)
        m_Component->Render(mesh, mesh_kernel, render_kernel, info);
}

} // namespace QVMesh
