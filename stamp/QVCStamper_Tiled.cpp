// The single tiling of QVCStamper: the view covered once, edge to edge, with copies of the
// object's windows, so the background carries the object's own ink density and blob shapes.
#include "stamp/QVCStamper.h"

#include "param/QVCStampGParam.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGCntr.h"
#include "stamp/QVCStampGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCWndGrid.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <algorithm>

namespace ZarvicImage {

using QVUtils::Pnt2d;
using QVUtils::QV_Rand_Fraction;

namespace {

int Draw_Index(int n)
{
    return std::min(n - 1, static_cast<int>(QV_Rand_Fraction() * n));
}

// A window for the tile at column i, row j: never the one its left or lower neighbour
// shows when there is a choice, so no copy sits beside itself.
int Choose_Window(const std::vector<int>& chosen, int i, int j, int columns, int n)
{
    const int left = i > 0 ? chosen[static_cast<std::size_t>(j * columns + i - 1)] : -1;
    const int below = j > 0 ? chosen[static_cast<std::size_t>((j - 1) * columns + i)] : -1;
    int k = Draw_Index(n);
    for (int tries = 0; tries < 8 && n > 2 && (k == left || k == below); ++tries)
        k = Draw_Index(n);
    return k;
}

} // namespace

bool QVCStamper::Stamp_Tiled(QVCWndGCntr* windows, QVCStampGCntr* stamps,
                             QVCStampGParam* param)
{
    const QVCGrid* first = windows && !windows->Grids().empty() ? windows->Grids()[0] : nullptr;
    if (!first || !stamps || !param || static_cast<int>(first->Width()) < 1 ||
        static_cast<int>(first->Height()) < 1) {
        Throw_Debug_Msg("QVCStamper", "Stamp_Tiled", "Invalid inputs");
        return false;
    }
    QVUtils::Fix_Rand_Reseed();
    for (QVCGrid* window : windows->Grids())
        static_cast<QVCWndGrid*>(window)->StampGrids().clear();

    const int ws = static_cast<int>(first->Width());
    const int hs = static_cast<int>(first->Height());
    const int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
    // A random origin, so the seams fall anywhere.
    const int ox = static_cast<int>(QV_Rand_Fraction() * (ws - 1));
    const int oy = static_cast<int>(QV_Rand_Fraction() * (hs - 1));
    const int columns = (vp[2] + ox) / ws + 1;
    const int rows = (vp[3] + oy) / hs + 1;
    const int n = static_cast<int>(windows->Grids().size());
    std::vector<int> chosen;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            auto* tile = new QVCStampGrid(Pnt2d(vp[0] - ox + i * ws, vp[1] - oy + j * hs), ws, hs);
            chosen.push_back(Choose_Window(chosen, i, j, columns, n));
            auto* window = static_cast<QVCWndGrid*>(windows->Grids()[static_cast<std::size_t>(chosen.back())]);
            tile->WindowGrid(window);
            window->StampGrids().push_back(tile);
            Fill_Tiled(tile, *param);
            stamps->Grids().push_back(tile);
        }
    return true;
}

void QVCStamper::Fill_Tiled(QVCStampGrid* tile, const QVCStampGParam& param)
{
    // Quarter turns keep the splat centres inside the square tile, so neighbouring tiles
    // neither overlap nor leave gaps.
    const int quarter = std::min(3, static_cast<int>(QV_Rand_Fraction() * 4.0));
    tile->XForm().Translation() = Pnt2d(0.0, 0.0);
    tile->XForm().Angle() = 90.0 * quarter;

    const double ws = tile->Width(), hs = tile->Height();
    const QVCXFormParam& dg = param.Perturb_DG();
    const QVCWndGrid* window = tile->WindowGrid();
    const Pnt2d offset = tile->Center() - window->Center();
    for (const QVCDecalGrid* source : window->DecalGrids()) {
        auto* copy = new QVCDecalGrid(*source);
        copy->Share_Texture() = true;
        copy->Stamp_Flag() = true;
        copy->Create(copy->Corners()[0] + offset, copy->Width(), copy->Height());
        const double dx = (QV_Rand_Fraction() - 0.5) * 2.0 * ws * dg.Move_Factor();
        const double dy = (QV_Rand_Fraction() - 0.5) * 2.0 * hs * dg.Move_Factor();
        const double angle = (QV_Rand_Fraction() - 0.5) * dg.Rotate_Factor();
        copy->XForm().Translation() = Pnt2d(dx, dy);
        copy->XForm().Angle() = angle;
        tile->DecalGrids().push_back(copy);
    }
}

} // namespace ZarvicImage
