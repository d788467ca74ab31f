#include "mesh/QVCPointWelder.h"

#include "mesh/QVCMeshReader.h"

#include <functional>
#include <vector>

namespace QVMesh {

std::size_t QVCPointWelder::Key_Hash::operator()(const OpenMesh::Vec3d& p) const
{
    std::size_t h = 0;
    for (int k = 0; k < 3; ++k)
        h = h * 1000003u ^ std::hash<double>()(p[k]);
    return h;
}

int QVCPointWelder::Place(OpenMesh::Vec3d p, int next, bool& added)
{
    for (int k = 0; k < 3; ++k)
        if (p[k] == 0.0)
            p[k] = 0.0; // -0 and +0 are one position
    const auto [it, is_new] = m_Index.emplace(p, next);
    added = is_new;
    return it->second;
}

bool QVCPointWelder::Same_Direction(const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b)
{
    const double lengths = a.norm() * b.norm();
    return lengths <= 0.0 || (a | b) >= 0.99995 * lengths;
}

std::size_t QVCPointWelder::Weld(QVCMeshData& data)
{
    QVCPointWelder welder;
    std::vector<int> to(data.Points.size());
    std::size_t kept = 0;
    bool normals_agree = true;
    for (std::size_t i = 0; i < data.Points.size(); ++i) {
        bool added = false;
        to[i] = welder.Place(data.Points[i], static_cast<int>(kept), added);
        if (!added) {
            if (!data.Normals.empty())
                normals_agree = normals_agree &&
                                Same_Direction(data.Normals[to[i]], data.Normals[i]);
            continue;
        }
        // Kept points move down over the joined ones before them; to[i] <= i always.
        data.Points[kept] = data.Points[i];
        if (!data.Normals.empty())
            data.Normals[kept] = data.Normals[i];
        if (!data.Colors.empty())
            data.Colors[kept] = data.Colors[i];
        ++kept;
    }
    const std::size_t joined = data.Points.size() - kept;
    if (joined == 0)
        return 0;
    data.Points.resize(kept);
    if (!data.Colors.empty())
        data.Colors.resize(kept);
    if (!normals_agree) {
        data.Normals.clear();
        data.Has_Normals = false;
        data.Corner_Normals = true;
    } else if (!data.Normals.empty()) {
        data.Normals.resize(kept);
    }
    std::size_t out = 0;
    for (const std::array<int, 3>& t : data.Triangles) {
        const std::array<int, 3> w = {to[t[0]], to[t[1]], to[t[2]]};
        if (w[0] != w[1] && w[1] != w[2] && w[2] != w[0])
            data.Triangles[out++] = w;
    }
    data.Triangles.resize(out);
    return joined;
}

} // namespace QVMesh
