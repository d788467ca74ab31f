#pragma once

#include "utils/MathTypes.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZarvicImage {

class QVCDecalGrid;
class QVCStampGParam;
class QVCStampGrid;

// The background as the stamper builds it: which view pixels the placed copies ink, and where
// their centres are, so that copies from neighbouring tiles keep the spacing the object's
// splats keep among themselves and the ink can be brought to a wanted share of the view.
class QVCCopyField {
public:
    // A view of w x h pixels from (x0, y0); copies of different tiles closer than `spacing`
    // (0: no limit) are refused.
    QVCCopyField(int x0, int y0, int w, int h, double spacing);

    // Empties the field for a new tiling of the same view.
    void Reset();

    // The view pixels (x, y from the field's corner) a copy inks, drawn with its
    // Display_Matrix `display`; off-view ones left out.
    using Footprint = std::vector<std::pair<int, int>>;
    void Footprint_Of(const QVCDecalGrid& copy, const QVUtils::Matrix4d& display,
                      Footprint& pixels) const;
    // Where the copy's centre is drawn.
    static QVUtils::Pnt2d Centre_Of(const QVCDecalGrid& copy, const QVUtils::Matrix4d& display);

    // Places a copy of `tile` centred at `centre` and inking `pixels`: false, and nothing
    // marked, when a copy of another tile lies too near, or when the copy would touch ink
    // another tile placed and a draw of the generator falls at or above `touch_chance` (1:
    // touching copies always placed, no draw made). Touching the ink of its own tile is the
    // object's own arrangement and always allowed.
    bool Place(const QVCStampGrid& tile, const Footprint& pixels, const QVUtils::Pnt2d& centre,
               double touch_chance = 1.0);
    // Marks the pixels as ink of `tile`, without Place's tests.
    void Mark(const QVCStampGrid& tile, const Footprint& pixels);
    // Whether the pixels touch (share or border on) ink already placed by a tile other than
    // `apart_from` (null: by any tile).
    bool Touches(const Footprint& pixels, const QVCStampGrid* apart_from = nullptr) const;
    // Where the stamp container draws a copy: inside the tile's transform, then the copy's
    // own, each only when its perturbation is shown.
    static QVUtils::Matrix4d Display_Matrix(const QVCStampGrid& tile, const QVCDecalGrid& copy,
                                            const QVCStampGParam& param);
    // Share of the view's pixels inked so far.
    double Cover() const;
    // The inked pixels as 255 in an 8-bit h x w image, row 0 at the field's corner.
    void Ink_Into(cv::Mat& ink) const;

    // The spacing the object's splats keep: the median distance from each grid of a window to
    // its nearest neighbour in the same window, times `factor`.
    static double Splat_Spacing(const std::vector<std::vector<QVUtils::Pnt2d>>& centres,
                                double factor);

private:
    bool Too_Near(const QVUtils::Pnt2d& c, const QVCStampGrid* tile) const;
    std::size_t Cell_Of(const QVUtils::Pnt2d& c) const;

    struct Centre {
        QVUtils::Pnt2d at;
        const QVCStampGrid* tile;
    };
    int m_X0, m_Y0, m_W, m_H;
    double m_Spacing;
    int m_Columns = 1, m_Rows = 1;
    // Each pixel holds the number of the tile whose copy inked it last, tiles numbered in the
    // order they first ink.
    static constexpr std::uint32_t kNoTile = 0xFFFFFFFFu;
    std::uint32_t Id_Of(const QVCStampGrid* tile) const;
    std::vector<std::uint32_t> m_Ink;
    std::unordered_map<const QVCStampGrid*, std::uint32_t> m_TileIds;
    std::size_t m_Inked = 0;
    std::vector<std::vector<Centre>> m_Cells; // centres by square cells of the spacing
};

} // namespace ZarvicImage
