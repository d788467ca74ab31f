#pragma once

#include "param/QVCLightParam.h"

namespace ZarvicImage {

// The silhouette cue: Ratio sets the width of the band along the outline that the importance
// sampler raises to full importance.
class QVCSilhoParam : public QVCLightParam {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    double Ratio() const { return m_Ratio; }
    void set_Ratio(double value) { m_Ratio = value; }

private:
    double m_Ratio = 0.14;
};

} // namespace ZarvicImage
