/*
 * Describes a light cue and gives it a default light, so Light() is non-null until set_Light is
 * handed an empty pointer. The light is opaque and has no value; Enabled goes through its
 * accessors.
 */
#include "param/QVCLightParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCLightParam::Static_Class_Info()
{
    using T = QVCLightParam;
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCLightParam", "Light Parameters")
                                         .Opaque("Light", "QVCLight").Hidden()
                                         .Property("Enabled", &T::Enabled, &T::set_Enabled)
                                         .Build();
    return info;
}

QVCLightParam::QVCLightParam() : mp_Light(std::make_unique<QVUtils::QVCLight>()) {}

QVCLightParam::~QVCLightParam() = default;

} // namespace ZarvicImage
