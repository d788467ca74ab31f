#include "mesh/QVCPointWelder.h"

#include "mesh/QVCMeshReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace QVMesh {

namespace {

std::uint64_t Bits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

std::size_t QVCPointWelder::Slot_Of(const OpenMesh::Vec3d& p) const
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int k = 0; k < 3; ++k)
        h = (h ^ Bits(p[k])) * 0xBF58476D1CE4E5B9ull;
    const std::size_t mask = m_Slots.size() - 1;
    std::size_t slot = (h ^ (h >> 31)) & mask;
    while (m_Slots[slot] != 0 && m_Keys[m_Slots[slot] - 1] != p)
        slot = (slot + 1) & mask;
    return slot;
}

void QVCPointWelder::Grow()
{
    m_Slots.assign(std::max<std::size_t>(64, m_Slots.size() * 2), 0);
    for (std::size_t i = 0; i < m_Keys.size(); ++i)
        m_Slots[Slot_Of(m_Keys[i])] = static_cast<std::uint32_t>(i + 1);
}

int QVCPointWelder::Place(OpenMesh::Vec3d p, int next, bool& added)
{
    for (int k = 0; k < 3; ++k)
        if (p[k] == 0.0)
            p[k] = 0.0; // -0 and +0 are one position
    // At most half full, so a search meets an empty slot soon.
    if (2 * (m_Keys.size() + 1) > m_Slots.size())
        Grow();
    const std::size_t slot = Slot_Of(p);
    added = m_Slots[slot] == 0;
    if (!added)
        return m_Values[m_Slots[slot] - 1];
    m_Keys.push_back(p);
    m_Values.push_back(next);
    m_Slots[slot] = static_cast<std::uint32_t>(m_Keys.size());
    return next;
}

bool QVCPointWelder::Same_Direction(const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b)
{
    const double lengths = a.norm() * b.norm();
    return lengths <= 0.0 || (a | b) >= 0.99995 * lengths;
}

namespace {

// 1 for each point whose position another point shares.
std::vector<char> Shared_Positions(const std::vector<OpenMesh::Vec3d>& points)
{
    QVCPointWelder welder;
    std::vector<char> shared(points.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        bool added = false;
        const int first = welder.Place(points[i], static_cast<int>(i), added);
        if (!added)
            shared[i] = shared[first] = 1;
    }
    return shared;
}

// Of the shared points, those with an edge that only one triangle has: the border of a
// surface as the file wrote it. Only the edges at shared points are counted.
std::vector<char> On_Border(const QVCMeshData& data, const std::vector<char>& shared)
{
    std::unordered_map<std::uint64_t, int> uses;
    auto key = [](int a, int b) {
        return (std::uint64_t(std::min(a, b)) << 32) | std::uint32_t(std::max(a, b));
    };
    for (const std::array<int, 3>& t : data.Triangles)
        for (int k = 0; k < 3; ++k)
            if (shared[t[k]] || shared[t[(k + 1) % 3]])
                ++uses[key(t[k], t[(k + 1) % 3])];
    std::vector<char> border(shared.size(), 0);
    for (const auto& [edge, count] : uses)
        if (count == 1) {
            border[edge >> 32] = 1;
            border[edge & 0xffffffffu] = 1;
        }
    for (std::size_t i = 0; i < border.size(); ++i)
        border[i] = border[i] && shared[i];
    return border;
}

} // namespace

std::size_t QVCPointWelder::Weld(QVCMeshData& data)
{
    const std::vector<char> shared = Shared_Positions(data.Points);
    if (std::find(shared.begin(), shared.end(), 1) == shared.end())
        return 0;
    std::vector<char> joinable = On_Border(data, shared);
    // A triangle with two corners at one place has no area; joined, it would name one vertex
    // twice, which no mesh can hold. Its corners keep their own points, as written.
    for (const std::array<int, 3>& t : data.Triangles)
        for (int k = 0; k < 3; ++k)
            if (data.Points[t[k]] == data.Points[t[(k + 1) % 3]])
                joinable[t[0]] = joinable[t[1]] = joinable[t[2]] = 0;
    QVCPointWelder welder;
    std::vector<int> to(data.Points.size());
    std::size_t kept = 0;
    bool normals_agree = true;
    for (std::size_t i = 0; i < data.Points.size(); ++i) {
        bool added = true;
        to[i] = joinable[i] ? welder.Place(data.Points[i], static_cast<int>(kept), added)
                            : static_cast<int>(kept);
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
    for (std::array<int, 3>& t : data.Triangles)
        t = {to[t[0]], to[t[1]], to[t[2]]};
    return joined;
}

} // namespace QVMesh
