/*
 * Passes one set of arguments to the base class's forwarding and then to the shared point
 * instance, so the points are drawn even without a component.
 */
#include "mesh/QVCPointDecorator.h"

#include "mesh/QVCPointRender.h"

namespace QVMesh {

void QVCPointDecorator::Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel,
                              QVCRenderKernel* render_kernel, QVCRenderInfo* info)
{
    QVCRenderDec::Render(mesh, mesh_kernel, render_kernel, info);
    QVCPointRender::InstancePtr()->Render(mesh, mesh_kernel, render_kernel, info);
}

} // namespace QVMesh
