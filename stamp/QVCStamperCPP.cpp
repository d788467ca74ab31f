/*
 * Fills one stamp container from one layer of windows. In classic mode it lays a grid of tiles
 * over the viewport, gives each tile a randomly chosen window or none, then copies the chosen
 * window's decal grids into the tile with small random moves. The steps depend on each other:
 * choosing needs the tiles, and filling needs the chosen windows. Outside classic mode the whole
 * job goes to Stamp_Tiled.
 */
#include "stamp/QVCStamperCPP.h"

#include "param/QVCStampGParam.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGCntr.h"
#include "stamp/QVCStampGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCWndGrid.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVClassic.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <utility>

namespace ZarvicImage {

using QVUtils::Pnt2d;
using QVUtils::QV_Rand_Fraction;

bool QVCStamperCPP::Stamp_Specific(QVCWndGCntr* windows, QVCStampGCntr* stamps,
                                   QVCStampGParam* param)
{
    // A layer without windows, or with windows of no whole pixel, has no tile size.
    const QVCGrid* first = windows && !windows->Grids().empty() ? windows->Grids()[0] : nullptr;
    // Sizes are tested after truncation because Tile_View divides by them as integers: a width of
    // 0.8 would become a division by zero.
    if (!first || !stamps || !param || static_cast<int>(first->Width()) < 1 ||
        static_cast<int>(first->Height()) < 1) {
        Throw_Debug_Msg("QVCStamperCPP", "Stamp_Specific", "Invalid inputs");
        return false;
    }
    // Leaves before the reseed below, since Stamp_Tiled does its own.
    if (!QVUtils::g_Classic)
        return Stamp_Tiled(windows, stamps, param);
    QVUtils::Fix_Rand_Reseed();

    // Tiles of an earlier stamping are gone with their container.
    for (QVCGrid* window : windows->Grids())
        static_cast<QVCWndGrid*>(window)->StampGrids().clear();
    Tile_View(stamps, static_cast<int>(first->Width()), static_cast<int>(first->Height()));
    Choose_Windows(stamps, windows, param->Cur_Prob());
    for (QVCGrid* grid : stamps->Grids()) {
        auto* tile = static_cast<QVCStampGrid*>(grid);
        if (tile->WindowGrid())
            Fill_Tile(tile, *param);
    }
    return true;
}

std::vector<int> QVCStamperCPP::Shuffled_Order(int n)
{
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(i);
    // Fisher-Yates from the top: slot i swaps with one of slots 0 to i, itself included, and is
    // then final. For n = 4 the draws are taken modulo 4, 3 and 2.
    for (int i = n - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(QVUtils::QV_Rand() % (i + 1))]);
    return order;
}

void QVCStamperCPP::Tile_View(QVCStampGCntr* stamps, int ws, int hs)
{
    const int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
    const int nx = vp[2] / ws;
    const int ny = vp[3] / hs;
    // The inclusive bounds cover the remainder: a view 800 wide with tiles of 150 gives nx = 5 and
    // six columns, the last from 750 to 900.
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            stamps->Grids().push_back(
                new QVCStampGrid(Pnt2d(vp[0] + i * ws, vp[1] + j * hs), ws, hs));
}

// Needs at least one window, which Stamp_Specific has checked. Tiles choose independently, so a
// window may serve several; with n = 5, a fraction of 0.6 gives k = 2.
void QVCStamperCPP::Choose_Windows(QVCStampGCntr* stamps, QVCWndGCntr* windows, double prob)
{
    const int n = static_cast<int>(windows->Grids().size());
    const std::vector<int> order = Shuffled_Order(n);
    for (QVCGrid* grid : stamps->Grids()) {
        auto* tile = static_cast<QVCStampGrid*>(grid);
        // The last window of the order is reached only by the largest draw.
        const int k = static_cast<int>(QV_Rand_Fraction() * (n - 1));
        auto* candidate =
            static_cast<QVCWndGrid*>(windows->Grids()[static_cast<std::size_t>(order[k])]);
        // With prob 1.0 every fraction up to 1 passes, so no tile stays empty.
        if (QV_Rand_Fraction() <= prob) {
            tile->WindowGrid(candidate);
            candidate->StampGrids().push_back(tile);
        } else {
            tile->WindowGrid(nullptr);
        }
    }
}

void QVCStamperCPP::Fill_Tile(QVCStampGrid* tile, const QVCStampGParam& param)
{
    const double ws = static_cast<int>(tile->Width());
    const double hs = static_cast<int>(tile->Height());
    const QVCXFormParam& sg = param.Perturb_SG();
    const QVCXFormParam& dg = param.Perturb_DG();

    // Whole-pixel shift for the tile: it moves as one block.
    const int sx = static_cast<int>((QV_Rand_Fraction() - 0.5) * ws * sg.Move_Factor());
    const int sy = static_cast<int>((QV_Rand_Fraction() - 0.5) * hs * sg.Move_Factor());
    const double tile_angle = (QV_Rand_Fraction() - 0.5) * sg.Rotate_Factor();
    tile->XForm().Translation() = Pnt2d(sx, sy);
    tile->XForm().Angle() = tile_angle;

    const QVCWndGrid* window = tile->WindowGrid();
    // Measured between unshifted centres, so each splat keeps its place within the window; the
    // tile's own shift stays in its transform.
    const Pnt2d offset = tile->Center() - window->Center();
    for (const QVCDecalGrid* source : window->DecalGrids()) {
        auto* copy = new QVCDecalGrid(*source);
        // The texture still belongs to the source grid and must outlive this copy.
        copy->Share_Texture() = true;
        copy->Stamp_Flag() = true;
        copy->Create(copy->Corners()[0] + offset, copy->Width(), copy->Height());
        // Separate locals fix the order of the draws, which C++ leaves open between constructor
        // arguments. The factor 2 gives copies twice the tile's reach: with ws = 100 and a factor
        // of 0.1, up to 10 pixels either way against 5.
        const double dx = (QV_Rand_Fraction() - 0.5) * 2.0 * ws * dg.Move_Factor();
        const double dy = (QV_Rand_Fraction() - 0.5) * 2.0 * hs * dg.Move_Factor();
        const double angle = (QV_Rand_Fraction() - 0.5) * dg.Rotate_Factor();
        // Kept apart from the corners, so Center() stays unperturbed and the display matrix can
        // include or omit the move.
        copy->XForm().Translation() = Pnt2d(dx, dy);
        copy->XForm().Angle() = angle;
        tile->DecalGrids().push_back(copy);
    }
}

} // namespace ZarvicImage
