#include "utils/QVClassic.h"

namespace QVUtils {

bool g_Classic = false;
bool g_Frame_Model = true;

} // namespace QVUtils
