#pragma once

#include "param/QVCXFormParam.h"
#include "param/QVCZIBrkParam.h"
#include "param/QVEnums.h"

#include <memory>

namespace ZarvicImage {

// The user-level parameters of a zarvic image. Choosing a difficulty writes its preset into
// the other members; the main window copies the set into the item's parameter tree.
class QVCZIParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCZIParam();
    ~QVCZIParam() override;

    QVEnumZarvicMode Render_Mode() const { return m_RenderMode; }
    void set_Render_Mode(QVEnumZarvicMode value) { m_RenderMode = value; }
    int Density() const { return m_Density; }
    void set_Density(int value) { m_Density = value; }
    int Splat_Size() const { return m_SplatSize; }
    void set_Splat_Size(int value) { m_SplatSize = value; }
    QVCZIBrkParam& Silhouette_Break() { return *mp_SilhouetteBreak; }
    const QVCZIBrkParam& Silhouette_Break() const { return *mp_SilhouetteBreak; }
    QVCXFormParam& Silhouette_Perturb() { return *mp_SilhouettePerturb; }
    const QVCXFormParam& Silhouette_Perturb() const { return *mp_SilhouettePerturb; }
    QVCXFormParam& Splat_Perturb() { return *mp_SplatPerturb; }
    const QVCXFormParam& Splat_Perturb() const { return *mp_SplatPerturb; }
    QVCXFormParam& Stamp_Perturb() { return *mp_StampPerturb; }
    const QVCXFormParam& Stamp_Perturb() const { return *mp_StampPerturb; }

    QVEnumDifficulty Difficulty() const { return m_Difficulty; }
    // Stores the value; Easy, Medium and Hard also apply their preset (Render_Mode excepted).
    // Any other value is kept as it is, without a preset.
    void set_Difficulty(QVEnumDifficulty value);

private:
    QVEnumZarvicMode m_RenderMode = QVEnumZarvicMode::Scene;
    int m_Density = 100;
    int m_SplatSize = 5;
    std::unique_ptr<QVCZIBrkParam> mp_SilhouetteBreak;
    std::unique_ptr<QVCXFormParam> mp_SilhouettePerturb;
    std::unique_ptr<QVCXFormParam> mp_SplatPerturb;
    std::unique_ptr<QVCXFormParam> mp_StampPerturb;
    QVEnumDifficulty m_Difficulty = QVEnumDifficulty::Easy;
};

} // namespace ZarvicImage
