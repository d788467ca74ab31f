/*
 * Builds the property description on the first call and returns the same object from then on.
 */
#include "param/QVCAIOProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

// set_Inter_Frames checks nothing itself; the lower limit of 0 stands in this description.
const QVCClassInfo& QVCAIOProp::Static_Class_Info()
{
    using T = QVCAIOProp;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCAIOProp", "Animation I/O Properties")
            .Inherit<QVCIOProp>()
            // Frames made between two keyframes: a count.
            .Property("Inter_Frames", &T::Inter_Frames, &T::set_Inter_Frames)
            .In("Animation I/O options")
            .At_Least(0)
            .Build();
    return info;
}

} // namespace ZarvicImage
