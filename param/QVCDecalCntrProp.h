/*
 * Holds five independent switches for drawing a decal container. Setting one leaves the others as
 * they are, and no setter triggers a redraw or any other work.
 */
#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Which drawings of the decal container are shown.
class QVCDecalCntrProp : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    bool Decal() const { return m_Decal; }
    void set_Decal(bool value) { m_Decal = value; }
    bool Point2D() const { return m_Point2D; }
    void set_Point2D(bool value) { m_Point2D = value; }
    bool Point3D() const { return m_Point3D; }
    void set_Point3D(bool value) { m_Point3D = value; }
    bool Rectangle() const { return m_Rectangle; }
    void set_Rectangle(bool value) { m_Rectangle = value; }
    bool Boundary() const { return m_Boundary; }
    void set_Boundary(bool value) { m_Boundary = value; }

private:
    // All five start off, so a new object asks for no drawing of this container until a switch is
    // turned on.
    bool m_Decal = false;
    bool m_Point2D = false;
    bool m_Point3D = false;
    bool m_Rectangle = false;
    bool m_Boundary = false;
};

} // namespace ZarvicImage
