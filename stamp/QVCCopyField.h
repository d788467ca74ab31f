#pragma once

#include "utils/MathTypes.h"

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

    // Places the copy of `tile` where the stamp container draws it, `display` being its
    // Display_Matrix: false, and nothing marked, when a copy of another tile lies too near,
    // or when the copy would touch ink already placed and a draw of the generator falls at or
    // above `touch_chance` (1: touching copies always placed, no draw made).
    bool Place(const QVCStampGrid& tile, const QVCDecalGrid& copy,
               const QVUtils::Matrix4d& display, double touch_chance = 1.0);
    // Whether the copy, drawn with its Display_Matrix `display`, would touch (share or
    // border on) ink already placed.
    bool Touches(const QVCDecalGrid& copy, const QVUtils::Matrix4d& display) const;
    // Where the stamp container draws a copy: inside the tile's transform, then the copy's
    // own, each only when its perturbation is shown.
    static QVUtils::Matrix4d Display_Matrix(const QVCStampGrid& tile, const QVCDecalGrid& copy,
                                            const QVCStampGParam& param);
    // Share of the view's pixels inked so far.
    double Cover() const;

    // The spacing the object's splats keep: the median distance from each grid of a window to
    // its nearest neighbour in the same window, times `factor`.
    static double Splat_Spacing(const std::vector<std::vector<QVUtils::Pnt2d>>& centres,
                                double factor);

private:
    // The view pixels (x, y from the field's corner) the copy inks, off-view ones left out.
    template <class Visit>
    void For_Each_Pixel(const QVCDecalGrid& copy, const QVUtils::Matrix4d& display,
                        Visit visit) const;
    bool Too_Near(const QVUtils::Pnt2d& c, const QVCStampGrid* tile) const;
    std::size_t Cell_Of(const QVUtils::Pnt2d& c) const;

    struct Centre {
        QVUtils::Pnt2d at;
        const QVCStampGrid* tile;
    };
    int m_X0, m_Y0, m_W, m_H;
    double m_Spacing;
    int m_Columns = 1, m_Rows = 1;
    std::vector<unsigned char> m_Ink;
    std::size_t m_Inked = 0;
    std::vector<std::vector<Centre>> m_Cells; // centres by square cells of the spacing
};

} // namespace ZarvicImage
