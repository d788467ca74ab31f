/*
 * Builds the description through which the three colours and the opacity are listed and edited.
 * The 0 to 255 limit is part of that description; set_Alpha does not check it.
 */
#include "param/QVCRenderColorProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCRenderColorProp::Static_Class_Info()
{
    using T = QVCRenderColorProp;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCRenderColorProp", "Color Info")
            .Property("Line_Color", &T::Line_Color, &T::set_Line_Color)
            .Property("Point_Color", &T::Point_Color, &T::set_Point_Color)
            .Property("Mesh_Color", &T::Mesh_Color, &T::set_Mesh_Color)
            // One byte of opacity.
            .Property("Alpha", &T::Alpha, &T::set_Alpha).Limits(0, 255)
            .Build();
    return info;
}

} // namespace ZarvicImage
