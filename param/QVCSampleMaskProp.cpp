/*
 * Builds the description of four independent display switches. They are not exclusive: each has
 * its own setter, so several drawings can be shown at once.
 */
#include "param/QVCSampleMaskProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCSampleMaskProp::Static_Class_Info()
{
    using T = QVCSampleMaskProp;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCSampleMaskProp", "Sample Mask Info")
            .Property("Mask", &T::Mask, &T::set_Mask)
            .Property("Rectangle", &T::Rectangle, &T::set_Rectangle)
            .Property("Contour", &T::Contour, &T::set_Contour)
            .Property("Break", &T::Break, &T::set_Break)
            .Build();
    return info;
}

} // namespace ZarvicImage
