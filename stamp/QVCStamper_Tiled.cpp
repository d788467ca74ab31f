// The single tiling of QVCStamper: the view covered once, edge to edge, with copies of the
// object's windows, so the background carries the object's own ink density and blob shapes.
#include "stamp/QVCStamper.h"

#include "param/QVCStampGParam.h"
#include "stamp/QVCCopyField.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGCntr.h"
#include "stamp/QVCStampGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCObjectLook.h"
#include "stamp/QVCWndGrid.h"
#include "utils/QVCOGLProjector.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ZarvicImage {

using QVUtils::Matrix4d;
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

// Where the object's splats sit in each window: the ground for the spacing copies keep.
std::vector<std::vector<Pnt2d>> Window_Centres(const QVCWndGCntr& windows)
{
    std::vector<std::vector<Pnt2d>> centres;
    for (const QVCGrid* g : windows.Grids()) {
        centres.emplace_back();
        for (const QVCDecalGrid* grid : static_cast<const QVCWndGrid*>(g)->DecalGrids())
            centres.back().push_back(grid->Turn_Centre());
    }
    return centres;
}

// Copies of neighbouring tiles may come as close as the object's splats come to their nearest
// neighbour most of the time, not closer.
constexpr double kSpacingFactor = 0.5;
// Passes added to bring a light background up to the object's ink.
constexpr int kMostPasses = 6;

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
    const int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
    QVCCopyField field(vp[0], vp[1], vp[2], vp[3],
                       QVCCopyField::Splat_Spacing(Window_Centres(*windows), kSpacingFactor));
    const std::size_t first_tile = stamps->Grids().size();
    Remove_Tiles(*windows, *stamps, first_tile);
    const bool left_out = Tile_Background(*windows, *stamps, *param, field);
    const QVCObjectLook* look = windows->Look().get();
    if (look && param->Background_Trials() > 1)
        Keep_Best_Tiling(*windows, *stamps, *param, *look, field, first_tile, left_out);
    return true;
}

void QVCStamper::Keep_Best_Tiling(QVCWndGCntr& windows, QVCStampGCntr& stamps,
                                  const QVCStampGParam& param, const QVCObjectLook& look,
                                  QVCCopyField& field, std::size_t first_tile, bool left_out)
{
    // Drawings differ by chance in where their blobs meet and how they spread; keep the one
    // that hides the object best, judged window by window as a viewer compares patches.
    const std::vector<cv::Point> around = QVCWindowStats::Windows_On(
        Around_Object(look, QVUtils::QVCOGLProjector::InstancePtr()->Viewport()), look.side);
    if (around.empty())
        return; // the object fills the view: nothing to judge a background by
    QVCWindowStats stats;
    cv::Mat ink;
    std::vector<QVCGrid*>& tiles = stamps.Grids();
    std::vector<QVCGrid*> kept;
    double best = 0.0;
    for (int trial = 0; trial < param.Background_Trials(); ++trial) {
        if (trial > 0) {
            Remove_Tiles(windows, stamps, first_tile);
            left_out = Tile_Background(windows, stamps, param, field);
        }
        const double separation =
            Separation(look, around, stats, ink, stamps, first_tile, param, field, left_out);
        if (trial == 0 || separation < best) {
            best = separation;
            QVUtils::Clear_Ptr_Vector(kept);
            kept.assign(tiles.begin() + static_cast<std::ptrdiff_t>(first_tile), tiles.end());
            tiles.resize(first_tile);
        }
    }
    Remove_Tiles(windows, stamps, first_tile);
    for (QVCGrid* grid : kept) {
        auto* tile = static_cast<QVCStampGrid*>(grid);
        tile->WindowGrid()->StampGrids().push_back(tile);
        tiles.push_back(tile);
    }
}

bool QVCStamper::Tile_Background(QVCWndGCntr& windows, QVCStampGCntr& stamps,
                                 const QVCStampGParam& param, QVCCopyField& field)
{
    field.Reset();
    const int ws = static_cast<int>(windows.Grids()[0]->Width());
    const int hs = static_cast<int>(windows.Grids()[0]->Height());
    const int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
    // A random origin, so the seams fall anywhere.
    const int ox = static_cast<int>(QV_Rand_Fraction() * (ws - 1));
    const int oy = static_cast<int>(QV_Rand_Fraction() * (hs - 1));
    const int columns = (vp[2] + ox) / ws + 1;
    const int rows = (vp[3] + oy) / hs + 1;
    const int n = static_cast<int>(windows.Grids().size());
    const double touch_chance = param.Touch_As_Object() ? windows.Seam_Touch_Share() : 1.0;
    std::vector<int> chosen;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            chosen.push_back(Choose_Window(chosen, i, j, columns, n));
            Add_Tile(&stamps, &windows, chosen.back(),
                     Pnt2d(vp[0] - ox + i * ws, vp[1] - oy + j * hs), param, field,
                     touch_chance);
        }
    return Match_Object_Ink(&windows, &stamps, param, field, Pnt2d(vp[0] - ox, vp[1] - oy),
                            columns, rows);
}

void QVCStamper::Remove_Tiles(QVCWndGCntr& windows, QVCStampGCntr& stamps, std::size_t first)
{
    for (QVCGrid* window : windows.Grids())
        static_cast<QVCWndGrid*>(window)->StampGrids().clear();
    std::vector<QVCGrid*>& tiles = stamps.Grids();
    for (std::size_t i = first; i < tiles.size(); ++i)
        delete tiles[i];
    tiles.resize(std::min(first, tiles.size()));
}

cv::Mat QVCStamper::Around_Object(const QVCObjectLook& look, const int* viewport)
{
    cv::Mat around(viewport[3], viewport[2], CV_8UC1, cv::Scalar(0));
    const cv::Rect box = cv::boundingRect(look.mask);
    if (box.empty())
        return around;
    // The mask's placement in the view, and the object's box there.
    const cv::Point at(look.corner.x - viewport[0], look.corner.y - viewport[1]);
    const cv::Rect object = box + at;
    // The surroundings a viewer holds the object against: its box grown by half its size.
    const cv::Rect view(0, 0, around.cols, around.rows);
    const cv::Rect near(object.x - object.width / 2, object.y - object.height / 2,
                        object.width * 2, object.height * 2);
    around(near & view).setTo(255);
    // The margin may reach past the mask's rectangle.
    const int margin = QVCObjectLook::kMargin;
    cv::Mat grown;
    cv::copyMakeBorder(look.mask, grown, margin, margin, margin, margin, cv::BORDER_CONSTANT, 0);
    cv::dilate(grown, grown, cv::Mat(), cv::Point(-1, -1), margin);
    const cv::Rect placed(at - cv::Point(margin, margin), grown.size());
    const cv::Rect shown = placed & view;
    if (!shown.empty())
        around(shown).setTo(0, grown(shown - placed.tl()));
    return around;
}

double QVCStamper::Separation(const QVCObjectLook& look, const std::vector<cv::Point>& around,
                              QVCWindowStats& stats, cv::Mat& ink, const QVCStampGCntr& stamps,
                              std::size_t first, const QVCStampGParam& param,
                              QVCCopyField& field, bool redraw)
{
    // Copies left out after placing still have their ink in the field.
    if (redraw) {
        field.Reset();
        QVCCopyField::Footprint pixels;
        for (std::size_t i = first; i < stamps.Grids().size(); ++i) {
            const auto* tile = static_cast<const QVCStampGrid*>(stamps.Grids()[i]);
            for (const QVCDecalGrid* copy : tile->DecalGrids())
                if (copy->Stamp_Flag()) {
                    field.Footprint_Of(*copy, QVCCopyField::Display_Matrix(*tile, *copy, param),
                                       pixels);
                    field.Mark(*tile, pixels);
                }
        }
    }
    field.Ink_Into(ink);
    stats.Label(ink);
    return QVCWindowStats::Separation(look.windows, stats.Measure(around, look.side));
}

void QVCStamper::Add_Tile(QVCStampGCntr* stamps, QVCWndGCntr* windows, int index,
                          const Pnt2d& corner, const QVCStampGParam& param, QVCCopyField& field,
                          double touch_chance)
{
    auto* window = static_cast<QVCWndGrid*>(windows->Grids()[static_cast<std::size_t>(index)]);
    auto* tile = new QVCStampGrid(corner, window->Width(), window->Height());
    tile->WindowGrid(window);
    window->StampGrids().push_back(tile);
    // A video frame's copies keep their turn: its windows copy whole blobs, which the turn
    // does not pull out of line with neighbours (and frames measured worse without it). A
    // still's do not, whether or not its object had windows to judge backgrounds by.
    Fill_Tiled(tile, param, param.Turn_Splats() || windows->Of_Whole_Blobs(), param.Half_Turns());
    // A copy crowding one of a neighbouring tile is left out, so the seams do not merge splats
    // the object keeps apart; a copy whose own small move and turn would make it touch ink
    // already there stays where the object has it, so the perturbation never joins blobs.
    QVCCopyField::Footprint pixels;
    for (QVCDecalGrid* copy : tile->DecalGrids()) {
        const bool perturbed = copy->XForm().Translation().x != 0.0 ||
                               copy->XForm().Translation().y != 0.0 || copy->XForm().Angle() != 0.0;
        Matrix4d display = QVCCopyField::Display_Matrix(*tile, *copy, param);
        field.Footprint_Of(*copy, display, pixels);
        if (perturbed && field.Touches(pixels)) {
            copy->XForm().Translation() = Pnt2d(0.0, 0.0);
            copy->XForm().Angle() = 0.0;
            display = QVCCopyField::Display_Matrix(*tile, *copy, param);
            field.Footprint_Of(*copy, display, pixels);
        }
        copy->Stamp_Flag() =
            field.Place(*tile, pixels, QVCCopyField::Centre_Of(*copy, display), touch_chance);
    }
    stamps->Grids().push_back(tile);
}

bool QVCStamper::Match_Object_Ink(QVCWndGCntr* windows, QVCStampGCntr* stamps,
                                  const QVCStampGParam& param, QVCCopyField& field,
                                  const Pnt2d& origin, int columns, int rows)
{
    const double want = windows->Object_Ink();
    const int n = static_cast<int>(windows->Grids().size());
    if (!(want >= 0.0) || n == 0)
        return false;
    const double cover = field.Cover();
    if (cover > want) {
        // Denser than the object: leave copies out at random.
        const double keep = want / cover;
        for (QVCGrid* grid : stamps->Grids())
            for (QVCDecalGrid* copy : static_cast<QVCStampGrid*>(grid)->DecalGrids())
                if (copy->Stamp_Flag())
                    copy->Stamp_Flag() = QV_Rand_Fraction() <= keep;
        return true;
    }
    // Lighter than the object (it is darkest where it is thin, and few windows fit there):
    // passes shifted by half a tile add copies into the gaps, tiles in random order, until the
    // ink matches.
    const double ws = windows->Grids()[0]->Width(), hs = windows->Grids()[0]->Height();
    const double touch_chance = param.Touch_As_Object() ? windows->Touch_Share() : 1.0;
    for (int pass = 1; pass <= kMostPasses && field.Cover() < want; ++pass) {
        const Pnt2d shift((pass % 2) * ws / 2.0, ((pass + 1) / 2 % 2) * hs / 2.0);
        std::vector<Pnt2d> corners;
        for (int j = -1; j < rows; ++j)
            for (int i = -1; i < columns; ++i)
                corners.emplace_back(origin.x + i * ws + shift.x, origin.y + j * hs + shift.y);
        for (int i = static_cast<int>(corners.size()) - 1; i > 0; --i)
            std::swap(corners[static_cast<std::size_t>(i)],
                      corners[static_cast<std::size_t>(QVUtils::QV_Rand() % (i + 1))]);
        for (const Pnt2d& corner : corners) {
            if (field.Cover() >= want)
                break;
            Add_Tile(stamps, windows, Draw_Index(n), corner, param, field, touch_chance);
        }
    }
    return false;
}

void QVCStamper::Fill_Tiled(QVCStampGrid* tile, const QVCStampGParam& param, bool turn,
                            bool half_turns)
{
    // Quarter turns keep the splat centres inside the square tile, so neighbouring tiles
    // neither overlap nor leave gaps. Half turns take the same draw, so the rest of the
    // picture's random sequence stays as it was.
    int quarter = std::min(3, static_cast<int>(QV_Rand_Fraction() * 4.0));
    if (half_turns)
        quarter &= 2;
    tile->XForm().Translation() = Pnt2d(0.0, 0.0);
    tile->XForm().Angle() = 90.0 * quarter;

    const double ws = tile->Width(), hs = tile->Height();
    const QVCXFormParam& dg = param.Perturb_DG();
    const QVCWndGrid* window = tile->WindowGrid();
    // Whole pixels: windows may sit at half pixels, and a texel landing between pixels
    // comes out grey and thins the copy.
    const Pnt2d shift = tile->Center() - window->Center();
    const Pnt2d offset(std::round(shift.x), std::round(shift.y));
    for (const QVCDecalGrid* source : window->DecalGrids()) {
        auto* copy = new QVCDecalGrid(*source);
        copy->Share_Texture() = true;
        copy->Stamp_Flag() = true;
        copy->Create(copy->Corners()[0] + offset, copy->Width(), copy->Height());
        const double dx = std::round((QV_Rand_Fraction() - 0.5) * 2.0 * ws * dg.Move_Factor());
        const double dy = std::round((QV_Rand_Fraction() - 0.5) * 2.0 * hs * dg.Move_Factor());
        const double angle = (QV_Rand_Fraction() - 0.5) * dg.Rotate_Factor();
        copy->XForm().Translation() = Pnt2d(dx, dy);
        copy->XForm().Angle() = turn ? angle : 0.0;
        tile->DecalGrids().push_back(copy);
    }
}

} // namespace ZarvicImage
