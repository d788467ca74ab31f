/*
 * Answers whether a stored point lies within a fixed distance of another by hashing points into
 * cubes of that width. Add and Has_Near share Cell_Of, so both sides agree on the cube.
 */
#include "sampling/QVCNearGrid.h"

#include <algorithm>
#include <cmath>

namespace ZarvicImage {

namespace {
// Cube indices are clamped far inside the 64-bit range: coordinates many distances out (or
// infinite) share the outermost cubes, where the exact distance test still decides.
constexpr double kFarthestCell = 1e15;
} // namespace

// Not-a-number fails the comparison too and becomes 0, which switches off both Add and Has_Near
// and keeps Cell_Of from dividing by zero.
QVCNearGrid::QVCNearGrid(double distance) : m_Distance(distance > 0.0 ? distance : 0.0) {}

std::size_t QVCNearGrid::Cell_Hash::operator()(const Cell& c) const
{
    std::uint64_t h = static_cast<std::uint64_t>(c.i) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(c.j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(c.k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

QVCNearGrid::Cell QVCNearGrid::Cell_Of(const OpenMesh::Vec3d& p) const
{
    auto index = [&](double x) {
        // Floor, not truncation, keeps the cubes equally wide across zero: -0.5 falls in cube -1.
        // Clamping precedes the cast because converting an out-of-range double is undefined.
        const double c = std::floor(x / m_Distance);
        return static_cast<std::int64_t>(
            std::isnan(c) ? 0.0 : std::clamp(c, -kFarthestCell, kFarthestCell));
    };
    return {index(p[0]), index(p[1]), index(p[2])};
}

void QVCNearGrid::Add(const OpenMesh::Vec3d& p)
{
    if (m_Distance > 0.0)
        m_Cells[Cell_Of(p)].push_back(p);
}

bool QVCNearGrid::Has_Near(const OpenMesh::Vec3d& p) const
{
    if (!(m_Distance > 0.0))
        return false;
    const Cell c = Cell_Of(p);
    // Points closer than one distance differ by at most one cube per axis: at distance 2, 3.9 and
    // 5.8 fall in cubes 1 and 2.
    for (std::int64_t di = -1; di <= 1; ++di)
        for (std::int64_t dj = -1; dj <= 1; ++dj)
            for (std::int64_t dk = -1; dk <= 1; ++dk) {
                const auto cell = m_Cells.find({c.i + di, c.j + dj, c.k + dk});
                if (cell == m_Cells.end())
                    continue;
                for (const OpenMesh::Vec3d& q : cell->second)
                    if ((q - p).norm() < m_Distance)
                        return true;
            }
    return false;
}

} // namespace ZarvicImage
