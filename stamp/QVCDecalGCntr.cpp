/*
 * Draws the decal grids in up to three passes over the same window pixels: ink first, then blue
 * outlines, then red rectangles, so the lines lie on top of the ink.
 */
#include "stamp/QVCDecalGCntr.h"

#include "param/QVCGCntrPropIT.h"
#include "stamp/QVCDecalGrid.h"
#include "utils/QVGLFinish.h"

namespace ZarvicImage {

void QVCDecalGCntr::Render(QVCGCntrPropIT* prop)
{
    if (!prop)
        return;
    const int selected = Clamp_Selected(prop);
    const bool perturb = prop->Perturb();

    // The option is tested first, because a successful Begin_Pixel_Space pushes matrices that
    // End_Pixel_Space must pop.
    if (prop->Grid() && Begin_Pixel_Space()) {
        Set_Ink_State();
        int drawn = 0;
        for (QVCGrid* grid : Drawn_Grids(selected)) {
            auto* decal_grid = dynamic_cast<QVCDecalGrid*>(grid);
            if (decal_grid && (selected != -1 || decal_grid->Enabled())) {
                Render_Helper(decal_grid, perturb);
                QVUtils::Finish_Every(drawn);
            }
        }
        End_Pixel_Space();
    }

    if (prop->Boundary() && Begin_Pixel_Space()) {
        Set_Outline_State(0.0, 0.0, 1.0);
        for (QVCGrid* grid : Grids()) {
            auto* decal_grid = dynamic_cast<QVCDecalGrid*>(grid);
            // The cast picks the outline overload of Render_Helper; without it the textured ink
            // quad would be drawn.
            if (decal_grid && decal_grid->Boundary_Flag())
                Render_Helper(static_cast<const QVCGrid*>(decal_grid), perturb);
        }
        End_Pixel_Space();
    }

    if (prop->Rectangle())
        Render_Rect(prop, selected);
}

} // namespace ZarvicImage
