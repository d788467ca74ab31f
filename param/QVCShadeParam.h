#pragma once

#include "param/QVCLightParam.h"
#include "param/QVCRange.h"

#include <memory>

namespace ZarvicImage {

// The shading cue: Dot_Range is the band of light-normal dot products that is mapped onto the
// importance band Dot_Value. Edges whose faces turn further apart than Crease_Angle degrees
// shade as hard edges, each side with its own normal; 180 averages the normals across every
// edge. Two_Sided: where the camera sees the back of an open surface (the inside of a bowl,
// the underside of a sheet), that side shades with its normal turned towards the camera, as
// a thin shell lit by the same light would; false shades every face by its front.
class QVCShadeParam : public QVCLightParam {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCShadeParam();
    ~QVCShadeParam() override;

    QVCRange& Dot_Range() { return *mp_DotRange; }
    const QVCRange& Dot_Range() const { return *mp_DotRange; }
    QVCRange& Dot_Value() { return *mp_DotValue; }
    const QVCRange& Dot_Value() const { return *mp_DotValue; }
    double Crease_Angle() const { return m_CreaseAngle; }
    void set_Crease_Angle(double degrees) { m_CreaseAngle = degrees; }
    bool Two_Sided() const { return m_TwoSided; }
    void set_Two_Sided(bool value) { m_TwoSided = value; }

private:
    std::unique_ptr<QVCRange> mp_DotRange;
    std::unique_ptr<QVCRange> mp_DotValue;
    double m_CreaseAngle = 60.0;
    bool m_TwoSided = true;
};

} // namespace ZarvicImage
