#pragma once

#include "mesh/QVMeshTraits.h"

#include <vector>

namespace QVMesh {

class QVCMesh;
class QVCRenderInfo;

// Highlights one vertex, edge or face given by index, unlit and in its render-info colour,
// with optional neighbourhood: flag a adds the neighbouring vertices (blue points), flag b the
// neighbouring edges (cyan lines), flag c the neighbouring faces (translucent grey). The
// neighbourhood is everything incident to the primitive's own vertices that is not part of it.
class QVCPrimitiveRender {
public:
    virtual ~QVCPrimitiveRender() = default;
    virtual void Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a,
                        bool flag_b, bool flag_c) = 0;

protected:
    struct Primitive {
        std::vector<QVCMeshBase::VertexHandle> vertices;
        std::vector<QVCMeshBase::EdgeHandle> edges;
        std::vector<QVCMeshBase::FaceHandle> faces;
    };
    // Draws the neighbourhood chosen by the flags, then the primitive itself on top.
    static void Draw(QVCMesh& mesh, QVCRenderInfo& info, const Primitive& primitive,
                     bool flag_a, bool flag_b, bool flag_c, float point_size);
};

// Forwards to a component primitive render (not owned).
class QVCPrimitiveRenderDec : public QVCPrimitiveRender {
public:
    explicit QVCPrimitiveRenderDec(QVCPrimitiveRender* component = nullptr)
    {
        set_Component(component);
    }
    QVCPrimitiveRender* set_Component(QVCPrimitiveRender* component);
    QVCPrimitiveRender* get_Component() const { return m_Component; }
    void Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a, bool flag_b,
                bool flag_c) override;

private:
    QVCPrimitiveRender* m_Component = nullptr;
};

} // namespace QVMesh
