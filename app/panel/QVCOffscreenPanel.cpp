/*
 * Draws into an offscreen context and copies the result back to memory. Every read-back, query and
 * repaint goes through Make_Current first, since OpenGL calls act on whichever context is current
 * on the thread. Invalidate runs the whole paint before it returns, so pixels can be read straight
 * after it unless unread repaints are switched on.
 */
#include "app/panel/QVCOffscreenPanel.h"

#include <GL/glew.h>

namespace QVOGLPanel {

bool QVCOffscreenPanel::Create(int width, int height) { return m_Context.Create(width, height); }

bool QVCOffscreenPanel::Create_Sharing(const QVUtils::QVCOffscreenContext& context, int width,
                                       int height)
{
    return m_Context.Create_Sharing(context, width, height);
}

bool QVCOffscreenPanel::Resize(int width, int height)
{
    return m_Context.Make_Current() && m_Context.Resize(width, height);
}

thread_local QVCOffscreenPanel* QVCOffscreenPanel::ms_Current = nullptr;

bool QVCOffscreenPanel::Make_Current()
{
    if (!m_Context.Make_Current())
        return false;
    // Recorded after the switch has succeeded, so a failure keeps the previous panel on record.
    ms_Current = this;
    return true;
}

void QVCOffscreenPanel::Invalidate()
{
    if (!Make_Current())
        return;
    if (!m_UnreadRepaints) {
        Render_Frame();
        glFinish();
        return;
    }
    glEnable(GL_RASTERIZER_DISCARD);
    Render_Frame();
    // The paint may end with another panel current (the light panel repaints the view):
    // switch rasterisation back on here and leave that panel current, as a full repaint would.
    QVCOffscreenPanel* after = ms_Current;
    // Rasterizer discard is state of one context, so this panel must be current again before it is
    // switched off.
    Make_Current();
    glDisable(GL_RASTERIZER_DISCARD);
    if (after && after != this)
        after->Make_Current();
}

template <class T>
std::vector<T> QVCOffscreenPanel::Read_Pixels(unsigned int format, unsigned int type,
                                              int channels)
{
    // The cast comes first so the product is computed in std::size_t. When the context cannot be
    // made current, the caller gets this full-size buffer of zeros.
    std::vector<T> pixels(static_cast<std::size_t>(Width()) * Height() * channels);
    if (pixels.empty() || !Make_Current())
        return pixels;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // With the default alignment of 4, one-byte stencil rows 5 pixels wide would be padded to 8
    // bytes and overrun the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, Width(), Height(), format, type, pixels.data());
    glPopClientAttrib();
    return pixels;
}

std::vector<std::uint8_t> QVCOffscreenPanel::Read_Color_RGBA()
{
    return Read_Pixels<std::uint8_t>(GL_RGBA, GL_UNSIGNED_BYTE, 4);
}

std::vector<float> QVCOffscreenPanel::Read_Depth()
{
    return Read_Pixels<float>(GL_DEPTH_COMPONENT, GL_FLOAT, 1);
}

std::vector<std::uint8_t> QVCOffscreenPanel::Read_Stencil()
{
    return Read_Pixels<std::uint8_t>(GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, 1);
}

QVCOffscreenPanel::Buffer_Bits QVCOffscreenPanel::Query_Buffer_Bits()
{
    Buffer_Bits bits;
    if (!Make_Current())
        return bits;
    auto query = [](GLenum attachment, GLenum what) {
        // Stays 0 if the query fails.
        GLint v = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &v);
        return static_cast<int>(v);
    };
    bits.red = query(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE);
    bits.green = query(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE);
    bits.blue = query(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE);
    bits.alpha = query(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    bits.depth = query(GL_DEPTH_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    bits.stencil = query(GL_DEPTH_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    return bits;
}

} // namespace QVOGLPanel
