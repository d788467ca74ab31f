/*
 * Fills in the default colours, sizes and modes, and stores the colour of the current pass.
 */
#include "mesh/QVCRenderInfo.h"

#include <GL/glew.h>

#include <cstring>

namespace QVMesh {

void QVCRenderInfo::set_Default_Info()
{
    // The internal colour is not reset here; in a new object it stays zero until set.
    m_ColorMode = UNIFORM_COLOR;
    m_ShadeMode = GL_SMOOTH;
    m_LightMode = true;
    m_PointSize = 2.0f;
    m_LineSize = 2.0f;
    Set(m_MeshColor, 100, 149, 237, 255);
    Set(m_WireColor, 20, 20, 20, 255);
    Set(m_VertexColor, 255, 0, 0, 255);
    Set(m_FaceColor, 255, 0, 0, 255);
    Set(m_EdgeColor, 255, 0, 0, 255);
}

void QVCRenderInfo::set_Internal_Color(const unsigned char* rgba)
{
    // Null keeps the previous colour.
    if (rgba)
        std::memcpy(m_InternalColor, rgba, 4);
}

} // namespace QVMesh
