#include "mesh/QVCFaceWinding.h"

#include "mesh/QVCMeshReader.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace QVMesh {

namespace {

// Faces next to each other across an edge of exactly two faces, and whether they run it
// the same way (then one of them must turn), in compressed rows: the neighbours of face f
// are Next[Start[f] .. Start[f + 1]).
struct Neighbours {
    std::vector<std::uint32_t> Start, Next;
    std::vector<char> Same;
    bool Any_Disagree = false;
};

// One side of a face, filed under its lower vertex: the higher one, the face, and whether the
// face runs it upward (from the lower vertex to the higher).
struct Side {
    std::uint32_t High, Face;
    bool Rising;
};

// Every face's sides in rows by their lower vertex, each row sorted by the higher vertex, so
// the faces of one edge stand together. Linear in the faces but for the short row sorts.
struct Side_Rows {
    std::vector<std::uint32_t> Start;
    std::vector<Side> Sides;
};

template <typename Visit>
void For_Each_Side(const QVCMeshData& data, Visit visit)
{
    const std::size_t n = data.Points.size();
    for (std::size_t f = 0; f < data.Triangles.size(); ++f) {
        const std::array<int, 3>& t = data.Triangles[f];
        for (int k = 0; k < 3; ++k) {
            const int a = t[k], b = t[(k + 1) % 3];
            if (a != b && a >= 0 && b >= 0 && std::size_t(a) < n && std::size_t(b) < n)
                visit(static_cast<std::uint32_t>(std::min(a, b)),
                      Side{static_cast<std::uint32_t>(std::max(a, b)),
                           static_cast<std::uint32_t>(f), a < b});
        }
    }
}

Side_Rows Rows_Of(const QVCMeshData& data)
{
    Side_Rows rows;
    rows.Start.assign(data.Points.size() + 1, 0);
    For_Each_Side(data, [&](std::uint32_t low, const Side&) { ++rows.Start[low + 1]; });
    for (std::size_t v = 0; v < data.Points.size(); ++v)
        rows.Start[v + 1] += rows.Start[v];
    rows.Sides.resize(rows.Start.back());
    std::vector<std::uint32_t> fill(rows.Start.begin(), rows.Start.end() - 1);
    For_Each_Side(data, [&](std::uint32_t low, const Side& side) { rows.Sides[fill[low]++] = side; });
    for (std::size_t v = 0; v < data.Points.size(); ++v)
        std::sort(rows.Sides.begin() + rows.Start[v], rows.Sides.begin() + rows.Start[v + 1],
                  [](const Side& a, const Side& b) { return a.High < b.High; });
    return rows;
}

// Calls visit(face, other face, alike) for each edge that exactly two faces have.
template <typename Visit>
void For_Each_Pair(const Side_Rows& rows, Visit visit)
{
    const std::vector<Side>& sides = rows.Sides;
    for (std::size_t v = 0; v + 1 < rows.Start.size(); ++v) {
        const std::size_t end = rows.Start[v + 1];
        for (std::size_t i = rows.Start[v]; i < end;) {
            std::size_t j = i + 1;
            while (j < end && sides[j].High == sides[i].High)
                ++j;
            if (j - i == 2 && sides[i].Face != sides[i + 1].Face)
                visit(sides[i].Face, sides[i + 1].Face, sides[i].Rising == sides[i + 1].Rising);
            i = j;
        }
    }
}

Neighbours Neighbours_Of(const QVCMeshData& data)
{
    const Side_Rows rows = Rows_Of(data);
    Neighbours result;
    For_Each_Pair(rows, [&](std::uint32_t, std::uint32_t, bool alike) {
        result.Any_Disagree = result.Any_Disagree || alike;
    });
    if (!result.Any_Disagree)
        return result; // the common case, told without building anything more
    // Pairs (face, other face), both directions, and whether they run their edge alike.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::vector<char> same;
    For_Each_Pair(rows, [&](std::uint32_t f, std::uint32_t g, bool alike) {
        pairs.push_back({f, g});
        pairs.push_back({g, f});
        same.push_back(alike);
        same.push_back(alike);
    });
    const std::size_t faces = data.Triangles.size();
    result.Start.assign(faces + 1, 0);
    for (const auto& p : pairs)
        ++result.Start[p.first + 1];
    for (std::size_t f = 0; f < faces; ++f)
        result.Start[f + 1] += result.Start[f];
    result.Next.resize(pairs.size());
    result.Same.resize(pairs.size());
    std::vector<std::uint32_t> fill(result.Start.begin(), result.Start.end() - 1);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::uint32_t at = fill[pairs[i].first]++;
        result.Next[at] = pairs[i].second;
        result.Same[at] = same[i];
    }
    return result;
}

} // namespace

std::size_t QVCFaceWinding::Make_Alike(QVCMeshData& data)
{
    const Neighbours near = Neighbours_Of(data);
    if (!near.Any_Disagree)
        return 0;
    const std::size_t faces = data.Triangles.size();
    // turn[f]: -1 not reached yet, else whether f turns relative to its surface's first face.
    std::vector<signed char> turn(faces, -1);
    std::vector<std::uint32_t> surface;
    std::size_t turned = 0;
    for (std::size_t seed = 0; seed < faces; ++seed) {
        if (turn[seed] >= 0)
            continue;
        surface.assign(1, static_cast<std::uint32_t>(seed));
        turn[seed] = 0;
        std::size_t turning = 0;
        // Breadth first; a face reached again with the other answer (a surface with one
        // side, a Moebius strip) keeps the first.
        for (std::size_t i = 0; i < surface.size(); ++i) {
            const std::uint32_t f = surface[i];
            for (std::uint32_t k = near.Start[f]; k < near.Start[f + 1]; ++k) {
                const std::uint32_t g = near.Next[k];
                if (turn[g] >= 0)
                    continue;
                turn[g] = static_cast<signed char>(turn[f] ^ near.Same[k]);
                turning += turn[g];
                surface.push_back(g);
            }
        }
        // Keep the winding most of the surface's faces have.
        const bool flip_all = 2 * turning > surface.size();
        for (std::uint32_t f : surface)
            if (bool(turn[f]) != flip_all) {
                std::swap(data.Triangles[f][1], data.Triangles[f][2]);
                ++turned;
            }
    }
    return turned;
}

} // namespace QVMesh
