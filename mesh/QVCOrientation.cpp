#include "mesh/QVCOrientation.h"

#include "mesh/QVCMeshReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace QVMesh {

namespace {

using Vec3d = OpenMesh::Vec3d;

bool Valid(const QVCMeshData& data, const std::array<int, 3>& t)
{
    const int n = static_cast<int>(data.Points.size());
    return t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && t[0] < n && t[1] < n && t[2] < n;
}

// Calls visit(a, b, c) with the corners of every triangle whose indices are vertices.
template <typename Visit>
void For_Each_Face(const QVCMeshData& data, Visit visit)
{
    for (const std::array<int, 3>& t : data.Triangles)
        if (Valid(data, t))
            visit(data.Points[t[0]], data.Points[t[1]], data.Points[t[2]]);
}

// The area-weighted centre of the faces.
Vec3d Surface_Centre(const QVCMeshData& data)
{
    Vec3d sum(0.0, 0.0, 0.0);
    double area = 0.0;
    For_Each_Face(data, [&](const Vec3d& a, const Vec3d& b, const Vec3d& c) {
        const double w = ((b - a) % (c - a)).norm();
        sum += (a + b + c) * (w / 3.0);
        area += w;
    });
    return area > 0.0 ? sum / area : sum;
}

std::uint64_t Edge_Key(int from, int to)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) |
           static_cast<std::uint32_t>(to);
}

double Ratio(double signed_sum, double size_sum)
{
    return size_sum > 0.0 && std::isfinite(signed_sum / size_sum) ? signed_sum / size_sum : 0.0;
}

// QVCOrientation::Facing with the surface's centre given.
double Facing_About(const QVCMeshData& data, const Vec3d& centre)
{
    double signed_sum = 0.0, size_sum = 0.0, scale = 0.0;
    For_Each_Face(data, [&](const Vec3d& a, const Vec3d& b, const Vec3d& c) {
        const Vec3d area = (b - a) % (c - a);
        const Vec3d out = (a + b + c) / 3.0 - centre;
        const double term = area | out;
        signed_sum += term;
        size_sum += std::fabs(term);
        scale += area.norm() * out.norm();
    });
    // A flat surface's terms are rounding noise, their ratio anything: it has no side.
    if (!(size_sum > 1e-9 * scale))
        return 0.0;
    return Ratio(signed_sum, size_sum);
}

// QVCOrientation::Normals_Facing with the surface's centre given.
double Normals_Facing_About(const QVCMeshData& data, const Vec3d& centre)
{
    if (data.Normals.size() != data.Points.size() || data.Triangles.empty())
        return 0.0;
    double signed_sum = 0.0, size_sum = 0.0;
    for (std::size_t i = 0; i < data.Points.size(); ++i) {
        const double term = data.Normals[i] | (data.Points[i] - centre);
        signed_sum += term;
        size_sum += std::fabs(term);
    }
    return Ratio(signed_sum, size_sum);
}

} // namespace

double QVCOrientation::Facing(const QVCMeshData& data)
{
    return Facing_About(data, Surface_Centre(data));
}

double QVCOrientation::Normals_Facing(const QVCMeshData& data)
{
    return Normals_Facing_About(data, Surface_Centre(data));
}

bool QVCOrientation::Closed(const QVCMeshData& data)
{
    std::vector<std::uint64_t> edges;
    edges.reserve(data.Triangles.size() * 3);
    for (const std::array<int, 3>& t : data.Triangles) {
        if (!Valid(data, t))
            return false;
        for (int k = 0; k < 3; ++k)
            edges.push_back(Edge_Key(t[k], t[(k + 1) % 3]));
    }
    std::sort(edges.begin(), edges.end());
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end())
        return false; // an edge run the same way twice
    for (std::uint64_t e : edges)
        if (!std::binary_search(edges.begin(), edges.end(), (e << 32) | (e >> 32)))
            return false;
    return !edges.empty();
}

bool QVCOrientation::Faces_Inward(const QVCMeshData& data)
{
    return Inward(data, Facing(data));
}

bool QVCOrientation::Inward(const QVCMeshData& data, double facing)
{
    // A closed surface faces inward exactly when its signed volume is negative, however
    // little the sum says about it (a thin knotted tube far from the centre).
    return facing < -kClearly || (facing < 0.0 && Closed(data));
}

bool QVCOrientation::Orient_Outward(QVCMeshData& data)
{
    const Vec3d centre = Surface_Centre(data);
    const bool faces = Inward(data, Facing_About(data, centre));
    const bool normals = data.Has_Normals && Normals_Facing_About(data, centre) < -kClearly;
    if (faces)
        for (std::array<int, 3>& t : data.Triangles)
            std::swap(t[1], t[2]);
    if (normals)
        for (Vec3d& n : data.Normals)
            n = -n;
    return faces || normals;
}

} // namespace QVMesh
