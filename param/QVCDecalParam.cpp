/*
 * Describes the decal parameters to the grid and command line, and computes two decal size factors
 * from the object's ranges. The description reaches members through the class's own getters and
 * setters, so edits to the nested ranges feed straight into the next factor computed. The jitter
 * factor is random; the importance factor is a plain linear map.
 */
#include "param/QVCDecalParam.h"

#include "param/QVCClassBuilder.h"
#include "utils/QVRandom.h"

namespace ZarvicImage {

const QVCClassInfo& QVCDecalParam::Static_Class_Info()
{
    using T = QVCDecalParam;
    // Built on the first call; the static keeps its address valid for descriptions that point to
    // it. At_Least bounds Patch_Reach alone.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCDecalParam", "Decal Parameters")
            .Property("Number", &T::Number, &T::set_Number).Read_Only()
            .Property("Use_Jitter", &T::Use_Jitter, &T::set_Use_Jitter).In("Jitter")
            .Object("Jitter_Range", &T::Jitter_Range).In("Jitter")
            .Property("Jitter_Scale", &T::Jitter_Scale).In("Jitter").Read_Only().Computed()
            .Property("Radius_Ratio", &T::Radius_Ratio, &T::set_Radius_Ratio).In("Size")
            .Property("Radius_Scale", &T::Radius_Scale, &T::set_Radius_Scale).In("Size")
            .Property("Texture_Scale", &T::Texture_Scale, &T::set_Texture_Scale).In("Size")
            .Object("Imptn_Range", &T::Imptn_Range).In("Size")
            .Property("Surface_Plane", &T::Surface_Plane, &T::set_Surface_Plane).In("Shape")
            .Property("Seen_Face", &T::Seen_Face, &T::set_Seen_Face).In("Shape")
            .Property("Patch_Reach", &T::Patch_Reach, &T::set_Patch_Reach).In("Shape")
            .At_Least(0.0)
            .Build();
    return info;
}

QVCDecalParam::QVCDecalParam()
    : mp_JitterRange(std::make_unique<QVCRange>(0.0, 0.4)),
      mp_ImptnRange(std::make_unique<QVCRange>(0.0, 1.0))
{
}

QVCDecalParam::~QVCDecalParam() = default;

double QVCDecalParam::Jitter_Scale() const
{
    // Returns before drawing, so switching jitter off also shifts the random sequence later
    // callers see.
    if (!m_UseJitter)
        return 1.0;
    // The second draw only picks the sign, so shrinking and growing are equally likely.
    double jitter = mp_JitterRange->Minimum() +
                    (QVUtils::QV_Rand() / double(QVUtils::QV_RAND_MAX)) * mp_JitterRange->Span();
    if (QVUtils::QV_Rand() % 2 == 1)
        jitter = -jitter;
    // With the default range 0 to 0.4, a draw of 0.3 gives 0.7, or 1.3 when the sign flips.
    return 1.0 - jitter;
}

double QVCDecalParam::Imptn_Scale(double importance) const
{
    // Importance is not clamped, so values outside 0 to 1 extrapolate beyond the range.
    return mp_ImptnRange->Span() * importance + mp_ImptnRange->Minimum();
}

} // namespace ZarvicImage
