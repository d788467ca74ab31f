#include "stamp/QVCStampGCntr.h"

#include "param/QVCStampGCntrProp.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGrid.h"
#include "utils/QVGLFinish.h"

namespace ZarvicImage {

void QVCStampGCntr::Render(QVCGCntrPropIT* prop)
{
    if (!prop)
        return;
    const bool perturb = prop->Perturb();
    const auto* stamp_prop = dynamic_cast<const QVCStampGCntrProp*>(prop);
    const bool perturb_dg = stamp_prop ? stamp_prop->Perturb_DG() : perturb;
    const int selected = Clamp_Selected(prop);

    if (prop->Grid() && Begin_Pixel_Space()) {
        Set_Ink_State();
        int drawn = 0;
        for (QVCGrid* grid : Drawn_Grids(selected)) {
            auto* stamp = dynamic_cast<QVCStampGrid*>(grid);
            if (!stamp)
                continue;
            if (perturb)
                stamp->Push_Display_Transform();
            for (const QVCDecalGrid* copy : stamp->DecalGrids())
                if (copy && copy->Stamp_Flag()) {
                    Render_Helper(copy, perturb_dg);
                    QVUtils::Finish_Every(drawn);
                }
            if (perturb)
                QVCGrid::Pop_Display_Transform();
        }
        End_Pixel_Space();
    }

    if (prop->Rectangle())
        Render_Rect(prop, selected);
}

} // namespace ZarvicImage
