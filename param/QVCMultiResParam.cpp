/*
 * Describes the settings of the window-grid layers and creates the nested Perturb object.
 */
#include "param/QVCMultiResParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCMultiResParam::Static_Class_Info()
{
    using T = QVCMultiResParam;
    // Cur_Ratio is hidden because it is working state of the analyzer, not a setting.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCMultiResParam", "Multi-resolution Parameters")
            .Property("Layer", &T::Layer, &T::set_Layer)
            .Property("Base_Ratio", &T::Base_Ratio, &T::set_Base_Ratio)
            .Property("Cur_Ratio", &T::Cur_Ratio, &T::set_Cur_Ratio).Hidden()
            .Property("Min_Object", &T::Min_Object, &T::set_Min_Object)
            .Property("Fewest_Windows", &T::Fewest_Windows, &T::set_Fewest_Windows)
            .Object("Perturb", &T::Perturb)
            .Build();
    return info;
}

// Perturb must exist before its accessor is used, which dereferences it unchecked. These arguments
// replace whatever defaults QVCXFormParam has.
QVCMultiResParam::QVCMultiResParam() : mp_Perturb(std::make_unique<QVCXFormParam>(true, 0.0, 0.75)) {}

QVCMultiResParam::~QVCMultiResParam() = default;

} // namespace ZarvicImage
