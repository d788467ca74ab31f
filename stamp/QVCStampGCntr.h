#pragma once

#include "stamp/QVCGridCntr.h"

namespace ZarvicImage {

// Owns stamp grids, whose decal-grid copies share the textures of decal grids held by a
// decal-grid container; that container must outlive this one. Deleting this container never
// deletes those textures.
class QVCStampGCntr : public QVCGridCntr {
public:
    QVCStampGCntr() = default;
    ~QVCStampGCntr() override = default;

    // When Grid: the ink of every copy with Stamp_Flag in every stamp grid (or the selected
    // one), moved by the stamp grid's display transform when Perturb and, inside it, by the
    // copy's own when Perturb_DG (read from QVCStampGCntrProp; other options objects use
    // Perturb for both). The rectangle pass when Rectangle; Boundary is ignored.
    void Render(QVCGCntrPropIT* prop) override;

private:
    // The ink of the drawn copies, in the ink pass's state.
    void Draw_Copies(int selected, bool perturb, bool perturb_dg) const;
};

} // namespace ZarvicImage
