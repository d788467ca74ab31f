#pragma once

#include "param/QVCPropertyObject.h"
#include "utils/QVCLight.h"

#include <memory>

namespace ZarvicImage {

// A shading cue of the importance map: the light it is computed with, and whether it
// contributes at all.
class QVCLightParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCLightParam();
    ~QVCLightParam() override;

    QVUtils::QVCLight* Light() { return mp_Light.get(); }
    const QVUtils::QVCLight* Light() const { return mp_Light.get(); }
    // Takes ownership; the light held before is deleted.
    void set_Light(std::unique_ptr<QVUtils::QVCLight> light) { mp_Light = std::move(light); }

    bool Enabled() const { return m_Enabled; }
    void set_Enabled(bool value) { m_Enabled = value; }

private:
    std::unique_ptr<QVUtils::QVCLight> mp_Light;
    bool m_Enabled = true;
};

} // namespace ZarvicImage
