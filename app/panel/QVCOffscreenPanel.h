#pragma once

#include "app/panel/QVOGLPanelControl.h"
#include "utils/QVCOffscreenContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QVOGLPanel {

// A panel without a window: an EGL context rendering into a framebuffer of any size.
// Repaints happen at once, so a caller can draw and read the pixels back straight away.
class QVCOffscreenPanel : public QVOGLPanelControl {
public:
    // Creates the context; false with Error() set when no OpenGL context can be made.
    bool Create(int width, int height);
    // A framebuffer of its own drawn with a context made before (QVCOffscreenContext::
    // Create_Sharing), so a process making many pictures makes its contexts once.
    bool Create_Sharing(const QVUtils::QVCOffscreenContext& context, int width, int height);
    bool Resize(int width, int height);
    // The context this panel draws with, for another panel to share (Create_Sharing).
    const QVUtils::QVCOffscreenContext& Context() const { return m_Context; }

    bool Make_Current() override;
    void Invalidate() override;
    int Width() const override { return m_Context.Width(); }
    int Height() const override { return m_Context.Height(); }
    const std::string& Error() const { return m_Context.Error(); }

    // For a job that draws and reads its pictures itself and never reads what a repaint
    // leaves: a repaint then still runs the paint for its state (the camera applied and
    // captured, the light updated, the shading computed) but with rasterisation off and
    // without waiting for the renderer.
    bool& Unread_Repaints() { return m_UnreadRepaints; }
    bool Repaints_Read() const override { return !m_UnreadRepaints; }

    // Read-backs of the whole framebuffer, rows from the bottom up.
    std::vector<std::uint8_t> Read_Color_RGBA();
    std::vector<float> Read_Depth();
    std::vector<std::uint8_t> Read_Stencil();

    struct Buffer_Bits {
        int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0;
    };
    Buffer_Bits Query_Buffer_Bits();

private:
    template <class T>
    std::vector<T> Read_Pixels(unsigned int format, unsigned int type, int channels);

    QVUtils::QVCOffscreenContext m_Context;
    bool m_UnreadRepaints = false;
    // The offscreen panel made current last on this thread.
    static thread_local QVCOffscreenPanel* ms_Current;
};

} // namespace QVOGLPanel
