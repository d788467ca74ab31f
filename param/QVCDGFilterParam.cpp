/*
 * Describes the decal grid filter: the inherited Enabled switch, then its own four numbers.
 */
#include "param/QVCDGFilterParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCDGFilterParam::Static_Class_Info()
{
    using T = QVCDGFilterParam;
    // Only Least_Shown is bounded, and only from below: At_Least sets the minimum and leaves the
    // maximum untouched.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCDGFilterParam", "Decal Grid Filter Parameters")
            .Inherit<QVCFilterParam>()
            .Property("Thin_Aspect", &T::Thin_Aspect, &T::set_Thin_Aspect)
            .Property("Thin_Ratio", &T::Thin_Ratio, &T::set_Thin_Ratio)
            .Property("Area_Ratio", &T::Area_Ratio, &T::set_Area_Ratio)
            .Property("Least_Shown", &T::Least_Shown, &T::set_Least_Shown).At_Least(0.0)
            .Build();
    return info;
}

} // namespace ZarvicImage
