#pragma once

#include "stamp/QVCGridCntr.h"

namespace ZarvicImage {

// Owns decal grids (each owning its texture unless shared) and draws their ink, the
// outlines of those near the object's outline, and their rectangles.
class QVCDecalGCntr : public QVCGridCntr {
public:
    QVCDecalGCntr() = default;
    ~QVCDecalGCntr() override = default;

    // Ink of every Enabled grid (or of the selected grid, enabled or not) when Grid; blue
    // outlines of every grid with Boundary_Flag when Boundary; the rectangle pass when
    // Rectangle. Display transforms when Perturb.
    void Render(QVCGCntrPropIT* prop) override;
};

} // namespace ZarvicImage
