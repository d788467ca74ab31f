/*
 * Groups two plain settings with five owned parameter objects. The accessors return references to
 * the owned objects, not copies, so a change made through one is what later readers see. Such a
 * reference must not be kept longer than this object lives.
 */
#pragma once

#include "param/QVCBrkParam.h"
#include "param/QVCDGFilterParam.h"
#include "param/QVCGapParam.h"
#include "param/QVCMultiResParam.h"
#include "param/QVCXFormParam.h"

#include <memory>

namespace ZarvicImage {

// What the analyzers read to turn rendered decals into decal grids.
class QVCDecalGParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCDecalGParam();
    ~QVCDecalGParam() override;

    bool Gen_Texture() const { return m_GenTexture; }
    void set_Gen_Texture(bool value) { m_GenTexture = value; }
    double Bdry_Ratio() const { return m_BdryRatio; }
    void set_Bdry_Ratio(double value) { m_BdryRatio = value; }

    // The constructor sets the pointers and no setter replaces them, so the accessors need no null
    // check. The const overloads matter because a const unique_ptr still gives out a modifiable
    // object; they keep read-only holders from editing it.
    QVCBrkParam& Breaker() { return *mp_Breaker; }
    const QVCBrkParam& Breaker() const { return *mp_Breaker; }
    QVCGapParam& Gaps() { return *mp_Gaps; }
    const QVCGapParam& Gaps() const { return *mp_Gaps; }
    QVCMultiResParam& Multi_Resolution() { return *mp_MultiResolution; }
    const QVCMultiResParam& Multi_Resolution() const { return *mp_MultiResolution; }
    QVCDGFilterParam& Filter() { return *mp_Filter; }
    const QVCDGFilterParam& Filter() const { return *mp_Filter; }
    // The silhouette perturbation of outline blobs.
    QVCXFormParam& Perturb() { return *mp_Perturb; }
    const QVCXFormParam& Perturb() const { return *mp_Perturb; }

private:
    bool m_GenTexture = true;
    double m_BdryRatio = 0.01;
    // These members make the class non-copyable, so a second set of parameters needs its own
    // object with the values carried over.
    std::unique_ptr<QVCBrkParam> mp_Breaker;
    std::unique_ptr<QVCMultiResParam> mp_MultiResolution;
    std::unique_ptr<QVCDGFilterParam> mp_Filter;
    std::unique_ptr<QVCXFormParam> mp_Perturb;
    std::unique_ptr<QVCGapParam> mp_Gaps;
};

} // namespace ZarvicImage
