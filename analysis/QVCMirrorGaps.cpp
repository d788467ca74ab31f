#include "analysis/QVCMirrorGaps.h"

#include "analysis/QVCKDtree.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZarvicImage {

namespace {

// Points spread over the surface, and how many of them are mirrored: enough for distances
// of a fraction of a percent of the model's size, in a few milliseconds.
constexpr int kSurfacePoints = 20000;
constexpr int kMirrored = 2000;

struct Triangle {
    OpenMesh::Vec3d a, b, c;
};

// The i-th of n points spread over the triangles in proportion to their area: stratified
// along the summed areas, placed in its triangle by a low-discrepancy sequence, so that the
// same mesh always gives the same points.
std::vector<double> Spread_Points(const std::vector<Triangle>& triangles,
                                  const std::vector<double>& summed, int n)
{
    std::vector<double> points;
    points.reserve(3 * static_cast<std::size_t>(n));
    const double total = summed.back();
    std::size_t t = 0;
    for (int i = 0; i < n; ++i) {
        const double at = (i + 0.5) / n * total;
        while (t + 1 < summed.size() && summed[t] < at)
            ++t;
        // The plastic constant's sequence in two dimensions, folded into the triangle.
        double u = std::fmod(0.5 + i * 0.7548776662466927, 1.0);
        double v = std::fmod(0.5 + i * 0.5698402909980532, 1.0);
        if (u + v > 1.0) {
            u = 1.0 - u;
            v = 1.0 - v;
        }
        const Triangle& tri = triangles[t];
        const OpenMesh::Vec3d p = tri.a + u * (tri.b - tri.a) + v * (tri.c - tri.a);
        points.insert(points.end(), {p[0], p[1], p[2]});
    }
    return points;
}

double Distance_To_Nearest(const QVUtils::QVCKDtree& tree, const double* q, int k,
                           std::vector<int>& indices, std::vector<double>& squared)
{
    tree.Find(q, k, indices, squared);
    return std::sqrt(squared[static_cast<std::size_t>(k - 1)]);
}

} // namespace

QVCMirrorGaps QVCMirrorGaps::Of(const QVMesh::QVCMesh& mesh)
{
    QVCMirrorGaps result;
    std::vector<Triangle> triangles;
    std::vector<double> summed;
    double total = 0.0;
    OpenMesh::Vec3d lo(0.0, 0.0, 0.0), hi(0.0, 0.0, 0.0);
    for (QVMesh::QVCMesh::FaceHandle f : mesh.faces())
        mesh.For_Fan_Triangles(f, [&](const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b,
                                      const OpenMesh::Vec3d& c) {
            const double area = OpenMesh::cross(b - a, c - a).norm() / 2.0;
            if (!(area > 0.0))
                return;
            if (triangles.empty())
                lo = hi = a;
            for (const OpenMesh::Vec3d& p : {a, b, c}) {
                lo.minimize(p);
                hi.maximize(p);
            }
            triangles.push_back({a, b, c});
            total += area;
            summed.push_back(total);
        });
    const double diagonal = (hi - lo).norm();
    if (triangles.empty() || !(diagonal > 0.0))
        return result;
    const std::vector<double> points = Spread_Points(triangles, summed, kSurfacePoints);
    QVUtils::QVCKDtree tree;
    tree.Build_Tree(points.data(), kSurfacePoints, 3);
    const OpenMesh::Vec3d middle = (lo + hi) / 2.0;
    std::vector<int> indices;
    std::vector<double> squared;
    double spacing = 0.0;
    OpenMesh::Vec3d gaps(0.0, 0.0, 0.0);
    constexpr int kStride = kSurfacePoints / kMirrored;
    for (int i = 0; i < kSurfacePoints; i += kStride) {
        const double* p = &points[3 * static_cast<std::size_t>(i)];
        spacing += Distance_To_Nearest(tree, p, 2, indices, squared);
        for (int axis = 0; axis < 3; ++axis) {
            double image[3] = {p[0], p[1], p[2]};
            image[axis] = 2.0 * middle[axis] - p[axis];
            gaps[axis] += Distance_To_Nearest(tree, image, 1, indices, squared);
        }
    }
    result.spacing = spacing / kMirrored / diagonal;
    result.gaps = gaps / kMirrored / diagonal;
    return result;
}

} // namespace ZarvicImage
