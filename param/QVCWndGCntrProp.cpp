/*
 * Describes the window grid switches to the property system in one description shared by all
 * instances. Perturb is registered like the others, but its setter drops the value, so writing it
 * changes nothing.
 */
#include "param/QVCWndGCntrProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCWndGCntrProp::Static_Class_Info()
{
    using T = QVCWndGCntrProp;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCWndGCntrProp", "Window Grid Container Info")
            .Property("Grid", &T::Grid, &T::set_Grid)
            .Property("Rectangle", &T::Rectangle, &T::set_Rectangle)
            .Property("Selected", &T::Selected, &T::set_Selected)
            .Property("Layer", &T::Layer, &T::set_Layer)
            .Property("Boundary", &T::Boundary, &T::set_Boundary).Hidden()
            .Property("Perturb", &T::Perturb, &T::set_Perturb).Hidden()
            .Build();
    return info;
}

} // namespace ZarvicImage
