#pragma once

#include "param/QVCXFormParam.h"

#include <memory>

namespace ZarvicImage {

// The window-grid layers of the analyzers: Layer layers, layer i with ratio 2^i x Base_Ratio.
class QVCMultiResParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCMultiResParam();
    ~QVCMultiResParam() override;

    int Layer() const { return m_Layer; }
    void set_Layer(int value) { m_Layer = value; }
    double Base_Ratio() const { return m_BaseRatio; }
    void set_Base_Ratio(double value) { m_BaseRatio = value; }
    // The ratio of the layer being built; the analyzer sets it.
    double Cur_Ratio() const { return m_CurRatio; }
    void set_Cur_Ratio(double value) { m_CurRatio = value; }
    // Share of a window that must lie on the object for its splats to be copied into the
    // background (not read by the classic pipeline, which keeps windows by ink share).
    double Min_Object() const { return m_MinObject; }
    void set_Min_Object(double value) { m_MinObject = value; }
    // A layer that finds fewer windows than this on the object (a thin object) tries smaller
    // ones, down to the smallest that carries a pattern, and keeps the size that found the
    // most: the background is tiled with copies of these windows, and two or three windows
    // tile it with one pattern over and over, their blank margins lining up into white lanes.
    // 0: the windows keep their size (and reach further off the object when none is found).
    int Fewest_Windows() const { return m_FewestWindows; }
    void set_Fewest_Windows(int value) { m_FewestWindows = value; }
    QVCXFormParam& Perturb() { return *mp_Perturb; }
    const QVCXFormParam& Perturb() const { return *mp_Perturb; }

private:
    int m_Layer = 3;
    double m_BaseRatio = 0.15;
    double m_CurRatio = 0.1;
    double m_MinObject = 0.9;
    int m_FewestWindows = 8;
    std::unique_ptr<QVCXFormParam> mp_Perturb;
};

} // namespace ZarvicImage
