/*
 * Describes the silhouette breaking parameters: the inherited Enabled switch first, then six
 * numbers, all registered without limits.
 */
#include "param/QVCBrkParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCBrkParam::Static_Class_Info()
{
    using T = QVCBrkParam;
    // Inherit has to come before the Property calls: it assigns the base's whole property list to
    // this one, so anything added earlier would be lost.
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCBrkParam", "Breaking Parameters")
                                         .Inherit<QVCFilterParam>()
                                         .Property("Mag_Ratio", &T::Mag_Ratio, &T::set_Mag_Ratio)
                                         .Property("Smpl_Ratio", &T::Smpl_Ratio, &T::set_Smpl_Ratio)
                                         .Property("Lnth_Ratio", &T::Lnth_Ratio, &T::set_Lnth_Ratio)
                                         .Property("Dist_Ratio", &T::Dist_Ratio, &T::set_Dist_Ratio)
                                         .Property("Area_Ratio", &T::Area_Ratio, &T::set_Area_Ratio)
                                         .Property("Line_Thick", &T::Line_Thick, &T::set_Line_Thick)
                                         .Build();
    return info;
}

} // namespace ZarvicImage
