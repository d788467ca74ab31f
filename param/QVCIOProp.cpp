/*
 * Describes the eight mesh I/O options, all placed in one category.
 */
#include "param/QVCIOProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCIOProp::Static_Class_Info()
{
    using T = QVCIOProp;
    // In stores the category on the last property alone, so it is repeated after each one; an
    // option added without it would not join this group. The options are kept in the order written
    // here.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCIOProp", "Basic I/O Properties")
            .Property("Centerize", &T::Centerize, &T::set_Centerize).In("Mesh I/O Options")
            .Property("Normalize", &T::Normalize, &T::set_Normalize).In("Mesh I/O Options")
            .Property("Use_VBO", &T::Use_VBO, &T::set_Use_VBO).In("Mesh I/O Options")
            .Property("Gravity", &T::Gravity, &T::set_Gravity).In("Mesh I/O Options")
            .Property("Orient_Outward", &T::Orient_Outward, &T::set_Orient_Outward)
            .In("Mesh I/O Options")
            .Property("Weld_Points", &T::Weld_Points, &T::set_Weld_Points)
            .In("Mesh I/O Options")
            .Property("Wind_Alike", &T::Wind_Alike, &T::set_Wind_Alike)
            .In("Mesh I/O Options")
            .Property("Drop_Repeated_Faces", &T::Drop_Repeated_Faces,
                      &T::set_Drop_Repeated_Faces)
            .In("Mesh I/O Options")
            .Build();
    // The description is built on the first call and shared by later ones, and C++ runs that
    // construction only once even when threads arrive together.
    return info;
}

} // namespace ZarvicImage
