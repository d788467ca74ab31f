#include "stamp/QVCStampGCntr.h"

#include "param/QVCStampGCntrProp.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGrid.h"
#include "utils/QVGLFinish.h"

#include <GL/glew.h>

#include <algorithm>

namespace ZarvicImage {

namespace {

// A copy to draw and the stamp grid it belongs to.
struct Stamped_Copy {
    const QVCStampGrid* Stamp;
    const QVCDecalGrid* Copy;
};

} // namespace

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
        Draw_Copies(selected, perturb, perturb_dg);
        End_Pixel_Space();
    }

    if (prop->Rectangle())
        Render_Rect(prop, selected);
}

void QVCStampGCntr::Draw_Copies(int selected, bool perturb, bool perturb_dg) const
{
    std::vector<Stamped_Copy> copies;
    for (QVCGrid* grid : Drawn_Grids(selected)) {
        const auto* stamp = dynamic_cast<const QVCStampGrid*>(grid);
        if (!stamp)
            continue;
        for (const QVCDecalGrid* copy : stamp->DecalGrids())
            if (copy && copy->Stamp_Flag() && Has_Ink_Texture(copy))
                copies.push_back({stamp, copy});
    }
    // Binary ink leaves the same pixels in any order: copies sharing a texture are drawn one
    // after another, so the renderer changes texture once per texture instead of at every
    // copy (copies share their windows' textures; the dragon's 6,066 copies use 440). Every
    // copy still gets its matrices from the same identity in the same steps, so its quad
    // lands on the same pixels.
    if (QVCDecalGrid::Ink_Is_Binary())
        std::stable_sort(copies.begin(), copies.end(),
                         [](const Stamped_Copy& a, const Stamped_Copy& b) {
                             return a.Copy->TextureID() < b.Copy->TextureID();
                         });
    unsigned int bound = 0;
    int drawn = 0;
    for (const Stamped_Copy& c : copies) {
        if (c.Copy->TextureID() != bound) {
            bound = c.Copy->TextureID();
            glBindTexture(GL_TEXTURE_2D, bound);
        }
        if (perturb)
            c.Stamp->Push_Display_Transform();
        Draw_Ink_Quad(*c.Copy, perturb_dg);
        if (perturb)
            QVCGrid::Pop_Display_Transform();
        QVUtils::Finish_Every(drawn);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace ZarvicImage
