#pragma once

#include "utils/MathTypes.h"

namespace ZarvicImage {

// What the per-vertex shading reads of the user's shading parameters: whether shading is on,
// the shading light's direction and the two ranges that step the shade. The application layer
// fills one from its shading parameter object before asking the mesh for shade or importance.
struct QVCShadeInput {
    bool Enabled = true;
    QVUtils::Vec3d Light_Vec{0.0, 0.0, -1.0}; // unit direction the light travels in
    double Dot_Range_Minimum = 0.33;          // below or at: unlit, shade 1
    double Dot_Range_Maximum = 0.76;          // above: fully lit
    double Dot_Value_Minimum = 0.43;          // shade of fully lit vertices
    double Dot_Value_Maximum = 0.76;          // shade of half-lit vertices
};

// Reads a shading parameter object that offers Enabled(), Light() (a QVUtils::QVCLight*,
// may be null), Dot_Range() and Dot_Value() (each with Minimum() and Maximum()).
template <class ShadeParam>
QVCShadeInput Make_Shade_Input(ShadeParam& param)
{
    QVCShadeInput input;
    input.Enabled = param.Enabled();
    if (param.Light())
        input.Light_Vec = param.Light()->Light_Vec();
    input.Dot_Range_Minimum = param.Dot_Range().Minimum();
    input.Dot_Range_Maximum = param.Dot_Range().Maximum();
    input.Dot_Value_Minimum = param.Dot_Value().Minimum();
    input.Dot_Value_Maximum = param.Dot_Value().Maximum();
    return input;
}

} // namespace ZarvicImage
