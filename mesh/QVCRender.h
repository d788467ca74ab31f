#pragma once

namespace QVMesh {

class QVCMesh;
class QVCMeshKernel;
class QVCRenderKernel;
class QVCRenderInfo;

// A way of drawing a mesh (solid, wireframe, points). Draws nothing without both a render
// kernel and render info.
class QVCRender {
public:
    virtual ~QVCRender() = default;
    virtual void Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel,
                        QVCRenderKernel* render_kernel, QVCRenderInfo* info) = 0;
};

// Draws its component first; subclasses add a pass on top. The component is not owned: it is
// often one of the shared render instances, and whoever builds a decorator chain keeps its
// links alive for as long as a mesh renders with it.
class QVCRenderDec : public QVCRender {
public:
    explicit QVCRenderDec(QVCRender* component = nullptr) { set_Component(component); }
    // Refuses itself (returns null and keeps the old component); else returns the component.
    QVCRender* set_Component(QVCRender* component);
    QVCRender* get_Component() const { return m_Component; }

    void Render(QVCMesh& mesh, QVCMeshKernel* mesh_kernel, QVCRenderKernel* render_kernel,
                QVCRenderInfo* info) override;

private:
    QVCRender* m_Component = nullptr;
};

} // namespace QVMesh
