/*
 * Keeps two records of a view while copies are placed on it: the tile that last inked each pixel,
 * and the copies' centres sorted into square cells as wide as the spacing. Footprint_Of and
 * Centre_Of turn a copy and its Display_Matrix into the pixels and centre that Place takes; Place
 * tests spacing, then contact, and only then changes either record. Mark writes ink alone, so
 * copies added that way have no centre for later spacing tests. Tiles are told apart by address,
 * so they must stay alive until Reset.
 */
#include "stamp/QVCCopyField.h"

#include "param/QVCStampGParam.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCStampGrid.h"
#include "utils/QVRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZarvicImage {

using QVUtils::Matrix4d;
using QVUtils::Pnt2d;
using QVUtils::Vec3d;

QVCCopyField::QVCCopyField(int x0, int y0, int w, int h, double spacing)
    : m_X0(x0), m_Y0(y0), m_W(std::max(w, 0)), m_H(std::max(h, 0)),
      m_Spacing(spacing > 0.0 ? spacing : 0.0),
      m_Ink(static_cast<std::size_t>(m_W) * m_H, kNoTile)
{
    // A view 100 wide with spacing 30 gets ceil(3.33) + 2 = 6 columns: four over the view and one
    // of margin at each end. Without a spacing the grid stays a single cell.
    if (m_Spacing > 0.0) {
        m_Columns = std::max(1, static_cast<int>(std::ceil(m_W / m_Spacing)) + 2);
        m_Rows = std::max(1, static_cast<int>(std::ceil(m_H / m_Spacing)) + 2);
    }
    m_Cells.resize(static_cast<std::size_t>(m_Columns) * m_Rows);
}

std::size_t QVCCopyField::Cell_Of(const Pnt2d& c) const
{
    if (m_Spacing <= 0.0)
        return 0;
    // One cell of margin on every side takes the centres just off the view.
    const int i = std::clamp(static_cast<int>(std::floor((c.x - m_X0) / m_Spacing)) + 1, 0, m_Columns - 1);
    const int j = std::clamp(static_cast<int>(std::floor((c.y - m_Y0) / m_Spacing)) + 1, 0, m_Rows - 1);
    return static_cast<std::size_t>(j) * m_Columns + i;
}

bool QVCCopyField::Too_Near(const Pnt2d& c, const QVCStampGrid* tile) const
{
    if (m_Spacing <= 0.0)
        return false;
    const std::size_t cell = Cell_Of(c);
    const int i = static_cast<int>(cell % m_Columns), j = static_cast<int>(cell / m_Columns);
    // Cells are as wide as the spacing, so a centre closer than that lies in the same cell or one
    // of its eight neighbours. Clamping far-off centres into the margin cells keeps this true,
    // since it never moves two indices further apart.
    for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di) {
            const int ci = i + di, cj = j + dj;
            if (ci < 0 || cj < 0 || ci >= m_Columns || cj >= m_Rows)
                continue;
            for (const Centre& other : m_Cells[static_cast<std::size_t>(cj) * m_Columns + ci])
                if (other.tile != tile && std::hypot(other.at.x - c.x, other.at.y - c.y) < m_Spacing)
                    return true;
        }
    return false;
}

Matrix4d QVCCopyField::Display_Matrix(const QVCStampGrid& tile, const QVCDecalGrid& copy,
                                      const QVCStampGParam& param)
{
    Matrix4d m;
    if (param.Perturb_SG().Enabled())
        m = m * tile.Display_Transform();
    if (param.Perturb_DG().Enabled())
        m = m * copy.Display_Transform();
    return m;
}

void QVCCopyField::Footprint_Of(const QVCDecalGrid& copy, const Matrix4d& m,
                                Footprint& pixels) const
{
    pixels.clear();
    const Pnt2d& corner = copy.Corners()[0];
    for (const QVUtils::Pnt2s& p : copy.Points()) {
        // The half pixel moves from a pixel's corner to its middle before the transform. The floor
        // below then sends -0.3 to column -1, where a plain cast would give 0 and pull off-view
        // ink into the view.
        const Vec3d at = m.Transform_Point(Vec3d(corner.x + p.x + 0.5, corner.y + p.y + 0.5, 0.0));
        const int x = static_cast<int>(std::floor(at.x)) - m_X0;
        const int y = static_cast<int>(std::floor(at.y)) - m_Y0;
        if (x >= 0 && y >= 0 && x < m_W && y < m_H)
            pixels.emplace_back(x, y);
    }
}

Pnt2d QVCCopyField::Centre_Of(const QVCDecalGrid& copy, const Matrix4d& display)
{
    const Vec3d c = display.Transform_Point(Vec3d(copy.Turn_Centre().x, copy.Turn_Centre().y, 0.0));
    return {c.x, c.y};
}

void QVCCopyField::Reset()
{
    std::fill(m_Ink.begin(), m_Ink.end(), kNoTile);
    m_TileIds.clear();
    m_Inked = 0;
    for (std::vector<Centre>& cell : m_Cells)
        cell.clear();
}

std::uint32_t QVCCopyField::Id_Of(const QVCStampGrid* tile) const
{
    if (!tile)
        return kNoTile;
    const auto found = m_TileIds.find(tile);
    return found == m_TileIds.end() ? kNoTile : found->second;
}

bool QVCCopyField::Touches(const Footprint& pixels, const QVCStampGrid* apart_from) const
{
    // A tile that has not inked yet gets kNoTile here. Blank pixels are passed over before the
    // comparison, so for such a tile any ink counts as foreign.
    const std::uint32_t own = Id_Of(apart_from);
    for (const auto& [x, y] : pixels)
        for (int v = std::max(0, y - 1); v <= std::min(m_H - 1, y + 1); ++v)
            for (int u = std::max(0, x - 1); u <= std::min(m_W - 1, x + 1); ++u) {
                const std::uint32_t owner = m_Ink[static_cast<std::size_t>(v) * m_W + u];
                if (owner != kNoTile && owner != own)
                    return true;
            }
    return false;
}

bool QVCCopyField::Place(const QVCStampGrid& tile, const Footprint& pixels, const Pnt2d& centre,
                         double touch_chance)
{
    // Copies of the same tile never refuse each other, however close they are.
    if (Too_Near(centre, &tile))
        return false;
    // The generator is drawn from only when the copy touches foreign ink and the chance lies
    // strictly between 0 and 1. Changing the order of these tests would change how many draws are
    // used up, and with them every later random choice.
    if (touch_chance < 1.0 && Touches(pixels, &tile) &&
        !(touch_chance > 0.0 && QVUtils::QV_Rand_Fraction() < touch_chance))
        return false;
    m_Cells[Cell_Of(centre)].push_back({centre, &tile});
    Mark(tile, pixels);
    return true;
}

void QVCCopyField::Mark(const QVCStampGrid& tile, const Footprint& pixels)
{
    // A known tile keeps its number, because emplace leaves an existing entry alone; a new one
    // gets the count so far: 0, then 1, and so on.
    const std::uint32_t id =
        m_TileIds.emplace(&tile, static_cast<std::uint32_t>(m_TileIds.size())).first->second;
    for (const auto& [x, y] : pixels) {
        std::uint32_t& owner = m_Ink[static_cast<std::size_t>(y) * m_W + x];
        // Counting only pixels that were blank keeps m_Inked right when a footprint lists a pixel
        // twice or covers older ink.
        m_Inked += owner == kNoTile ? 1 : 0;
        owner = id;
    }
}

void QVCCopyField::Ink_Into(cv::Mat& ink) const
{
    ink.create(m_H, m_W, CV_8UC1);
    for (int y = 0; y < m_H; ++y) {
        unsigned char* row = ink.ptr<unsigned char>(y);
        const std::uint32_t* owners = m_Ink.data() + static_cast<std::size_t>(y) * m_W;
        for (int x = 0; x < m_W; ++x)
            row[x] = owners[x] != kNoTile ? 255 : 0;
    }
}

double QVCCopyField::Cover() const
{
    return m_Ink.empty() ? 0.0 : static_cast<double>(m_Inked) / static_cast<double>(m_Ink.size());
}

double QVCCopyField::Splat_Spacing(const std::vector<std::vector<Pnt2d>>& centres, double factor)
{
    std::vector<double> nearest;
    for (const std::vector<Pnt2d>& group : centres)
        for (std::size_t a = 0; a < group.size(); ++a) {
            double best = std::numeric_limits<double>::max();
            for (std::size_t b = 0; b < group.size(); ++b)
                if (a != b)
                    best = std::min(best, std::hypot(group[a].x - group[b].x, group[a].y - group[b].y));
            // A group with a single centre has no neighbour and adds nothing to the median.
            if (best < std::numeric_limits<double>::max())
                nearest.push_back(best);
        }
    if (nearest.empty())
        return 0.0;
    // For an even count this takes the upper of the two middle values: distances 4, 6, 8, 10 give
    // index 2, so 8, and a factor of 0.5 returns 4.
    std::nth_element(nearest.begin(), nearest.begin() + nearest.size() / 2, nearest.end());
    return factor * nearest[nearest.size() / 2];
}

} // namespace ZarvicImage
