/*
 * Describes the decal grid parameters and creates the five nested objects, which are edited in
 * place.
 */
#include "param/QVCDecalGParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCDecalGParam::Static_Class_Info()
{
    using T = QVCDecalGParam;
    // The nested getters come in const and non-const forms. Object's parameter type picks the
    // non-const one, which is what lets the members be edited through the description.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCDecalGParam", "Decal Grid Parameters")
            .Property("Gen_Texture", &T::Gen_Texture, &T::set_Gen_Texture)
            .Property("Bdry_Ratio", &T::Bdry_Ratio, &T::set_Bdry_Ratio)
            .Object("Breaker", &T::Breaker)
            .Object("Gaps", &T::Gaps)
            .Object("Multi_Resolution", &T::Multi_Resolution)
            .Object("Filter", &T::Filter)
            .Object("Perturb", &T::Perturb)
            .Build();
    return info;
}

// All five pointers are filled before the body runs, so the calls in it may dereference them.
// Perturb is passed its starting values, while the others begin with their classes' defaults.
QVCDecalGParam::QVCDecalGParam()
    : mp_Breaker(std::make_unique<QVCBrkParam>()),
      mp_MultiResolution(std::make_unique<QVCMultiResParam>()),
      mp_Filter(std::make_unique<QVCDGFilterParam>()),
      mp_Perturb(std::make_unique<QVCXFormParam>(false, 5.0, 0.005)),
      mp_Gaps(std::make_unique<QVCGapParam>())
{
    // Breaking and filtering are on in a mesh item although their classes default to off.
    mp_Breaker->set_Enabled(true);
    mp_Filter->set_Enabled(true);
}

QVCDecalGParam::~QVCDecalGParam() = default;

} // namespace ZarvicImage
