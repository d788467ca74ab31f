/*
 * Defines the process-wide picture switches with their defaults, and copies them out to a snapshot
 * and back, so temporary changes can be undone.
 */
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

Picture_Switches Picture_Switches::Now()
{
    // Filled by position, so the order must match the member declarations; two swapped doubles
    // would compile unnoticed.
    return {g_Classic,    g_Frame_Model,  g_Light_Yaw, g_Light_Pitch, g_Square_Yaw,
            g_Square_Pitch, g_Eye_Pitch, g_Find_Up,   g_Mirror_Up,   g_Long_Side};
}

void Picture_Switches::Apply() const
{
    // Overwrites all ten globals, including any changed since the snapshot was taken.
    g_Classic = classic;
    g_Frame_Model = frame_model;
    g_Light_Yaw = light_yaw;
    g_Light_Pitch = light_pitch;
    g_Square_Yaw = square_yaw;
    g_Square_Pitch = square_pitch;
    g_Eye_Pitch = eye_pitch;
    g_Find_Up = find_up;
    g_Mirror_Up = mirror_up;
    g_Long_Side = long_side;
}

} // namespace QVUtils
