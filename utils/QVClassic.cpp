#include "utils/QVClassic.h"

namespace QVUtils {

bool g_Classic = false;

} // namespace QVUtils
