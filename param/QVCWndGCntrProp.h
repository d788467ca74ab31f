#pragma once

#include "param/QVCGCntrPropIT.h"
#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Drawing switches of the window grid containers (one per resolution layer).
class QVCWndGCntrProp : public QVCPropertyObject, public QVCGCntrPropIT {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    bool Grid() const override { return m_Grid; }
    void set_Grid(bool value) override { m_Grid = value; }
    bool Rectangle() const override { return m_Rectangle; }
    void set_Rectangle(bool value) override { m_Rectangle = value; }
    int Selected() const override { return m_Selected; }
    void set_Selected(int value) override { m_Selected = value; }
    // -1 draws every layer, another value that layer only.
    int Layer() const { return m_Layer; }
    void set_Layer(int value) { m_Layer = value; }
    bool Boundary() const override { return m_Boundary; }
    void set_Boundary(bool value) override { m_Boundary = value; }
    // Window grids are always drawn perturbed; the setter exists for the interface only.
    bool Perturb() const override { return true; }
    void set_Perturb(bool) override {}

private:
    bool m_Grid = false;
    bool m_Rectangle = false;
    int m_Selected = -1;
    int m_Layer = -1;
    bool m_Boundary = false;
};

} // namespace ZarvicImage
