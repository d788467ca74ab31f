#pragma once

#include <string>

namespace QVUtils {

// A headless OpenGL compatibility-profile context (EGL on Mesa's surfaceless platform) that
// renders into a framebuffer object with an RGBA8 colour and a DEPTH24_STENCIL8 buffer.
// The application's offscreen panel builds on it; lower layers' tests use it directly.
class QVCOffscreenContext {
public:
    QVCOffscreenContext() = default;
    ~QVCOffscreenContext();
    QVCOffscreenContext(const QVCOffscreenContext&) = delete;
    QVCOffscreenContext& operator=(const QVCOffscreenContext&) = delete;

    // Creates the context, makes it current and sizes the framebuffer; false with a message
    // in Error() when no context can be made.
    bool Create(int width, int height);
    // Reallocates the framebuffer; the context must exist.
    bool Resize(int width, int height);
    bool Make_Current();
    void Destroy();

    bool is_Valid() const { return m_Context != nullptr; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Error() const { return m_Error; }

private:
    bool Fail(const std::string& message);
    bool Create_Context();
    bool Create_Framebuffer();
    void Delete_Framebuffer();

    void* m_Display = nullptr; // EGLDisplay
    void* m_Context = nullptr; // EGLContext
    unsigned int m_Framebuffer = 0;
    unsigned int m_ColorBuffer = 0;
    unsigned int m_DepthStencilBuffer = 0;
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Error;
};

} // namespace QVUtils
