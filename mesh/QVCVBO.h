#pragma once

#include <cstddef>

namespace QVOGLExt {

// One OpenGL buffer object. Needs a current context with GL_ARB_vertex_buffer_object.
class QVCVBO {
public:
    QVCVBO() = default;
    virtual ~QVCVBO();
    QVCVBO(const QVCVBO&) = delete;
    QVCVBO& operator=(const QVCVBO&) = delete;

    // (Re)allocates the storage with glBufferDataARB; data may be null. False, with a message,
    // when the driver lacks buffers or reports another size than asked for.
    bool Create(const void* data, std::size_t size, unsigned int target, unsigned int usage);

    unsigned int ID() const { return m_ID; }
    unsigned int Target() const { return m_Target; }
    unsigned int Usage() const { return m_Usage; }
    // Set once the buffer holds the data; the render kernel draws from it only then.
    bool& Switch() { return m_Switch; }
    bool Switch() const { return m_Switch; }
    bool is_Valid() const { return m_ID != 0; }

private:
    unsigned int m_ID = 0;
    unsigned int m_Target = 0;
    unsigned int m_Usage = 0;
    bool m_Switch = false;
};

} // namespace QVOGLExt
