#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Which drawings of the sample mask are shown: its pixels, bounding rectangle, contour and
// broken contour segments.
class QVCSampleMaskProp : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    bool Mask() const { return m_Mask; }
    void set_Mask(bool value) { m_Mask = value; }
    bool Rectangle() const { return m_Rectangle; }
    void set_Rectangle(bool value) { m_Rectangle = value; }
    bool Contour() const { return m_Contour; }
    void set_Contour(bool value) { m_Contour = value; }
    bool Break() const { return m_Break; }
    void set_Break(bool value) { m_Break = value; }

private:
    bool m_Mask = false;
    bool m_Rectangle = false;
    bool m_Contour = false;
    bool m_Break = false;
};

} // namespace ZarvicImage
