#pragma once

#include "param/QVCFilterParam.h"

namespace ZarvicImage {

// Switches off tiny decal grids (Area_Ratio) and keeps out of the background the splats the
// picture hardly shows (Least_Shown). The two thinness values are kept editable for
// experiments.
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
    // The least share of a splat's own ink that the picture must show for windows to copy the
    // splat into the background: a speck the filter switched off, or a splat the others cover,
    // is not part of the object's texture. 0 copies every splat.
    double Least_Shown() const { return m_LeastShown; }
    void set_Least_Shown(double value) { m_LeastShown = value; }

private:
    double m_ThinAspect = 2.0;
    double m_ThinRatio = 0.25;
    double m_AreaRatio = 0.0002;
    double m_LeastShown = 0.5;
};

} // namespace ZarvicImage
