#pragma once

namespace QVMesh {

class QVCMesh;
class QVCMeshKernel;
class QVCRenderInfo;

// Sets up the vertex, normal and colour arrays of a mesh (from its vertex buffer when it has a
// filled one, else straight from its property arrays) around the mesh kernel's draw calls.
// One shared instance serves every mesh.
class QVCRenderKernel {
public:
    virtual ~QVCRenderKernel() = default;
    virtual void Begin(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info);
    virtual void End(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info);
    virtual void Render(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info);
};

// Forwards to a component render kernel (not owned).
class QVCRenderKernelDec : public QVCRenderKernel {
public:
    explicit QVCRenderKernelDec(QVCRenderKernel* component = nullptr) { set_Component(component); }
    // Refuses itself (returns null and keeps the old component); else returns the component.
    QVCRenderKernel* set_Component(QVCRenderKernel* component);
    QVCRenderKernel* get_Component() const { return m_Component; }

    void Begin(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info) override;
    void End(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info) override;
    void Render(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info) override;

private:
    QVCRenderKernel* m_Component = nullptr;
};

} // namespace QVMesh
