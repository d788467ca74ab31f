#pragma once

#include <array>
#include <cstdint>

namespace QVOGLPanel {

using Color4ub = std::array<std::uint8_t, 4>;

struct QVCCameraProp {
    bool Enabled = true;
    double Far = 1000.0;
    double Fov = 45.0;   // vertical field of view in degrees
    double Near = 0.001;
    int Type = 0;        // 0 perspective, 1 orthographic
    double Zoom = 1.0;
};

struct QVCDisplayProp {
    Color4ub Back_Color = {255, 255, 255, 255};
    Color4ub Grid_Axis = {0, 0, 0, 255};
    Color4ub Grid_Line = {105, 105, 105, 255};
    bool Grid_Draw = false;
};

// Requested buffer sizes; a context may give more.
struct QVCPixelFormat {
    int Accumu_Buffer_Bits = 0;
    int Alpha_Buffer_Bits = 6;
    int Stencil_Buffer_Bits = 6;
};

enum class QVEnumMouseButton { None, Left, Right, Middle };

// What starts a trackball action: a mouse button (pressed or not) and/or a key.
struct QVCTrackballTrig {
    QVEnumMouseButton Mouse = QVEnumMouseButton::None;
    bool Mouse_Down = false;
    int Keyboard = 0;
    bool Key_Down = false;
};

struct QVCTrackballProp {
    bool Enabled = true;
    double Delta_Res = 100.0; // pixels of drag per half turn
    double Move_Res = 100.0;  // pixels of drag per unit of panning
    double Zoom_Res = 100.0;  // pixels of drag per doubling of the zoom
    QVCTrackballTrig Rotate_Trigger{QVEnumMouseButton::Left, true, 0, false};
    QVCTrackballTrig Move_Trigger{QVEnumMouseButton::Right, true, 0, false};
    QVCTrackballTrig Zoom_Trigger{QVEnumMouseButton::Middle, true, 0, false};
};

} // namespace QVOGLPanel
