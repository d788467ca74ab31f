/*
 * Creates, refills and deletes one buffer object; Create leaves m_Switch to its caller.
 */
#include "mesh/QVCVBO.h"

#include <GL/glew.h>

#include <iostream>

namespace QVOGLExt {

QVCVBO::~QVCVBO()
{
    // GLEW's function pointer is null until the extension is loaded.
    if (m_ID != 0 && glDeleteBuffersARB)
        glDeleteBuffersARB(1, &m_ID);
    m_ID = 0;
    m_Target = 0;
    m_Usage = 0;
    m_Switch = false;
}

bool QVCVBO::Create(const void* data, std::size_t size, unsigned int target, unsigned int usage)
{
    if (!GLEW_ARB_vertex_buffer_object) {
        std::cerr << "QVCVBO::Create : VBO is not supported!\n";
        return false;
    }
    // A later call keeps the buffer's name and replaces its storage.
    if (m_ID == 0)
        glGenBuffersARB(1, &m_ID);
    m_Target = target;
    m_Usage = usage;
    glBindBufferARB(target, m_ID);
    glBufferDataARB(target, static_cast<GLsizeiptrARB>(size), data, usage);
    // The size is read back to notice an allocation that failed; the buffer is then deleted and
    // the ID returns to 0.
    GLint stored = 0;
    glGetBufferParameterivARB(target, GL_BUFFER_SIZE_ARB, &stored);
    if (static_cast<std::size_t>(stored) != size) {
        glDeleteBuffersARB(1, &m_ID);
        m_ID = 0;
        std::cerr << "QVCVBO::Create : Data size is mismatch with input array\n";
    }
    glBindBufferARB(target, 0);
    return m_ID != 0;
}

} // namespace QVOGLExt
