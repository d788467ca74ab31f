/*
 * Describes the animation counts and playback settings as named properties, in one object built on
 * the first call and shared by all instances.
 */
#include "param/QVCAnimeProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCAnimeProp::Static_Class_Info()
{
    using T = QVCAnimeProp;
    // The counts are marked read-only here, yet their setters stay public, so code can still fill
    // them in.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCAnimeProp", "Animation Properties")
            .Property("Total_Keys", &T::Total_Keys, &T::set_Total_Keys).In("Information").Read_Only()
            .Property("Total_Frames", &T::Total_Frames, &T::set_Total_Frames).In("Information").Read_Only()
            .Property("Inter_Frames", &T::Inter_Frames, &T::set_Inter_Frames).In("Information").Read_Only()
            .Property("Loop", &T::Loop, &T::set_Loop).In("Playback")
            .Property("Time_Interval", &T::Time_Interval, &T::set_Time_Interval).In("Playback")
            .Build();
    return info;
}

} // namespace ZarvicImage
