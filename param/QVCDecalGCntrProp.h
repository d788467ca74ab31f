#pragma once

#include "param/QVCGCntrPropIT.h"
#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Drawing switches of a mesh item's two decal grid containers.
class QVCDecalGCntrProp : public QVCPropertyObject, public QVCGCntrPropIT {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    // Draw the container of one grid per decal, as converted.
    bool Original() const { return m_Original; }
    void set_Original(bool value) { m_Original = value; }
    // Draw the container of merged grids.
    bool Merged() const { return m_Merged; }
    void set_Merged(bool value) { m_Merged = value; }

    bool Grid() const override { return m_Grid; }
    void set_Grid(bool value) override { m_Grid = value; }
    bool Rectangle() const override { return m_Rectangle; }
    void set_Rectangle(bool value) override { m_Rectangle = value; }
    bool Boundary() const override { return m_Boundary; }
    void set_Boundary(bool value) override { m_Boundary = value; }
    bool Perturb() const override { return m_Perturb; }
    void set_Perturb(bool value) override { m_Perturb = value; }
    int Selected() const override { return m_Selected; }
    void set_Selected(int value) override { m_Selected = value; }

private:
    bool m_Original = false;
    bool m_Merged = true;
    bool m_Grid = true;
    bool m_Rectangle = false;
    bool m_Boundary = false;
    bool m_Perturb = true;
    int m_Selected = -1;
};

} // namespace ZarvicImage
