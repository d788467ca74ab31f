/*
 * Describes the shading parameters on top of those inherited from QVCLightParam and creates the
 * two ranges they need. The ranges have no setters here; they are changed in place through their
 * own members or their "MIN,MAX" text.
 */
#include "param/QVCShadeParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCShadeParam::Static_Class_Info()
{
    using T = QVCShadeParam;
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCShadeParam", "Shading Parameters")
                                         .Inherit<QVCLightParam>()
                                         .Object("Dot_Range", &T::Dot_Range)
                                         .Object("Dot_Value", &T::Dot_Value)
                                         .Property("Crease_Angle", &T::Crease_Angle,
                                                   &T::set_Crease_Angle)
                                         .Property("Two_Sided", &T::Two_Sided,
                                                   &T::set_Two_Sided)
                                         .Build();
    return info;
}

// QVCRange has no default constructor, so the starting bands are given here: dot products 0.33 to
// 0.76 and importance values 0.43 to 0.76.
QVCShadeParam::QVCShadeParam()
    : mp_DotRange(std::make_unique<QVCRange>(0.33, 0.76)),
      mp_DotValue(std::make_unique<QVCRange>(0.43, 0.76))
{
}

QVCShadeParam::~QVCShadeParam() = default;

} // namespace ZarvicImage
