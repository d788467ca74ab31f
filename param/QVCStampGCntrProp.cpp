/*
 * Describes the stamp grid switches to the property system, tying each name to an accessor pair of
 * QVCStampGCntrProp. The description is a function-local static, built on the first call and
 * shared by all instances.
 */
#include "param/QVCStampGCntrProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCStampGCntrProp::Static_Class_Info()
{
    using T = QVCStampGCntrProp;
    // Layer and Perturb_DG belong to this class alone; the other five accessor pairs override
    // virtual ones.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCStampGCntrProp", "Stamp Grid Container Info")
            .Property("Grid", &T::Grid, &T::set_Grid)
            .Property("Rectangle", &T::Rectangle, &T::set_Rectangle)
            .Property("Perturb", &T::Perturb, &T::set_Perturb)
            .Property("Selected", &T::Selected, &T::set_Selected)
            .Property("Boundary", &T::Boundary, &T::set_Boundary).Hidden()
            .Property("Layer", &T::Layer, &T::set_Layer)
            .Property("Perturb_DG", &T::Perturb_DG, &T::set_Perturb_DG)
            .Build();
    return info;
}

} // namespace ZarvicImage
