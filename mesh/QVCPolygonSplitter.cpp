#include "mesh/QVCPolygonSplitter.h"

#include <cmath>
#include <cstddef>

namespace QVMesh {

namespace {

struct Point2 {
    double x, y;
};

double Cross(const Point2& o, const Point2& a, const Point2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

void Fan(const std::vector<int>& corners, std::vector<std::array<int, 3>>& triangles)
{
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        triangles.push_back({corners[0], corners[i], corners[i + 1]});
}

// The polygon in the plane it lies in, seen from the side its winding faces (so its turns are
// counter-clockwise); empty when a corner is not a point yet or the polygon has no area.
std::vector<Point2> Flattened(const std::vector<OpenMesh::Vec3d>& points,
                              const std::vector<int>& corners)
{
    for (int c : corners)
        if (c < 0 || static_cast<std::size_t>(c) >= points.size())
            return {};
    // Newell's normal: the polygon's area vector, sound for concave polygons too.
    OpenMesh::Vec3d normal(0.0, 0.0, 0.0);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const OpenMesh::Vec3d& a = points[corners[i]];
        const OpenMesh::Vec3d& b = points[corners[(i + 1) % corners.size()]];
        normal += OpenMesh::Vec3d((a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]),
                                  (a[0] - b[0]) * (a[1] + b[1]));
    }
    if (!(normal.norm() > 0.0) || !std::isfinite(normal.norm()))
        return {};
    // Drop the axis the normal leans on most; keep the other two in the order that makes
    // the winding counter-clockwise.
    int drop = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(normal[k]) > std::fabs(normal[drop]))
            drop = k;
    int u = (drop + 1) % 3, v = (drop + 2) % 3;
    if (normal[drop] < 0.0)
        std::swap(u, v);
    std::vector<Point2> flat;
    flat.reserve(corners.size());
    for (int c : corners)
        flat.push_back({points[c][u], points[c][v]});
    return flat;
}

bool Convex(const std::vector<Point2>& flat)
{
    const std::size_t n = flat.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Cross(flat[(i + n - 1) % n], flat[i], flat[(i + 1) % n]) < 0.0)
            return false;
    return true;
}

bool Inside(const Point2& p, const Point2& a, const Point2& b, const Point2& c)
{
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// Whether corner `at` of the remaining polygon is an ear: it turns left and no other
// remaining corner lies in the triangle it cuts off.
bool Is_Ear(const std::vector<Point2>& flat, const std::vector<std::size_t>& left, std::size_t at)
{
    const std::size_t n = left.size();
    const Point2& a = flat[left[(at + n - 1) % n]];
    const Point2& b = flat[left[at]];
    const Point2& c = flat[left[(at + 1) % n]];
    if (Cross(a, b, c) < 0.0)
        return false;
    for (std::size_t k = 0; k < n; ++k) {
        if (k == at || k == (at + n - 1) % n || k == (at + 1) % n)
            continue;
        const Point2& p = flat[left[k]];
        // A corner at one of the ear's own points does not block it.
        const bool shared = (p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) ||
                            (p.x == c.x && p.y == c.y);
        if (!shared && Inside(p, a, b, c))
            return false;
    }
    return true;
}

} // namespace

void QVCPolygonSplitter::Split(const std::vector<OpenMesh::Vec3d>& points,
                               const std::vector<int>& corners,
                               std::vector<std::array<int, 3>>& triangles)
{
    if (corners.size() <= 3 || corners.size() > kMaxCut) {
        Fan(corners, triangles);
        return;
    }
    const std::vector<Point2> flat = Flattened(points, corners);
    if (flat.empty() || Convex(flat)) {
        Fan(corners, triangles);
        return;
    }
    std::vector<std::size_t> left(corners.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    std::size_t at = 0;
    std::size_t tried = 0; // corners looked at since the last ear
    while (left.size() > 3) {
        const std::size_t n = left.size();
        if (tried == n) {
            // No ear: the polygon crosses itself. The rest is fanned.
            std::vector<int> rest;
            for (std::size_t i : left)
                rest.push_back(corners[i]);
            Fan(rest, triangles);
            return;
        }
        if (Is_Ear(flat, left, at)) {
            triangles.push_back({corners[left[(at + n - 1) % n]], corners[left[at]],
                                 corners[left[(at + 1) % n]]});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
            at = at % left.size();
            tried = 0;
        } else {
            at = (at + 1) % n;
            ++tried;
        }
    }
    triangles.push_back({corners[left[0]], corners[left[1]], corners[left[2]]});
}

} // namespace QVMesh
