/*
 * Builds the description of the drawing settings, pairing each name with its getter and setter.
 * The two modes are registered like the numbers and switches, with no limits declared for any of
 * them.
 */
#include "param/QVCRenderModeProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCRenderModeProp::Static_Class_Info()
{
    using T = QVCRenderModeProp;
    // Built on the first call and shared by every object of the class, so it must hold nothing
    // that belongs to a single instance.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCRenderModeProp", "Render Info")
            .Property("Line_Width", &T::Line_Width, &T::set_Line_Width)
            .Property("Point_Size", &T::Point_Size, &T::set_Point_Size)
            .Property("AABB", &T::AABB, &T::set_AABB)
            .Property("Light", &T::Light, &T::set_Light)
            .Property("Ring_Vertex", &T::Ring_Vertex, &T::set_Ring_Vertex)
            .Property("Ring_Face", &T::Ring_Face, &T::set_Ring_Face)
            .Property("Ring_Edge", &T::Ring_Edge, &T::set_Ring_Edge)
            .Property("Render_Mode", &T::Render_Mode, &T::set_Render_Mode)
            .Property("VtxColor_Mode", &T::VtxColor_Mode, &T::set_VtxColor_Mode)
            .Build();
    return info;
}

} // namespace ZarvicImage
