/*
 * Describes the application item's properties under three categories and creates the stamp grid
 * switches it owns.
 */
#include "param/QVCAppProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCAppProp::Static_Class_Info()
{
    using T = QVCAppProp;
    // App_Mode is given its setter and also marked read-only, so its description holds both.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCAppProp", "Application Properties")
            .Property("App_Mode", &T::App_Mode, &T::set_App_Mode).In("Information").Read_Only()
            .Property("Zarvic_Mode", &T::Zarvic_Mode, &T::set_Zarvic_Mode).In("Rendering")
            .Property("See_Through", &T::See_Through, &T::set_See_Through).In("Rendering")
            .Object("StampGrid_Cntr", &T::StampGrid_Cntr).In("Container - Stamp Grid")
            .Build();
    return info;
}

// The container is created here and is not replaced later, so StampGrid_Cntr dereferences it
// without a null check.
QVCAppProp::QVCAppProp() : mp_StampGridCntr(std::make_unique<QVCStampGCntrProp>()) {}

QVCAppProp::~QVCAppProp() = default;

} // namespace ZarvicImage
