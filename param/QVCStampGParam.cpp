/*
 * Describes the stamp grid parameters by name for the property grid and setting paths, and creates
 * the three nested objects with their starting values.
 */
#include "param/QVCStampGParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCStampGParam::Static_Class_Info()
{
    using T = QVCStampGParam;
    // Built once, on the first call, and shared by every instance: it holds member pointers, not
    // values.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCStampGParam", "Stamp Grid Parameters")
            .Property("Base_Prob", &T::Base_Prob, &T::set_Base_Prob)
            .Property("Cur_Prob", &T::Cur_Prob, &T::set_Cur_Prob).Hidden()
            .Object("Perturb_SG", &T::Perturb_SG)
            .Object("Perturb_DG", &T::Perturb_DG)
            .Object("Filter", &T::Filter)
            .Property("Touch_As_Object", &T::Touch_As_Object, &T::set_Touch_As_Object)
            .Property("Background_Trials", &T::Background_Trials, &T::set_Background_Trials)
            .Property("Turn_Splats", &T::Turn_Splats, &T::set_Turn_Splats)
            .Property("Half_Turns", &T::Half_Turns, &T::set_Half_Turns)
            .Build();
    return info;
}

// The accessors dereference these pointers unchecked, so all three must exist from construction
// on. Stamp copies may take a whole turn, their splats only 36 degrees.
QVCStampGParam::QVCStampGParam()
    : mp_PerturbSG(std::make_unique<QVCXFormParam>(true, 360.0, 0.75)),
      mp_PerturbDG(std::make_unique<QVCXFormParam>(true, 36.0, 0.05)),
      mp_Filter(std::make_unique<QVCSGFilterParam>())
{
    mp_Filter->set_Enabled(true);
    // Twice the filter class's own default of 0.05, so copies keep further from the object.
    mp_Filter->set_Distance_Ratio(0.1);
}

QVCStampGParam::~QVCStampGParam() = default;

} // namespace ZarvicImage
