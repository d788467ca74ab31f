#pragma once

#include <string>

namespace ZarvicGui {

// Initialises GLEW for the current context. Kept apart from the Qt OpenGL headers, which
// cannot share a translation unit with glew.h.
bool Init_Glew(std::string& error);

} // namespace ZarvicGui
