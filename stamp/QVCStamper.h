#pragma once

#include "utils/MathTypes.h"

#include <opencv2/core.hpp>

#include <cstddef>
#include <vector>

namespace ZarvicImage {

class QVCWndGCntr;
class QVCStampGCntr;
class QVCSampleMask;
class QVCStampGParam;
class QVCStampGrid;
class QVCWndGrid;
class QVCCopyField;
struct QVCObjectLook;
class QVCWindowStats;

// Stage interface: fills the view with copies of the object's windows. Classic: one
// stamp-grid container per window layer, copies too close to the object dropped at random.
// Otherwise one container from the finest layer (Stamp_Specific once), which the product's
// stamper fills with Stamp_Tiled; no drop test: the stencil keeps copies off the object.
class QVCStamper {
public:
    virtual ~QVCStamper() = default;

    // Tiles the view with stamp grids of the layer's window size and fills them with
    // perturbed copies of random windows.
    virtual bool Stamp_Specific(QVCWndGCntr* windows, QVCStampGCntr* stamps,
                                QVCStampGParam* param) = 0;

    // The form the pipeline calls: stamps every layer in order with its probability (sets
    // Cur_Prob) and runs the drop test on each. A layer that fails is reported and left out;
    // false only for invalid inputs (`stamps` must arrive empty).
    bool Stamp(std::vector<QVCWndGCntr*>& windows, std::vector<QVCStampGCntr*>& stamps,
               QVCSampleMask* mask, QVCStampGParam* param);

    // The drop test: in every stamp grid overlapping the mask rectangle, each copy whose
    // displayed centre lies in the view is dropped (Stamp_Flag cleared) when that pixel's
    // distance to the object is below a threshold drawn uniformly from
    // [0, 2 x Distance_Ratio x mask diagonal]. One draw per copy tested. False without the
    // mask's view distance image.
    bool Filter(QVCStampGCntr* stamps, QVCSampleMask* mask, QVCStampGParam* param);

    // The share of tiles that carry a window in the layer of this index (0 the finest):
    // 1.0, 0.8, 0.7, and 0.7 for every later layer.
    static double Layer_Probability(std::size_t layer);

    // The single tiling: tiles of the windows' size from a random origin over the whole
    // view, each with a random window (not its left or lower neighbour's) turned by a random
    // quarter turn, every copy perturbed by Perturb_DG; copies crowding a neighbouring tile's
    // are left out, and the ink is brought to the windows' Object_Ink. With the windows'
    // Look, Background_Trials tilings are drawn and the one whose windows around the object
    // the object's own windows are told from least is kept.
    static bool Stamp_Tiled(QVCWndGCntr* windows, QVCStampGCntr* stamps, QVCStampGParam* param);


private:
    // One tiling of the view and its ink matching into the emptied `field`, from the
    // generator's present state; true when copies were then left out (their ink is still in
    // the field).
    static bool Tile_Background(QVCWndGCntr& windows, QVCStampGCntr& stamps,
                                const QVCStampGParam& param, QVCCopyField& field);
    // Draws Background_Trials tilings, the first being the one in `stamps` from `first_tile`
    // on (`left_out` as Tile_Background said), and leaves there the one whose windows around
    // the object the object's windows are told from least.
    static void Keep_Best_Tiling(QVCWndGCntr& windows, QVCStampGCntr& stamps,
                                 const QVCStampGParam& param, const QVCObjectLook& look,
                                 QVCCopyField& field, std::size_t first_tile, bool left_out);
    // Deletes the tiles from `first` on and forgets every window's stamp grids.
    static void Remove_Tiles(QVCWndGCntr& windows, QVCStampGCntr& stamps, std::size_t first);
    // View pixels (from the viewport's corner) where windows around the object are laid: the
    // object's box grown by half its size on every side, less the object and a margin.
    static cv::Mat Around_Object(const QVCObjectLook& look, const int* viewport);
    // How well the object's windows are told from the windows `around` it (corners in the
    // view) of the copies the tiles from `first` on draw (QVCWindowStats::Separation), read
    // from `field` into `ink`, drawn afresh from the tiles when `redraw`; `stats` keeps its
    // working images from one trial to the next.
    static double Separation(const QVCObjectLook& look, const std::vector<cv::Point>& around,
                             QVCWindowStats& stats, cv::Mat& ink, const QVCStampGCntr& stamps,
                             std::size_t first, const QVCStampGParam& param,
                             QVCCopyField& field, bool redraw);
    // Copies of the tile's window's splats, each with its own small move, and its turn when
    // `turn`; the tile takes a random quarter turn, or a half turn or none when `half_turns`.
    static void Fill_Tiled(QVCStampGrid* tile, const QVCStampGParam& param, bool turn,
                           bool half_turns);
    // `touch_chance`: how often a copy touching ink already there is placed (QVCCopyField).
    static void Add_Tile(QVCStampGCntr* stamps, QVCWndGCntr* windows, int index,
                         const QVUtils::Pnt2d& corner, const QVCStampGParam& param,
                         QVCCopyField& field, double touch_chance = 1.0);
    // Brings the ink of the tiling to the windows' Object_Ink: copies left out at random when
    // it carries more (then true), copies added in shifted passes when it carries less
    // (touching another tile's ink as often as the windows' Touch_Share when Touch_As_Object).
    static bool Match_Object_Ink(QVCWndGCntr* windows, QVCStampGCntr* stamps,
                                 const QVCStampGParam& param, QVCCopyField& field,
                                 const QVUtils::Pnt2d& origin, int columns, int rows);
};

} // namespace ZarvicImage
