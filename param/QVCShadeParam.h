#pragma once

#include "param/QVCLightParam.h"
#include "param/QVCRange.h"

#include <memory>

namespace ZarvicImage {

// The shading cue: Dot_Range is the band of light-normal dot products that is mapped onto the
// importance band Dot_Value.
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

private:
    std::unique_ptr<QVCRange> mp_DotRange;
    std::unique_ptr<QVCRange> mp_DotValue;
};

} // namespace ZarvicImage
