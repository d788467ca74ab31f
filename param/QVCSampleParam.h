/*
 * Owns the two nested parameter sets of the sampling step and hands them out by reference, for
 * editing in place.
 */
#pragma once

#include "param/QVCImptSParam.h"
#include "param/QVCRandSParam.h"

#include <memory>

namespace ZarvicImage {

class QVCSampleParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCSampleParam();
    ~QVCSampleParam() override;

    // Dereferenced without a check because the constructor fills both pointers and no member
    // replaces them; the references last as long as this object.
    QVCImptSParam& Importance() { return *mp_Importance; }
    const QVCImptSParam& Importance() const { return *mp_Importance; }
    QVCRandSParam& Random() { return *mp_Random; }
    const QVCRandSParam& Random() const { return *mp_Random; }

private:
    std::unique_ptr<QVCImptSParam> mp_Importance;
    std::unique_ptr<QVCRandSParam> mp_Random;
};

} // namespace ZarvicImage
