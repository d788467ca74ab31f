#include "utils/QVClassic.h"

namespace QVUtils {

bool g_Classic = false;
bool g_Frame_Model = true;
double g_Light_Yaw = -4.0;
double g_Light_Pitch = 12.0;
double g_Square_Yaw = 30.0;
double g_Square_Pitch = 25.0;
double g_Eye_Pitch = 10.0;
bool g_Find_Up = true;
bool g_Mirror_Up = true;
bool g_Long_Side = true;

} // namespace QVUtils
