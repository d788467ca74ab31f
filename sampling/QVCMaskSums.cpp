/*
 * Counts a mask's nonzero pixels inside a box from a summed-area table, so that no pixel is
 * visited one by one. Build fills the table; Count turns the points of each axis into a pixel
 * range and reads the total from four table entries. Where the ranges cannot match a
 * point-by-point count it refuses instead of approximating.
 */
#include "sampling/QVCMaskSums.h"

namespace ZarvicImage {

namespace {

// The pixels (index from the rectangle's corner) of the points v0, v0 + 1, ... <= v1 that lie
// within [lo, hi], stepping as the counting loops step; `points` is how many there are in all.
// False when those pixels are not consecutive and within [0, size).
bool Pixel_Range(double v0, double v1, double lo, double hi, int size, int& first, int& last,
                 std::size_t& points)
{
    points = 0;
    first = 0;
    last = -1;
    bool any = false;
    // With lo = 10, hi = 15, size = 5 and points 8.5 to 12.5, five points are counted and pixels 0
    // to 2 are found. If none lies inside, last stays below first.
    for (double v = v0; v <= v1; v += 1.0) {
        ++points;
        if (!(lo <= v && v <= hi))
            continue;
        const int pixel = static_cast<int>(v) - static_cast<int>(lo);
        if (pixel < 0 || pixel >= size || (any && pixel != last + 1))
            return false;
        if (!any)
            first = pixel;
        last = pixel;
        any = true;
    }
    return true;
}

} // namespace

void QVCMaskSums::Build(const std::vector<unsigned int>& values, int w, int h)
{
    Clear();
    // Rejected input leaves the table empty, which makes Count return false.
    if (w <= 0 || h <= 0 || values.size() != static_cast<std::size_t>(w) * h)
        return;
    m_W = w;
    m_H = h;
    m_Sums.assign(static_cast<std::size_t>(w + 1) * (h + 1), 0);
    for (int r = 0; r < h; ++r) {
        std::uint32_t row = 0;
        for (int c = 0; c < w; ++c) {
            row += values[static_cast<std::size_t>(r) * w + c] != 0 ? 1 : 0;
            // Each entry is the total of the row so far plus everything in the rows before it.
            m_Sums[static_cast<std::size_t>(r + 1) * (w + 1) + c + 1] =
                m_Sums[static_cast<std::size_t>(r) * (w + 1) + c + 1] + row;
        }
    }
}

void QVCMaskSums::Clear()
{
    m_W = m_H = 0;
    m_Sums.clear();
}

std::size_t QVCMaskSums::Sum(int c0, int r0, int c1, int r1) const
{
    const std::size_t stride = static_cast<std::size_t>(m_W) + 1;
    auto at = [&](int c, int r) { return m_Sums[static_cast<std::size_t>(r) * stride + c]; };
    // The corner subtracted twice is added back. For a 2 x 2 mask full of object pixels, the box
    // of pixel (1, 1) gives 4 - 2 - 2 + 1 = 1.
    return at(c1 + 1, r1 + 1) - at(c0, r1 + 1) - at(c1 + 1, r0) + at(c0, r0);
}

bool QVCMaskSums::Count(const QVCGrid& rect, double x0, double y0, double x1, double y1,
                        std::size_t& inside, std::size_t& all) const
{
    // Only the size is compared, so the table must be rebuilt when the mask's values change.
    if (m_Sums.empty() || static_cast<int>(rect.Width()) != m_W ||
        static_cast<int>(rect.Height()) != m_H)
        return false;
    const QVUtils::Pnt2d& lo = rect.Corners()[0];
    const QVUtils::Pnt2d& hi = rect.Corners()[2];
    int c0, c1, r0, r1;
    std::size_t columns, rows;
    if (!Pixel_Range(x0, x1, lo.x, hi.x, m_W, c0, c1, columns) ||
        !Pixel_Range(y0, y1, lo.y, hi.y, m_H, r0, r1, rows))
        return false;
    all = columns * rows;
    inside = c1 >= c0 && r1 >= r0 ? Sum(c0, r0, c1, r1) : 0;
    return true;
}

} // namespace ZarvicImage
