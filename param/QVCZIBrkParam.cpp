#include "param/QVCZIBrkParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCZIBrkParam::Static_Class_Info()
{
    using T = QVCZIBrkParam;
    // Degree is the dash length as a share of the dash spacing (the breaker's Lnth_Ratio): at
    // 1 a dash fills its whole spacing and the outline stays unbroken, below 0 it is one point.
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCZIBrkParam", "Breaking Parameters")
                                         .Inherit<QVCFilterParam>()
                                         .Property("Degree", &T::Degree, &T::set_Degree)
                                         .Limits(0, 1)
                                         .Build();
    return info;
}

} // namespace ZarvicImage
