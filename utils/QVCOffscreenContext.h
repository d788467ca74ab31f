#pragma once

#include <memory>
#include <string>

namespace QVUtils {

// A headless OpenGL compatibility-profile context (EGL on Mesa's surfaceless platform) that
// renders into a framebuffer object with an RGBA8 colour and a DEPTH24_STENCIL8 buffer.
// The application's offscreen panel builds on it; lower layers' tests use it directly.
// Several framebuffers may draw with one context (Create_Sharing): making the context costs
// far more than a framebuffer, and a process that draws many pictures keeps it.
class QVCOffscreenContext {
public:
    QVCOffscreenContext() = default;
    ~QVCOffscreenContext();
    QVCOffscreenContext(const QVCOffscreenContext&) = delete;
    QVCOffscreenContext& operator=(const QVCOffscreenContext&) = delete;

    // Creates the context, makes it current and sizes the framebuffer; false with a message
    // in Error() when no context can be made.
    bool Create(int width, int height);
    // A framebuffer of its own drawn with the context of `other` (which must be valid); the
    // context lives while any framebuffer drawing with it does. The two share the OpenGL
    // state but for what Make_Current hands over when it switches framebuffers: the
    // framebuffer binding, the viewport and the projection, modelview and texture matrices,
    // each framebuffer's own as with a context of its own.
    bool Create_Sharing(const QVCOffscreenContext& other, int width, int height);
    // Reallocates the framebuffer; the context must exist.
    bool Resize(int width, int height);
    bool Make_Current();
    void Destroy();
    // Puts the OpenGL state back as the context had it when it was made (saved then on the
    // attribute stacks), matrices to identity, no program or buffer bound: whoever draws
    // next draws exactly as with a new context. Makes the context current.
    bool Reset_State();

    bool is_Valid() const { return m_Shared != nullptr; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Error() const { return m_Error; }

private:
    struct Egl_Context;

    bool Fail(const std::string& message);
    bool Create_Context();
    bool Create_Framebuffer();
    void Delete_Framebuffer();
    void Take_Over();
    void Save_View();
    void Restore_View();

    std::shared_ptr<Egl_Context> m_Shared;
    unsigned int m_Framebuffer = 0;
    unsigned int m_ColorBuffer = 0;
    unsigned int m_DepthStencilBuffer = 0;
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Error;
    // What Take_Over hands back: viewport and matrices kept while another framebuffer draws.
    bool m_Has_Matrices = false;
    double m_Matrices[3][16] = {};
    int m_Matrix_Mode = 0;
    int m_Viewport[4] = {};
};

} // namespace QVUtils
