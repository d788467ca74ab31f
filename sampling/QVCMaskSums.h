#pragma once

#include "image/QVCGrid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZarvicImage {

// Object pixels of a mask counted over boxes in constant time: a summed-area table of the
// mask's per-pixel values over its rectangle. A window's share of object pixels, asked for
// every window of every layer, was otherwise one mask lookup per pixel.
class QVCMaskSums {
public:
    // `values`: one per pixel of a w x h rectangle, rows from the bottom; nonzero is object.
    void Build(const std::vector<unsigned int>& values, int w, int h);
    void Clear();

    // Counts the points (x0 + i, y0 + j), i and j = 0, 1, ... while x <= x1 and y <= y1, as a
    // loop over them asking `rect` (the mask's rectangle, its pixels indexed as
    // QVCGrid::get_Index does) counts them: `all` the points, `inside` those in the rectangle
    // on an object pixel. False, with nothing counted, when the sums do not fit the rectangle
    // or the points in it do not fall on consecutive pixels; then count them one by one.
    bool Count(const QVCGrid& rect, double x0, double y0, double x1, double y1,
               std::size_t& inside, std::size_t& all) const;

private:
    // Object pixels in columns [c0, c1] of rows [r0, r1].
    std::size_t Sum(int c0, int r0, int c1, int r1) const;

    int m_W = 0, m_H = 0;
    std::vector<std::uint32_t> m_Sums; // (m_W + 1) x (m_H + 1), a zero row and column first
};

} // namespace ZarvicImage
