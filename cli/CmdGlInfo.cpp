// zarvic gl-info: what the offscreen OpenGL context offers.
#include "app/panel/QVCOffscreenPanel.h"
#include "cli/Command.h"

#include <GL/glew.h>

#include <iostream>

namespace ZarvicCli {
namespace {

// glGetString returns null on an error, and streaming a null char pointer is undefined, so a fixed
// text takes its place.
const char* Gl_String(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "(unknown)";
}

int Run_Gl_Info(const Args& args)
{
    if (!args.empty())
        return Usage_Error("gl-info takes no arguments");
    // The gl calls below need a context, so they come after Create has succeeded, and the panel
    // stays in scope until the last of them. Nothing is drawn, so a small size will do.
    QVOGLPanel::QVCOffscreenPanel panel;
    if (!panel.Create(64, 64)) {
        std::cerr << "QVCOffscreenPanel::Create: " << panel.Error() << "\n";
        return EXIT_FAILED;
    }
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    const auto bits = panel.Query_Buffer_Bits();
    // The profile is a bit mask: the compatibility bit is tested on its own, and a mask without it
    // prints as "core".
    std::cout << "vendor: " << Gl_String(GL_VENDOR) << "\n"
              << "renderer: " << Gl_String(GL_RENDERER) << "\n"
              << "version: " << Gl_String(GL_VERSION) << "\n"
              << "profile: "
              << ((profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) ? "compatibility" : "core")
              << "\n"
              << "color bits: " << bits.red << " " << bits.green << " " << bits.blue << " "
              << bits.alpha << "\n"
              << "depth bits: " << bits.depth << "\n"
              << "stencil bits: " << bits.stencil << "\n";
    return EXIT_DONE;
}

const Command_Registration registration{
    {"gl-info", "gl-info                      renderer, version and buffer bits of the offscreen context",
     Run_Gl_Info}};

} // namespace
} // namespace ZarvicCli
