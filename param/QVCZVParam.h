#pragma once

#include "param/QVCXFormParam.h"
#include "param/QVEnums.h"

#include <memory>

namespace ZarvicImage {

// The user-level parameters of a zarvic video; like the image set without silhouette
// breaking and perturbation, which a video does not use.
class QVCZVParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCZVParam();
    ~QVCZVParam() override;

    QVEnumZarvicMode Render_Mode() const { return m_RenderMode; }
    void set_Render_Mode(QVEnumZarvicMode value) { m_RenderMode = value; }
    // Not clamped here: the random sampler's density setter clamps what reaches it.
    int Density() const { return m_Density; }
    void set_Density(int value) { m_Density = value; }
    int Splat_Size() const { return m_SplatSize; }
    void set_Splat_Size(int value) { m_SplatSize = value; }
    QVCXFormParam& Splat_Perturb() { return *mp_SplatPerturb; }
    const QVCXFormParam& Splat_Perturb() const { return *mp_SplatPerturb; }
    QVCXFormParam& Stamp_Perturb() { return *mp_StampPerturb; }
    const QVCXFormParam& Stamp_Perturb() const { return *mp_StampPerturb; }

    QVEnumDifficulty Difficulty() const { return m_Difficulty; }
    // As for the image set: a preset for Easy, Medium and Hard, none for other values.
    void set_Difficulty(QVEnumDifficulty value);

private:
    QVEnumZarvicMode m_RenderMode = QVEnumZarvicMode::Scene;
    int m_Density = 100;
    int m_SplatSize = 6;
    std::unique_ptr<QVCXFormParam> mp_SplatPerturb;
    std::unique_ptr<QVCXFormParam> mp_StampPerturb;
    QVEnumDifficulty m_Difficulty = QVEnumDifficulty::Easy;
};

} // namespace ZarvicImage
