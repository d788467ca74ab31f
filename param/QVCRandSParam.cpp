/*
 * Describes the random sampling parameters to the property system and keeps the derived Cur_Ratio
 * in step. Both setters that feed the ratio end in Update_Cur_Ratio, so writing either field
 * directly would leave it stale.
 */
#include "param/QVCRandSParam.h"

#include "param/QVCClassBuilder.h"

#include <algorithm>

namespace ZarvicImage {

const QVCClassInfo& QVCRandSParam::Static_Class_Info()
{
    using T = QVCRandSParam;
    // The lower limit of Spacing_Radii belongs to this description; set_Spacing_Radii itself
    // stores whatever it is given.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCRandSParam", "Random Sampling Parameters")
            .Property("Density", &T::Density, &T::set_Density)
            .Property("Vertex_Ratio", &T::Vertex_Ratio, &T::set_Vertex_Ratio)
            .Property("Cur_Ratio", &T::Cur_Ratio).Read_Only()
            .Property("Radius_Ratio", &T::Radius_Ratio, &T::set_Radius_Ratio)
            .Property("Depth_Ratio", &T::Depth_Ratio, &T::set_Depth_Ratio)
            .Property("Ring_Size", &T::Ring_Size, &T::set_Ring_Size)
            .Property("Ride_Surface", &T::Ride_Surface, &T::set_Ride_Surface)
            .Property("Spacing_Radii", &T::Spacing_Radii, &T::set_Spacing_Radii).At_Least(0.0)
            .Property("View_Sized", &T::View_Sized, &T::set_View_Sized)
            .Build();
    return info;
}

void QVCRandSParam::set_Density(int value)
{
    m_Density = std::clamp(value, 0, 100);
    Update_Cur_Ratio();
}

void QVCRandSParam::set_Vertex_Ratio(double value)
{
    m_VertexRatio = value;
    Update_Cur_Ratio();
}

// The 0.01 turns the percentage into a fraction: Density 50 with Vertex_Ratio 0.1 gives 0.05, and
// the defaults 100 and 0.1 give the initial 0.1.
void QVCRandSParam::Update_Cur_Ratio() { m_CurRatio = m_Density * m_VertexRatio * 0.01; }

} // namespace ZarvicImage
