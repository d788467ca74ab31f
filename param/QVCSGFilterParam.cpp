/*
 * Describes the stamp grid filter by taking over the properties of QVCFilterParam and adding
 * Distance_Ratio, so both sets can be edited through one object.
 */
#include "param/QVCSGFilterParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCSGFilterParam::Static_Class_Info()
{
    using T = QVCSGFilterParam;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCSGFilterParam", "Stamp Grid Filter Parameters")
            .Inherit<QVCFilterParam>()
            .Property("Distance_Ratio", &T::Distance_Ratio, &T::set_Distance_Ratio)
            .Build();
    return info;
}

} // namespace ZarvicImage
