#include "param/QVCZVParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

namespace {
// Densities indexed by QVEnumDifficulty; the other members are the same at every level.
constexpr int kPresetDensity[] = {100, 60, 30};
} // namespace

const QVCClassInfo& QVCZVParam::Static_Class_Info()
{
    using T = QVCZVParam;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCZVParam", "Zarvic Video Parameters")
            .Property("Render_Mode", &T::Render_Mode, &T::set_Render_Mode).In("Render")
            // A negative density samples nothing (the tree clamps density to 0-100 in use, keeping
            // the value set here); a splat has a size.
            .Property("Density", &T::Density, &T::set_Density).In("Sampling").At_Least(0)
            .Property("Splat_Size", &T::Splat_Size, &T::set_Splat_Size).In("Sampling").At_Least(1)
            .Object("Splat_Perturb", &T::Splat_Perturb).In("Perturbation")
            .Object("Stamp_Perturb", &T::Stamp_Perturb).In("Perturbation")
            .Property("Difficulty", &T::Difficulty, &T::set_Difficulty).In("Difficulty")
            .Build();
    return info;
}

QVCZVParam::QVCZVParam()
    : mp_SplatPerturb(std::make_unique<QVCXFormParam>()),
      mp_StampPerturb(std::make_unique<QVCXFormParam>())
{
    set_Difficulty(QVEnumDifficulty::Easy);
}

QVCZVParam::~QVCZVParam() = default;

void QVCZVParam::set_Difficulty(QVEnumDifficulty value)
{
    m_Difficulty = value;
    const int level = static_cast<int>(value);
    if (level < 0 || level > 2)
        return;
    m_Density = kPresetDensity[level];
    m_SplatSize = 6;
    mp_SplatPerturb->Assign(true, 36.0, 0.05);
    mp_StampPerturb->Assign(true, 360.0, 0.75);
}

} // namespace ZarvicImage
