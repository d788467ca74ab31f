#pragma once

#include "param/QVCFilterParam.h"

namespace ZarvicImage {

// Switches off tiny decal grids. Only Area_Ratio is read by the analyzer; the two thinness
// values are kept editable for experiments.
class QVCDGFilterParam : public QVCFilterParam {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    double Thin_Aspect() const { return m_ThinAspect; }
    void set_Thin_Aspect(double value) { m_ThinAspect = value; }
    double Thin_Ratio() const { return m_ThinRatio; }
    void set_Thin_Ratio(double value) { m_ThinRatio = value; }
    double Area_Ratio() const { return m_AreaRatio; }
    void set_Area_Ratio(double value) { m_AreaRatio = value; }

private:
    double m_ThinAspect = 2.0;
    double m_ThinRatio = 0.25;
    double m_AreaRatio = 0.0002;
};

} // namespace ZarvicImage
