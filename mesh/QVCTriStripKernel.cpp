#include "mesh/QVCTriStripKernel.h"

#include <GL/glew.h>

#include <iostream>

namespace QVMesh {

QVCTriStripKernel::~QVCTriStripKernel() { Release(); }

void QVCTriStripKernel::Update(QVCMesh& mesh)
{
    // Strips of an earlier, different connectivity would index vertices that may be gone.
    if (!mesh.is_Valid()) {
        Release();
        return;
    }
    if (!mp_Stripifier || m_Mesh != &mesh) {
        mp_Stripifier = std::make_unique<Stripifier>(mesh);
        m_Mesh = &mesh;
    }
    mp_Stripifier->clear();
    mp_Stripifier->stripify();
    if (!mp_Stripifier->is_valid()) {
        Release();
        std::cerr << "QVCTriStripKernel::Update_Kernel : Triangle strips creation failed.\n";
    }
}

void QVCTriStripKernel::Release()
{
    if (mp_Stripifier)
        mp_Stripifier->clear();
    mp_Stripifier.reset();
    m_Mesh = nullptr;
}

void QVCTriStripKernel::Render(QVCMesh&)
{
    if (!mp_Stripifier)
        return;
    // One call draws the strips in order, exactly as one call per strip would, but the
    // vertex arrays are taken in once instead of once per strip.
    m_Counts.clear();
    m_Starts.clear();
    for (const Stripifier::Strip& strip : *mp_Stripifier) {
        m_Counts.push_back(static_cast<int>(strip.size()));
        m_Starts.push_back(strip.data());
    }
    glPushMatrix();
    if (!m_Counts.empty())
        glMultiDrawElements(GL_TRIANGLE_STRIP, m_Counts.data(), GL_UNSIGNED_INT, m_Starts.data(),
                            static_cast<GLsizei>(m_Counts.size()));
    glPopMatrix();
}

} // namespace QVMesh
