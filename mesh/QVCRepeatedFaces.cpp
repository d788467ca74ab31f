#include "mesh/QVCRepeatedFaces.h"

#include "mesh/QVCMeshReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace QVMesh {

namespace {

using Corners = std::array<int, 3>;

Corners Sorted(Corners t)
{
    std::sort(t.begin(), t.end());
    return t;
}

} // namespace

std::size_t QVCRepeatedFaces::Drop(QVCMeshData& data)
{
    std::vector<Corners>& faces = data.Triangles;
    // Faces filed by their lowest vertex (two passes over the faces, no search): repeats
    // share it, so each file is sorted on its own, and is short but around a fan's centre.
    const std::size_t points = data.Points.size();
    std::vector<std::uint32_t> start(points + 2, 0);
    auto lowest = [&](const Corners& t) {
        const int v = std::min({t[0], t[1], t[2]});
        return v >= 0 && static_cast<std::size_t>(v) < points ? static_cast<std::size_t>(v)
                                                             : points; // a file of its own
    };
    for (const Corners& t : faces)
        ++start[lowest(t) + 1];
    for (std::size_t v = 0; v <= points; ++v)
        start[v + 1] += start[v];
    std::vector<std::uint32_t> order(faces.size());
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t f = 0; f < faces.size(); ++f)
            order[fill[lowest(faces[f])]++] = static_cast<std::uint32_t>(f);
    }
    std::vector<char> repeated(faces.size(), 0);
    bool any = false;
    for (std::size_t v = 0; v <= points; ++v) {
        const auto first = order.begin() + start[v], last = order.begin() + start[v + 1];
        if (last - first < 2)
            continue;
        // Equal corners side by side, the earliest face of each first.
        std::sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
            const Corners ka = Sorted(faces[a]), kb = Sorted(faces[b]);
            return ka != kb ? ka < kb : a < b;
        });
        for (auto it = first + 1; it != last; ++it)
            if (Sorted(faces[*it]) == Sorted(faces[*(it - 1)])) {
                repeated[*it] = 1;
                any = true;
            }
    }
    if (!any)
        return 0;
    std::size_t kept = 0;
    for (std::size_t f = 0; f < faces.size(); ++f)
        if (!repeated[f])
            faces[kept++] = faces[f];
    const std::size_t dropped = faces.size() - kept;
    faces.resize(kept);
    return dropped;
}

} // namespace QVMesh
