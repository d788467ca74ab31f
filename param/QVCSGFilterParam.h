#pragma once

#include "param/QVCFilterParam.h"

namespace ZarvicImage {

// Drops stamp copies that come closer to the object than Distance_Ratio (of the view size).
class QVCSGFilterParam : public QVCFilterParam {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    double Distance_Ratio() const { return m_DistanceRatio; }
    void set_Distance_Ratio(double value) { m_DistanceRatio = value; }

private:
    double m_DistanceRatio = 0.05;
};

} // namespace ZarvicImage
