#pragma once

#include "stamp/QVCGridCntr.h"

namespace ZarvicImage {

// Owns window grids, which only refer to decal grids held by a decal-grid container; that
// container must outlive this one.
class QVCWndGCntr : public QVCGridCntr {
public:
    QVCWndGCntr() = default;
    ~QVCWndGCntr() override = default;

    // When Grid: the ink of the decal grids of every window (or the selected one), each
    // window moved by its own display transform and each decal grid by its own when Perturb.
    // The rectangle pass when Rectangle.
    void Render(QVCGCntrPropIT* prop) override;

    // The share of the object's inside covered by ink, which copies of these windows should
    // give the background; negative when unknown (the stamper then copies windows as they are).
    double& Object_Ink() { return m_ObjectInk; }
    double Object_Ink() const { return m_ObjectInk; }

private:
    double m_ObjectInk = -1.0;
};

} // namespace ZarvicImage
