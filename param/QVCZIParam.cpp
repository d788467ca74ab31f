/*
 * Holds the user-level image parameters and fills them from a preset table when a difficulty is
 * chosen. Construction creates the four owned parameter objects and then applies Easy through the
 * same setter that later changes use. A preset overwrites density, splat size and all four
 * objects, so individual values must be set after the difficulty to survive.
 */
#include "param/QVCZIParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

namespace {

// One row of the table is filled by position, so the order of these fields must match the order of
// the values in kPresets.
struct ZI_Preset {
    int density;
    int splat_size;
    bool break_enabled;
    double break_degree;
    bool silhouette_enabled;
    double silhouette_rotate;
    double silhouette_move;
};

// Indexed by QVEnumDifficulty. Splat and stamp perturbations are the same at every level.
constexpr ZI_Preset kPresets[] = {
    {100, 5, true, 0.05, true, 5.0, 0.005},
    {80, 5, true, 0.1, true, 10.0, 0.005},
    {70, 5, true, 0.15, true, 15.0, 0.001},
};

} // namespace

const QVCClassInfo& QVCZIParam::Static_Class_Info()
{
    using T = QVCZIParam;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCZIParam", "Zarvic Image Parameters")
            .Property("Render_Mode", &T::Render_Mode, &T::set_Render_Mode).In("Render")
            // Density scales the importance map (a negative one samples nothing); a splat has a size.
            .Property("Density", &T::Density, &T::set_Density).In("Sampling").At_Least(0)
            .Property("Splat_Size", &T::Splat_Size, &T::set_Splat_Size).In("Sampling").At_Least(1)
            .Object("Silhouette_Break", &T::Silhouette_Break).In("Perturbation")
            .Object("Silhouette_Perturb", &T::Silhouette_Perturb).In("Perturbation")
            .Object("Splat_Perturb", &T::Splat_Perturb).In("Perturbation")
            .Object("Stamp_Perturb", &T::Stamp_Perturb).In("Perturbation")
            .Property("Difficulty", &T::Difficulty, &T::set_Difficulty).In("Difficulty")
            .Build();
    return info;
}

QVCZIParam::QVCZIParam()
    : mp_SilhouetteBreak(std::make_unique<QVCZIBrkParam>()),
      mp_SilhouettePerturb(std::make_unique<QVCXFormParam>()),
      mp_SplatPerturb(std::make_unique<QVCXFormParam>()),
      mp_StampPerturb(std::make_unique<QVCXFormParam>())
{
    // Runs in the body, after the four objects exist, because the preset writes through their
    // pointers.
    set_Difficulty(QVEnumDifficulty::Easy);
}

QVCZIParam::~QVCZIParam() = default;

void QVCZIParam::set_Difficulty(QVEnumDifficulty value)
{
    m_Difficulty = value;
    const int level = static_cast<int>(value);
    // The enum can hold any int, so this keeps the index within the three rows. The value is
    // already stored by then: Difficulty() reports it while the other members keep what they had.
    if (level < 0 || level > 2)
        return;
    // Hard, for example, is level 2: density 70, break degree 0.15, and a silhouette turn of 15
    // degrees with a move of 0.001.
    const ZI_Preset& p = kPresets[level];
    m_Density = p.density;
    m_SplatSize = p.splat_size;
    mp_SilhouetteBreak->set_Enabled(p.break_enabled);
    mp_SilhouetteBreak->set_Degree(p.break_degree);
    mp_SilhouettePerturb->Assign(p.silhouette_enabled, p.silhouette_rotate, p.silhouette_move);
    // Equal at every level, yet written each time, so choosing a level also undoes earlier edits
    // of these two.
    mp_SplatPerturb->Assign(true, 36.0, 0.05);
    mp_StampPerturb->Assign(true, 360.0, 0.75);
}

} // namespace ZarvicImage
