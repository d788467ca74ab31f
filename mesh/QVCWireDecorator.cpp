/*
 * Adds a wire pass to another render, with the same mesh, kernels and info; the component goes
 * first so the lines land over it.
 */
#include "mesh/QVCWireDecorator.h"

#include "mesh/QVCWireRender.h"

namespace QVMesh {

void QVCWireDecorator::Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel,
                              QVCRenderKernel* render_kernel, QVCRenderInfo* info)
{
    QVCRenderDec::Render(mesh, mesh_kernel, render_kernel, info);
    QVCWireRender::InstancePtr()->Render(mesh, mesh_kernel, render_kernel, info);
}

} // namespace QVMesh
