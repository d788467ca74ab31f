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
    glPushMatrix();
    for (const Stripifier::Strip& strip : *mp_Stripifier)
        glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(strip.size()), GL_UNSIGNED_INT,
                       strip.data());
    glPopMatrix();
}

} // namespace QVMesh
