/*
 * Counts in the caller's variable and blocks at multiples of a non-zero interval.
 */
#include "utils/QVGLFinish.h"

#include <GL/glew.h>

namespace QVUtils {

void Finish_Every(int& drawn, int every)
{
    if (++drawn % every == 0)
        glFinish();
}

} // namespace QVUtils
