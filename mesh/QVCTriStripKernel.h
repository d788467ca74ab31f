#pragma once

#include "mesh/QVCMeshKernel.h"
#include "mesh/QVCMesh.h"

#include <OpenMesh/Tools/Utils/StripifierT.hh>

#include <memory>
#include <vector>

namespace QVMesh {

// Draws the mesh as OpenMesh triangle strips, computed once per Update.
class QVCTriStripKernel : public QVCMeshKernel {
public:
    typedef OpenMesh::StripifierT<QVCMesh> Stripifier;

    ~QVCTriStripKernel() override;
    void Update(QVCMesh& mesh) override;
    void Release() override;
    void Render(QVCMesh& mesh) override;

    // Null until a successful Update.
    const Stripifier* get_Stripifier() const { return mp_Stripifier.get(); }

private:
    std::unique_ptr<Stripifier> mp_Stripifier;
    const QVCMesh* m_Mesh = nullptr; // the mesh the stripifier is bound to
    // Every strip's length and indices, for drawing them all in one call.
    std::vector<int> m_Counts;
    std::vector<const void*> m_Starts;
};

} // namespace QVMesh
