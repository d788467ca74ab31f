#pragma once

#include "param/QVCShadeParam.h"
#include "param/QVCSilhoParam.h"
#include "param/QVCViewSplatParam.h"

#include <memory>

namespace ZarvicImage {

// What the importance sampler reads: its density and the two cues of the importance map.
class QVCImptSParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCImptSParam();
    ~QVCImptSParam() override;

    // Not clamped: the sampler takes any density.
    int Density() const { return m_Density; }
    void set_Density(int value) { m_Density = value; }

    QVCSilhoParam& Silhouette() { return *mp_Silhouette; }
    const QVCSilhoParam& Silhouette() const { return *mp_Silhouette; }
    QVCShadeParam& Shading() { return *mp_Shading; }
    const QVCShadeParam& Shading() const { return *mp_Shading; }
    QVCViewSplatParam& View() { return *mp_View; }
    const QVCViewSplatParam& View() const { return *mp_View; }

private:
    int m_Density = 100;
    std::unique_ptr<QVCSilhoParam> mp_Silhouette;
    std::unique_ptr<QVCShadeParam> mp_Shading;
    std::unique_ptr<QVCViewSplatParam> mp_View;
};

} // namespace ZarvicImage
