/*
 * Draws the decal grids of the chosen windows inside a pixel-space section, then the rectangles
 * outside it; either pass can be switched off alone.
 */
#include "stamp/QVCWndGCntr.h"

#include "param/QVCGCntrPropIT.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCWndGrid.h"

namespace ZarvicImage {

void QVCWndGCntr::Render(QVCGCntrPropIT* prop)
{
    if (!prop)
        return;
    const int selected = Clamp_Selected(prop);

    if (prop->Grid() && Begin_Pixel_Space()) {
        Set_Ink_State();
        const bool perturb = prop->Perturb();
        for (QVCGrid* grid : Drawn_Grids(selected)) {
            auto* window = dynamic_cast<QVCWndGrid*>(grid);
            if (!window)
                continue;
            // Pushed only after the cast succeeds, so a skipped grid leaves no transform behind
            // for the next window.
            window->Push_Display_Transform();
            for (const QVCDecalGrid* decal_grid : window->DecalGrids())
                Render_Helper(decal_grid, perturb);
            QVCGrid::Pop_Display_Transform();
        }
        End_Pixel_Space();
    }

    if (prop->Rectangle())
        Render_Rect(prop, selected);
}

} // namespace ZarvicImage
