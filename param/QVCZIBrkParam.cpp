#include "param/QVCZIBrkParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCZIBrkParam::Static_Class_Info()
{
    using T = QVCZIBrkParam;
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCZIBrkParam", "Breaking Parameters")
                                         .Inherit<QVCFilterParam>()
                                         .Property("Degree", &T::Degree, &T::set_Degree)
                                         .Build();
    return info;
}

} // namespace ZarvicImage
