/*
 * Describes the view-sized splat settings to the property system, once, on the first call. Radius
 * and Min_Pixels meet in Splat_Pixels: with the defaults and Radius_Ratio 5, a side of 400 gives
 * 0.025 * 400 = 10 pixels, while a side of 200 gives 5, raised to 6.
 */
#include "param/QVCViewSplatParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCViewSplatParam::Static_Class_Info()
{
    using T = QVCViewSplatParam;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCViewSplatParam", "View-Sized Splat Parameters")
            .Property("Radius", &T::Radius, &T::set_Radius)
            .Property("Min_Pixels", &T::Min_Pixels, &T::set_Min_Pixels)
            .Property("Spacing", &T::Spacing, &T::set_Spacing)
            .Property("Floor", &T::Floor, &T::set_Floor)
            .Property("Stretch", &T::Stretch, &T::set_Stretch)
            .Property("Stretch_Range", &T::Stretch_Range, &T::set_Stretch_Range)
            .Property("Most_Ink", &T::Most_Ink, &T::set_Most_Ink)
            .Property("Size_Floor", &T::Size_Floor, &T::set_Size_Floor)
            .Property("Band_Weight", &T::Band_Weight, &T::set_Band_Weight)
            .Build();
    return info;
}

} // namespace ZarvicImage
