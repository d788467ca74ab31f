#pragma once

#include "param/QVCFilterParam.h"

namespace ZarvicImage {

// The user-level view of silhouette breaking: on/off and one degree.
class QVCZIBrkParam : public QVCFilterParam {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    double Degree() const { return m_Degree; }
    void set_Degree(double value) { m_Degree = value; }

private:
    double m_Degree = 0.1;
};

} // namespace ZarvicImage
