#include "param/QVCXFormParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCXFormParam::Static_Class_Info()
{
    using T = QVCXFormParam;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCXFormParam", "Random Transform Parameters")
            .Property("Enabled", &T::Enabled, &T::set_Enabled)
            // The spread of the random turn in degrees (a whole turn at most) and of the random
            // move as a share of the window or grid size.
            .Property("Rotate_Factor", &T::Rotate_Factor, &T::set_Rotate_Factor).Limits(0, 360)
            .Property("Move_Factor", &T::Move_Factor, &T::set_Move_Factor).Limits(0, 1)
            .Build();
    return info;
}

void QVCXFormParam::Assign(const QVCXFormParam& other)
{
    Assign(other.m_Enabled, other.m_RotateFactor, other.m_MoveFactor);
}

void QVCXFormParam::Assign(bool enabled, double rotate_factor, double move_factor)
{
    m_Enabled = enabled;
    m_RotateFactor = rotate_factor;
    m_MoveFactor = move_factor;
}

} // namespace ZarvicImage
