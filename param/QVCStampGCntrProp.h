#pragma once

#include "param/QVCGCntrPropIT.h"
#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Drawing switches of the application item's stamp grid containers.
class QVCStampGCntrProp : public QVCPropertyObject, public QVCGCntrPropIT {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    bool Grid() const override { return m_Grid; }
    void set_Grid(bool value) override { m_Grid = value; }
    bool Rectangle() const override { return m_Rectangle; }
    void set_Rectangle(bool value) override { m_Rectangle = value; }
    // Show the stamp perturbation; the scene renderer copies it from the parameters.
    bool Perturb() const override { return m_Perturb; }
    void set_Perturb(bool value) override { m_Perturb = value; }
    int Selected() const override { return m_Selected; }
    void set_Selected(int value) override { m_Selected = value; }
    bool Boundary() const override { return m_Boundary; }
    void set_Boundary(bool value) override { m_Boundary = value; }
    // -1 draws every layer, another value that layer only.
    int Layer() const { return m_Layer; }
    void set_Layer(int value) { m_Layer = value; }
    // Show the splat perturbation; copied from the parameters like Perturb.
    bool Perturb_DG() const { return m_PerturbDG; }
    void set_Perturb_DG(bool value) { m_PerturbDG = value; }

private:
    bool m_Grid = true;
    bool m_Rectangle = false;
    bool m_Perturb = true;
    int m_Selected = -1;
    bool m_Boundary = false;
    int m_Layer = -1;
    bool m_PerturbDG = true;
};

} // namespace ZarvicImage
