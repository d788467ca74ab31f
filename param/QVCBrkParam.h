/*
 * Holds the numbers for cutting the silhouette as plain values, each with a getter and a setter.
 * The setters store what they are given without a range check. The on/off switch is inherited and
 * starts off, so an owner that wants breaking has to enable it.
 */
#pragma once

#include "param/QVCFilterParam.h"

namespace ZarvicImage {

// Silhouette breaking: how the contour is cut along its straight stretches and how the cut
// lines are drawn.
class QVCBrkParam : public QVCFilterParam {
public:
    static const QVCClassInfo& Static_Class_Info();
    // Code that holds only a QVCPropertyObject reference gets this class's full list here, not
    // just the inherited switch.
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    double Mag_Ratio() const { return m_MagRatio; }
    void set_Mag_Ratio(double value) { m_MagRatio = value; }
    double Smpl_Ratio() const { return m_SmplRatio; }
    void set_Smpl_Ratio(double value) { m_SmplRatio = value; }
    double Lnth_Ratio() const { return m_LnthRatio; }
    void set_Lnth_Ratio(double value) { m_LnthRatio = value; }
    double Dist_Ratio() const { return m_DistRatio; }
    void set_Dist_Ratio(double value) { m_DistRatio = value; }
    double Area_Ratio() const { return m_AreaRatio; }
    void set_Area_Ratio(double value) { m_AreaRatio = value; }
    int Line_Thick() const { return m_LineThick; }
    void set_Line_Thick(int value) { m_LineThick = value; }

private:
    double m_MagRatio = 0.15;
    double m_SmplRatio = 0.02;
    double m_LnthRatio = 0.1;
    double m_DistRatio = 0.01;
    double m_AreaRatio = 0.3;
    int m_LineThick = 2;
};

} // namespace ZarvicImage
