#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// The on/off switch shared by the filter-like parameter objects.
class QVCFilterParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    bool Enabled() const { return m_Enabled; }
    void set_Enabled(bool value) { m_Enabled = value; }

private:
    bool m_Enabled = false;
};

} // namespace ZarvicImage
