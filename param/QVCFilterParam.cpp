/*
 * Describes the single Enabled switch; derived classes copy this list through Inherit, so a
 * property added here appears in them too.
 */
#include "param/QVCFilterParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCFilterParam::Static_Class_Info()
{
    using T = QVCFilterParam;
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCFilterParam", "Filter Parameters")
                                         .Property("Enabled", &T::Enabled, &T::set_Enabled)
                                         .Build();
    return info;
}

} // namespace ZarvicImage
