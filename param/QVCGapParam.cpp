/*
 * Describes the five numbers that shape the gaps in the outline. They are registered without
 * limits, so the ceiling on the total gap share is not part of this description.
 */
#include "param/QVCGapParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCGapParam::Static_Class_Info()
{
    using T = QVCGapParam;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCGapParam", "Outline Gap Parameters")
            .Property("Base_Share", &T::Base_Share, &T::set_Base_Share)
            .Property("Share_Per_Degree", &T::Share_Per_Degree, &T::set_Share_Per_Degree)
            .Property("Length", &T::Length, &T::set_Length)
            .Property("Depth", &T::Depth, &T::set_Depth)
            .Property("Area_Ratio", &T::Area_Ratio, &T::set_Area_Ratio)
            .Build();
    return info;
}

} // namespace ZarvicImage
