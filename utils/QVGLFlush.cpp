/*
 * Counts in the caller's variable and, unlike glFinish, submits without waiting.
 */
#include "utils/QVGLFlush.h"

#include <GL/glew.h>

namespace QVUtils {

void Flush_Every(int& drawn, int every)
{
    if (++drawn % every == 0)
        glFlush();
}

} // namespace QVUtils
