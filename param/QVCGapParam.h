#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Gaps along the object's outline: stretches of the contour where the splats touching it
// are hidden, so the silhouette never shows as an unbroken line. Used by the image analyzer
// unless the classic pipeline is chosen (AppParam.Classic).
class QVCGapParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    // Share of the contour length in gaps = Base_Share + Share_Per_Degree x Breaker.Lnth_Ratio
    // (the user-level Silhouette_Break Degree), at most 0.9.
    double Base_Share() const { return m_BaseShare; }
    void set_Base_Share(double value) { m_BaseShare = value; }
    double Share_Per_Degree() const { return m_SharePerDegree; }
    void set_Share_Per_Degree(double value) { m_SharePerDegree = value; }
    // Mean gap length along the contour, in splat diameters (the median splat of the run).
    double Length() const { return m_Length; }
    void set_Length(double value) { m_Length = value; }
    // How far a gap reaches into the object, in splat diameters.
    double Depth() const { return m_Depth; }
    void set_Depth(double value) { m_Depth = value; }
    // Share of a splat's ink inside a gap that hides the splat.
    double Area_Ratio() const { return m_AreaRatio; }
    void set_Area_Ratio(double value) { m_AreaRatio = value; }

private:
    double m_BaseShare = 0.1;
    double m_SharePerDegree = 2.0;
    double m_Length = 1.5;
    double m_Depth = 0.5;
    double m_AreaRatio = 0.4;
};

} // namespace ZarvicImage
