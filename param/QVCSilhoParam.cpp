/*
 * Builds, on the first call, the single class description of the silhouette parameters: what
 * QVCLightParam contributes, plus Ratio tied to its getter and setter.
 */
#include "param/QVCSilhoParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCSilhoParam::Static_Class_Info()
{
    using T = QVCSilhoParam;
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCSilhoParam", "Silhouette Parameters")
                                         .Inherit<QVCLightParam>()
                                         .Property("Ratio", &T::Ratio, &T::set_Ratio)
                                         .Build();
    return info;
}

} // namespace ZarvicImage
