/*
 * Describes the switches for a mesh item's decal grids: which container is drawn, what is drawn of
 * its grids, and which grid is selected.
 */
#include "param/QVCDecalGCntrProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCDecalGCntrProp::Static_Class_Info()
{
    using T = QVCDecalGCntrProp;
    // Grid to Selected are overridden in the class itself, so their member pointers have the type
    // Property expects; a member merely inherited from the interface would not match.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCDecalGCntrProp", "Decal Grid Container Info")
            .Property("Original", &T::Original, &T::set_Original)
            .Property("Merged", &T::Merged, &T::set_Merged)
            .Property("Grid", &T::Grid, &T::set_Grid)
            .Property("Rectangle", &T::Rectangle, &T::set_Rectangle)
            .Property("Boundary", &T::Boundary, &T::set_Boundary)
            .Property("Perturb", &T::Perturb, &T::set_Perturb)
            .Property("Selected", &T::Selected, &T::set_Selected)
            .Build();
    return info;
}

} // namespace ZarvicImage
