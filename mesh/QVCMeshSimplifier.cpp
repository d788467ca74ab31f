#include "mesh/QVCMeshSimplifier.h"

#include "mesh/QVCIOManager.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCMeshReader.h"

#include <OpenMesh/Core/System/omstream.hh>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace QVMesh {

namespace {

struct Triple_Hash {
    std::size_t operator()(const std::array<int, 3>& t) const
    {
        return (static_cast<std::size_t>(t[0]) * 73856093u) ^
               (static_cast<std::size_t>(t[1]) * 19349663u) ^
               (static_cast<std::size_t>(t[2]) * 83492791u);
    }
};

// The mesh clustered on a grid of cubes of side `cell`: one vertex per occupied cube at the
// mean of its vertices, and every triangle whose corners fall in three different cubes, once.
QVCMeshData Cluster(const std::vector<OpenMesh::Vec3d>& points,
                    const std::vector<std::array<int, 3>>& triangles, const OpenMesh::Vec3d& low,
                    double cell)
{
    QVCMeshData data;
    std::unordered_map<std::uint64_t, int> cube_of;
    std::vector<int> cluster(points.size());
    std::vector<int> members;
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::uint64_t key = 0;
        for (int k = 0; k < 3; ++k)
            key = key << 21 | (static_cast<std::uint64_t>((points[i][k] - low[k]) / cell) & 0x1FFFFF);
        auto [it, added] = cube_of.emplace(key, static_cast<int>(data.Points.size()));
        if (added) {
            data.Points.emplace_back(0, 0, 0);
            members.push_back(0);
        }
        cluster[i] = it->second;
        data.Points[it->second] += points[i];
        ++members[it->second];
    }
    for (std::size_t c = 0; c < data.Points.size(); ++c)
        data.Points[c] /= members[c];
    std::unordered_set<std::array<int, 3>, Triple_Hash> seen;
    for (const std::array<int, 3>& t : triangles) {
        const std::array<int, 3> c = {cluster[t[0]], cluster[t[1]], cluster[t[2]]};
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
            continue;
        std::array<int, 3> key = c;
        std::sort(key.begin(), key.end());
        if (seen.insert(key).second)
            data.Triangles.push_back(c);
    }
    data.Polygons = data.Triangles.size();
    return data;
}

} // namespace

std::size_t QVCMeshSimplifier::Face_Budget(int width, int height)
{
    const std::size_t pixels = static_cast<std::size_t>(std::max(width, 0)) *
                               static_cast<std::size_t>(std::max(height, 0));
    return std::max(kLeastFaces, pixels / 10);
}

bool QVCMeshSimplifier::Simplify(QVCMesh& mesh, std::size_t max_faces, std::string& note)
{
    const std::size_t before = mesh.n_faces();
    if (max_faces == 0 || before <= max_faces)
        return false;
    std::vector<OpenMesh::Vec3d> points;
    points.reserve(mesh.n_vertices());
    for (QVCMesh::VertexHandle v : mesh.vertices())
        points.push_back(mesh.point(v));
    std::vector<std::array<int, 3>> triangles;
    triangles.reserve(before);
    double area = 0;
    OpenMesh::Vec3d low = points.front(), high = low;
    for (const OpenMesh::Vec3d& p : points) {
        low.minimize(p);
        high.maximize(p);
    }
    for (QVCMesh::FaceHandle f : mesh.faces()) {
        std::array<int, 3> t{};
        int k = 0;
        for (QVCMesh::VertexHandle v : mesh.fv_range(f))
            if (k < 3)
                t[k++] = v.idx();
        triangles.push_back(t);
        area += 0.5 * OpenMesh::cross(points[t[1]] - points[t[0]], points[t[2]] - points[t[0]]).norm();
    }
    // A closed surface clustered on cubes of side h keeps about area / h^2 vertices and twice
    // as many faces; the grid is refined from there until the faces fit the budget.
    const double extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    double cell = std::max(std::sqrt(2.0 * area / static_cast<double>(max_faces)), extent / 2e6);
    QVCMeshData data;
    for (int pass = 0; pass < 8; ++pass) {
        data = Cluster(points, triangles, low, cell);
        const double ratio = static_cast<double>(data.Triangles.size()) / max_faces;
        if (ratio <= 1.0 && (ratio > 0.8 || pass == 7))
            break;
        cell *= std::sqrt(ratio) * (ratio > 1.0 ? 1.02 : 0.98);
    }
    if (data.Triangles.empty() || data.Triangles.size() > max_faces)
        return false;
    mesh.clear();
    // Clustering can pinch thin parts into edges shared by more than two faces; those faces
    // get their own copies of their vertices, which is what the picture needs, without a word.
    omerr().disable();
    QVCIOManager::Fill_Mesh(mesh, data);
    omerr().enable();
    note = std::to_string(before) + " faces simplified to " + std::to_string(mesh.n_faces()) +
           " for the view";
    return true;
}

} // namespace QVMesh
