/*
 * Describes the five drawing switches of the decal container, tying each name to its getter and
 * setter so that generic code can read and change them as bool values.
 */
#include "param/QVCDecalCntrProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCDecalCntrProp::Static_Class_Info()
{
    using T = QVCDecalCntrProp;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCDecalCntrProp", "Decal Container Info")
            .Property("Decal", &T::Decal, &T::set_Decal)
            .Property("Point2D", &T::Point2D, &T::set_Point2D)
            .Property("Point3D", &T::Point3D, &T::set_Point3D)
            .Property("Rectangle", &T::Rectangle, &T::set_Rectangle)
            .Property("Boundary", &T::Boundary, &T::set_Boundary)
            .Build();
    return info;
}

} // namespace ZarvicImage
