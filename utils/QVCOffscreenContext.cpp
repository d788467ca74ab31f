#include "utils/QVCOffscreenContext.h"

#include <GL/glew.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace QVUtils {

namespace {

EGLDisplay Surfaceless_Display()
{
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_platform_display) {
        EGLDisplay d = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                            nullptr);
        if (d != EGL_NO_DISPLAY)
            return d;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

// The EGL context proper; the last framebuffer drawing with it destroys it.
struct QVCOffscreenContext::Egl_Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // The framebuffer whose binding, viewport and matrices the context holds now.
    QVCOffscreenContext* bound = nullptr;

    Egl_Context() = default;
    Egl_Context(const Egl_Context&) = delete;
    Egl_Context& operator=(const Egl_Context&) = delete;
    ~Egl_Context()
    {
        if (context == EGL_NO_CONTEXT)
            return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        // The display stays initialised: EGL shares it per process and other contexts may
        // use it.
    }

    bool Make_Current() const
    {
        return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
    }
};

QVCOffscreenContext::~QVCOffscreenContext() { Destroy(); }

bool QVCOffscreenContext::Fail(const std::string& message)
{
    m_Error = message;
    Destroy();
    return false;
}

bool QVCOffscreenContext::Create(int width, int height)
{
    Destroy();
    if (width <= 0 || height <= 0)
        return Fail("invalid framebuffer size");
    if (!Create_Context())
        return false;
    // Under EGL, GLEW reports "no GLX display" (4) although it has loaded every entry point.
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != 4)
        return Fail("glewInit failed");
    if (!GLEW_VERSION_3_0 && !GLEW_ARB_framebuffer_object)
        return Fail("the OpenGL driver offers no framebuffer objects");
    // The state of a new context, kept for Reset_State.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    return Resize(width, height);
}

bool QVCOffscreenContext::Create_Sharing(const QVCOffscreenContext& other, int width, int height)
{
    if (&other == this) {
        m_Error = "a framebuffer cannot share its own context";
        return false; // and keeps what it has
    }
    Destroy();
    if (!other.m_Shared)
        return Fail("no OpenGL context to share");
    if (width <= 0 || height <= 0)
        return Fail("invalid framebuffer size");
    m_Shared = other.m_Shared;
    if (!m_Shared->Make_Current())
        return Fail("cannot make the OpenGL context current");
    return Resize(width, height);
}

bool QVCOffscreenContext::Reset_State()
{
    if (!Make_Current())
        return false;
    // The saved state belongs to the context without a framebuffer object: restore it there
    // (draw and read buffers are a framebuffer object's own state).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_Shared->bound = nullptr;
    m_Has_Matrices = false;
    glPopClientAttrib();
    glPopAttrib();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (GLenum mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(mode);
        glLoadIdentity();
    }
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    // The framebuffer binding and the viewport are this framebuffer's again.
    return Make_Current();
}

bool QVCOffscreenContext::Create_Context()
{
    EGLDisplay display = Surfaceless_Display();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return Fail("no EGL display");
    m_Shared = std::make_shared<Egl_Context>();
    m_Shared->display = display;
    if (!eglBindAPI(EGL_OPENGL_API))
        return Fail("EGL offers no desktop OpenGL");

    // Surfaceless displays offer pbuffer configurations only (the default asks for windows).
    const EGLint config_attribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, config_attribs, &config, 1, &count) || count < 1)
        return Fail("no EGL configuration for OpenGL");

    const EGLint context_attribs[] = {
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attribs);
    if (context == EGL_NO_CONTEXT)
        return Fail("cannot create an OpenGL compatibility context");
    m_Shared->context = context;
    if (!m_Shared->Make_Current())
        return Fail("cannot make the OpenGL context current");
    return true;
}

bool QVCOffscreenContext::Make_Current()
{
    if (!m_Shared || !m_Shared->Make_Current())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    Take_Over();
    return true;
}

bool QVCOffscreenContext::Resize(int width, int height)
{
    if (!m_Shared || width <= 0 || height <= 0)
        return false;
    Delete_Framebuffer();
    m_Width = width;
    m_Height = height;
    if (!Create_Framebuffer())
        return Fail("incomplete framebuffer");
    Take_Over();
    glViewport(0, 0, width, height);
    return true;
}

// The state a framebuffer keeps for itself in a shared context comes and goes with it; what
// it set stays while it draws, as it would in a context of its own.
void QVCOffscreenContext::Take_Over()
{
    QVCOffscreenContext* previous = m_Shared->bound;
    if (previous == this)
        return;
    if (previous)
        previous->Save_View();
    Restore_View();
    m_Shared->bound = this;
}

namespace {
constexpr GLenum kMatrixModes[3] = {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE};
constexpr GLenum kMatrixQueries[3] = {GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX,
                                      GL_TEXTURE_MATRIX};
} // namespace

void QVCOffscreenContext::Save_View()
{
    for (int i = 0; i < 3; ++i)
        glGetDoublev(kMatrixQueries[i], m_Matrices[i]);
    glGetIntegerv(GL_MATRIX_MODE, &m_Matrix_Mode);
    glGetIntegerv(GL_VIEWPORT, m_Viewport);
    m_Has_Matrices = true;
}

// A framebuffer that never drew starts as a new context does: identity matrices, modelview,
// the whole framebuffer as viewport.
void QVCOffscreenContext::Restore_View()
{
    if (m_Has_Matrices)
        glViewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    else
        glViewport(0, 0, m_Width, m_Height);
    for (int i = 0; i < 3; ++i) {
        glMatrixMode(kMatrixModes[i]);
        if (m_Has_Matrices)
            glLoadMatrixd(m_Matrices[i]);
        else
            glLoadIdentity();
    }
    glMatrixMode(m_Has_Matrices ? static_cast<GLenum>(m_Matrix_Mode) : GL_MODELVIEW);
}

bool QVCOffscreenContext::Create_Framebuffer()
{
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glGenRenderbuffers(1, &m_ColorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_Width, m_Height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m_ColorBuffer);
    glGenRenderbuffers(1, &m_DepthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_Width, m_Height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_DepthStencilBuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void QVCOffscreenContext::Delete_Framebuffer()
{
    if (m_Framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_ColorBuffer);
        glDeleteRenderbuffers(1, &m_DepthStencilBuffer);
    }
    m_Framebuffer = m_ColorBuffer = m_DepthStencilBuffer = 0;
}

void QVCOffscreenContext::Destroy()
{
    if (m_Shared && m_Shared->Make_Current()) {
        Delete_Framebuffer();
        if (m_Shared->bound == this)
            m_Shared->bound = nullptr;
    }
    m_Shared.reset();
    m_Framebuffer = m_ColorBuffer = m_DepthStencilBuffer = 0;
    m_Width = m_Height = 0;
}

} // namespace QVUtils
