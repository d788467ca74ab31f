#include "gui/QVGlew.h"

#include <GL/glew.h>

namespace ZarvicGui {

bool Init_Glew(std::string& error)
{
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // Without a GLX display (EGL platforms) GLEW reports this although it filled its tables.
    if (result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY)
        return true;
    error = reinterpret_cast<const char*>(glewGetErrorString(result));
    return false;
}

} // namespace ZarvicGui
