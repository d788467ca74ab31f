/*
 * Publishes the importance sampling settings to the property description and creates the three
 * nested objects which that description reaches by reference. A density below zero is outside the
 * described limit, while set_Density itself stores any int.
 */
#include "param/QVCImptSParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCImptSParam::Static_Class_Info()
{
    using T = QVCImptSParam;
    // Built on the first call, then shared.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCImptSParam", "Importance Sampling Parameters")
            // A factor of the importance map: a negative one samples nothing.
            .Property("Density", &T::Density, &T::set_Density).At_Least(0)
            .Object("Silhouette", &T::Silhouette)
            .Object("Shading", &T::Shading)
            .Object("View", &T::View)
            .Build();
    return info;
}

QVCImptSParam::QVCImptSParam()
    : mp_Silhouette(std::make_unique<QVCSilhoParam>()), mp_Shading(std::make_unique<QVCShadeParam>()),
      mp_View(std::make_unique<QVCViewSplatParam>())
{
}

QVCImptSParam::~QVCImptSParam() = default;

} // namespace ZarvicImage
