/*
 * Files a mesh's larger triangles in a uniform grid and finds the one nearest to a point within a
 * given reach. The constructor copies the corners of the chosen faces, sizes the cells from their
 * common box and lists each face in the cells its own box touches. Nearest_Face then measures only
 * the faces listed around the point. Filing and search both go through Cell_Of, so they agree on
 * where a position lies. Later moves of the mesh do not reach the copies.
 */
#include "analysis/QVCFaceGrid.h"

#include "analysis/QVCAppMesh.h"
#include "utils/QVClosestPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZarvicImage {

namespace {

constexpr double kCellsPerFace = 2.0;
// Bounds the memory when a few faces span a long box.
constexpr int kMostCellsPerAxis = 256;

OpenMesh::Vec3d Point_Of(const QVUtils::Vec3d& v) { return {v.x, v.y, v.z}; }

} // namespace

QVCFaceGrid::QVCFaceGrid(QVCAppMesh& mesh, double longer_than)
{
    OpenMesh::Vec3d lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (QVCAppMesh::FaceHandle f : mesh.faces()) {
        Corners corner;
        if (!mesh.Face_Corners(f, corner.data()))
            continue;
        const double longest = std::max({(corner[1] - corner[0]).Length(),
                                         (corner[2] - corner[1]).Length(),
                                         (corner[0] - corner[2]).Length()});
        // A face whose longest side equals longer_than is left out too.
        if (!(longest > longer_than))
            continue;
        for (const QVUtils::Vec3d& c : corner) {
            lo.minimize(Point_Of(c));
            hi.maximize(Point_Of(c));
        }
        m_Corners.push_back(corner);
        // Maps a position in m_Corners back to the mesh's face index; the grid works with the
        // former throughout.
        m_Ids.push_back(f.idx());
    }
    if (m_Corners.empty())
        return;

    // Cells of equal sides, about kCellsPerFace per face over the box's volume; a flat box
    // takes one layer across its thin side.
    const OpenMesh::Vec3d extent = hi - lo;
    const double longest = std::max({extent[0], extent[1], extent[2]});
    const double faces = static_cast<double>(m_Corners.size());
    double volume = 1.0;
    int axes = 0;
    for (int a = 0; a < 3; ++a)
        if (extent[a] > 1e-9 * longest) {
            volume *= extent[a];
            ++axes;
        }
    // The root matches the number of axes with real extent. A 10 x 10 x 2 box with 100 faces gives
    // 200 / 200 and side 1; a flat 10 x 10 box with 50 faces gives the square root of 100 / 100,
    // again 1.
    m_Cell = longest > 0.0 && axes > 0 ? std::pow(volume / (kCellsPerFace * faces), 1.0 / axes)
                                       : 1.0;
    m_Cell = std::max(m_Cell, longest / kMostCellsPerAxis);
    if (!(m_Cell > 0.0))
        m_Cell = 1.0;
    m_Origin = lo;
    // The extra cell takes the far side of the box: with extent 10 and side 1 it falls on index
    // 10, which needs 11 cells.
    for (int a = 0; a < 3; ++a)
        m_Count[static_cast<std::size_t>(a)] =
            std::clamp(static_cast<int>(extent[a] / m_Cell) + 1, 1, kMostCellsPerAxis + 1);

    // Two passes over the faces' boxes: count per cell, then file.
    const std::size_t cells = static_cast<std::size_t>(m_Count[0]) * m_Count[1] * m_Count[2];
    // Counts go one slot up so that the running sum turns them into starts. Counts 2, 0, 3 become
    // 0, 2, 2, 5, and cell c owns m_Faces from m_First[c] up to m_First[c + 1].
    m_First.assign(cells + 1, 0);
    const auto for_cells = [&](const Corners& corner, auto&& visit) {
        OpenMesh::Vec3d a = Point_Of(corner[0]), b = a;
        for (const QVUtils::Vec3d& c : corner) {
            a.minimize(Point_Of(c));
            b.maximize(Point_Of(c));
        }
        const std::array<int, 3> from = Cell_Of(a), to = Cell_Of(b);
        for (int z = from[2]; z <= to[2]; ++z)
            for (int y = from[1]; y <= to[1]; ++y)
                for (int x = from[0]; x <= to[0]; ++x)
                    visit((static_cast<std::size_t>(z) * m_Count[1] + y) * m_Count[0] + x);
    };
    for (const auto& corner : m_Corners)
        for_cells(corner, [&](std::size_t cell) { ++m_First[cell + 1]; });
    for (std::size_t c = 0; c < cells; ++c)
        m_First[c + 1] += m_First[c];
    m_Faces.resize(static_cast<std::size_t>(m_First[cells]));
    // A copy of the starts serves as write positions, leaving m_First intact for the search.
    std::vector<int> next(m_First.begin(), m_First.end() - 1);
    for (std::size_t f = 0; f < m_Corners.size(); ++f)
        for_cells(m_Corners[f], [&](std::size_t cell) { m_Faces[next[cell]++] = static_cast<int>(f); });
}

std::array<int, 3> QVCFaceGrid::Cell_Of(const OpenMesh::Vec3d& p) const
{
    std::array<int, 3> cell{};
    for (int a = 0; a < 3; ++a) {
        const double t = std::floor((p[a] - m_Origin[a]) / m_Cell);
        const int last = m_Count[static_cast<std::size_t>(a)] - 1;
        // Positions outside the box go to the border cells. The comparison is made in double
        // because a far point could exceed the int range.
        cell[static_cast<std::size_t>(a)] =
            t < 0.0 ? 0 : (t > last ? last : static_cast<int>(t));
    }
    return cell;
}

double QVCFaceGrid::Distance(int face, const OpenMesh::Vec3d& p) const
{
    const Corners& c = m_Corners[static_cast<std::size_t>(face)];
    const QVUtils::Vec3d q(p[0], p[1], p[2]);
    return (QVUtils::Closest_On_Triangle(q, c[0], c[1], c[2]) - q).Length();
}

QVCFaceGrid::Hit QVCFaceGrid::Nearest_Face(const OpenMesh::Vec3d& p, double reach) const
{
    Hit best;
    if (m_Corners.empty() || !(reach >= 0.0))
        return best;
    best.distance = std::numeric_limits<double>::infinity();
    const OpenMesh::Vec3d r(reach, reach, reach);
    // A face within reach has its closest point inside this cube, so a visited cell lists it.
    const std::array<int, 3> from = Cell_Of(p - r), to = Cell_Of(p + r);
    for (int z = from[2]; z <= to[2]; ++z)
        for (int y = from[1]; y <= to[1]; ++y)
            for (int x = from[0]; x <= to[0]; ++x) {
                const std::size_t cell = (static_cast<std::size_t>(z) * m_Count[1] + y) * m_Count[0] + x;
                for (int i = m_First[cell]; i < m_First[cell + 1]; ++i) {
                    const int f = m_Faces[static_cast<std::size_t>(i)];
                    const double d = Distance(f, p);
                    // A face listed in several cells is measured again, harmlessly; on equal
                    // distances the first one found stays.
                    if (d <= reach && d < best.distance)
                        best = {m_Ids[static_cast<std::size_t>(f)], d};
                }
            }
    // With nothing found the infinite start value is replaced by 0, so callers have to test face,
    // not distance.
    if (best.face < 0)
        best.distance = 0.0;
    return best;
}

} // namespace ZarvicImage
