#pragma once
// Core of the correction-table generator (tools/make_orvek_lut.cpp): constant-importance
// tilings, exact Lloyd relaxation, and per-structural-index averaging of the relaxed points'
// offsets in their tiles' frames. Header-only because every tools/*.cpp is its own program.

#include "sampling/OrvekSampler_Quasisampler.h"
#include "sampling/OrvekSampler_TileLeafIterator.h"
#include "sampling/OrvekSampler_TileNode.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace OrvekLut {

using OrvekSampler::CorrectionTable;
using OrvekSampler::Point2D;
using OrvekSampler::Quasisampler;

// The same importance everywhere in the region.
class ConstantSampler : public Quasisampler {
public:
    ConstantSampler(double width, double height, unsigned int importance)
        : Quasisampler(width, height), m_Importance(importance) {}
    unsigned int getImportanceAt(Point2D) override { return m_Importance; }

private:
    unsigned int m_Importance;
};

// One emitted point with the tile it came from.
struct TilePoint {
    Point2D ref;          // the tile's reference point P1
    Point2D pos;          // the emitted (displaced) point
    double scale = 0.0;   // the tile's scale
    int dir = 0;          // the tile's direction
    unsigned int importanceIndex = 0;
    unsigned int structuralIndex = 0;
};

// The points the sampler's current tiling emits with `table`, inside the region, in walk order;
// the same rule as Quasisampler::collectPoints, keeping each point's tile.
inline std::vector<TilePoint> Emit_Points(Quasisampler& sampler, const CorrectionTable& table)
{
    std::vector<TilePoint> out;
    if (!sampler.getRoot())
        return out;
    Quasisampler::TileLeafIterator it;
    it.begin(const_cast<Quasisampler::TileNode*>(sampler.getRoot()));
    do {
        if (!it->isSamplingType())
            continue;
        const unsigned int importance = sampler.getImportanceAt_bounded(it->getP1());
        if (importance < Quasisampler::calcFCodeValue(it->getFCode(), 2 * it->getLevel()))
            continue;
        TilePoint tp;
        tp.ref = it->getP1();
        tp.pos = it->getDisplacedSamplingPoint(importance, table);
        if (!(tp.pos.x >= 0.0 && tp.pos.x < sampler.getWidth() && tp.pos.y >= 0.0 &&
              tp.pos.y < sampler.getHeight()))
            continue;
        tp.scale = it->getScale();
        tp.dir = it->getDirection();
        tp.importanceIndex = Quasisampler::calcImportanceIndex(importance);
        tp.structuralIndex = Quasisampler::calcStructuralIndex(it->getFCode());
        out.push_back(tp);
    } while (it.next());
    return out;
}

// A constant importance whose importance index is `index`: the point at `fraction` (0 ... 1)
// across the index's bin in the given octave (the importances of octave k require k
// subdivision levels).
inline unsigned int Importance_For_Index(int index, int octave, double fraction = 0.5)
{
    const double q = octave + (index + fraction) / OrvekSampler::kImportanceIndices;
    return static_cast<unsigned int>(std::lround((std::pow(OrvekSampler::PHI2, q) - 1.0) / std::sqrt(5.0)));
}

// Clips a convex polygon to the box [0, w] x [0, h] (Sutherland-Hodgman).
inline std::vector<cv::Point2d> Clip_To_Box(std::vector<cv::Point2d> poly, double w, double h)
{
    struct Edge { int axis; double value; bool keepAbove; };
    const Edge edges[4] = {{0, 0.0, true}, {0, w, false}, {1, 0.0, true}, {1, h, false}};
    for (const Edge& e : edges) {
        std::vector<cv::Point2d> out;
        const auto coord = [&](const cv::Point2d& p) { return e.axis == 0 ? p.x : p.y; };
        const auto inside = [&](const cv::Point2d& p) {
            return e.keepAbove ? coord(p) >= e.value : coord(p) <= e.value;
        };
        for (size_t k = 0; k < poly.size(); ++k) {
            const cv::Point2d& a = poly[k];
            const cv::Point2d& b = poly[(k + 1) % poly.size()];
            if (inside(a))
                out.push_back(a);
            if (inside(a) != inside(b)) {
                const double t = (e.value - coord(a)) / (coord(b) - coord(a));
                out.push_back(a + (b - a) * t);
            }
        }
        poly.swap(out);
        if (poly.empty())
            break;
    }
    return poly;
}

// Area and centroid of a simple polygon.
inline double Polygon_Centroid(const std::vector<cv::Point2d>& poly, cv::Point2d& centroid)
{
    double area2 = 0.0, cx = 0.0, cy = 0.0;
    for (size_t k = 0; k < poly.size(); ++k) {
        const cv::Point2d& a = poly[k];
        const cv::Point2d& b = poly[(k + 1) % poly.size()];
        const double cross = a.x * b.y - b.x * a.y;
        area2 += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    if (std::abs(area2) > 0.0)
        centroid = cv::Point2d(cx / (3.0 * area2), cy / (3.0 * area2));
    return 0.5 * std::abs(area2);
}

// One Lloyd step on the box [0, w] x [0, h]: every point moves to the centroid of its Voronoi
// cell clipped to the box. Returns the total clipped area (w * h when the diagram is sound).
inline double Lloyd_Step(std::vector<Point2D>& points, double w, double h)
{
    cv::Subdiv2D subdiv(cv::Rect(-1, -1, static_cast<int>(std::ceil(w)) + 2,
                                 static_cast<int>(std::ceil(h)) + 2));
    std::vector<int> ids;
    ids.reserve(points.size());
    for (const Point2D& p : points)
        ids.push_back(subdiv.insert(cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y))));
    std::vector<std::vector<cv::Point2f>> facets;
    std::vector<cv::Point2f> centers;
    subdiv.getVoronoiFacetList(ids, facets, centers);
    double total = 0.0;
    for (size_t k = 0; k < points.size(); ++k) {
        std::vector<cv::Point2d> poly(facets[k].begin(), facets[k].end());
        poly = Clip_To_Box(poly, w, h);
        cv::Point2d c(points[k].x, points[k].y);
        total += Polygon_Centroid(poly, c);
        points[k] = Point2D(std::clamp(c.x, 0.0, std::nextafter(w, 0.0)),
                            std::clamp(c.y, 0.0, std::nextafter(h, 0.0)));
    }
    return total;
}

// Offset of `p` from the tile's reference point in the tile's frame: coordinates along
// vvect[dir] and vvect[dir + 5], in units of the tile's scale.
inline Point2D Tile_Frame_Offset(const TilePoint& tp, Point2D p)
{
    const Point2D& u = OrvekSampler::vvect[tp.dir];
    const Point2D& v = OrvekSampler::vvect[(tp.dir + 5) % OrvekSampler::kDirections];
    const double dx = (p.x - tp.ref.x) / tp.scale, dy = (p.y - tp.ref.y) / tp.scale;
    return Point2D(dx * u.x + dy * u.y, dx * v.x + dy * v.y);
}

// Running sums of tile-frame offsets per (importance index, structural index).
struct OffsetSums {
    double sum[OrvekSampler::kImportanceIndices][OrvekSampler::kStructuralIndices][2] = {};
    long count[OrvekSampler::kImportanceIndices][OrvekSampler::kStructuralIndices] = {};

    void Add(const TilePoint& tp, Point2D relaxed)
    {
        const Point2D o = Tile_Frame_Offset(tp, relaxed);
        sum[tp.importanceIndex][tp.structuralIndex][0] += o.x;
        sum[tp.importanceIndex][tp.structuralIndex][1] += o.y;
        ++count[tp.importanceIndex][tp.structuralIndex];
    }
    Point2D Mean(int i, int j) const
    {
        if (count[i][j] == 0)
            return Point2D();
        return Point2D(sum[i][j][0] / count[i][j], sum[i][j][1] / count[i][j]);
    }
};

// One constant-importance tiling of a square of side `side`, refined uniformly to the level
// the importance requires (the adaptive pass alone leaves large tiles that straddle the border
// unrefined): emits its points with `table`, relaxes them `iterations` Lloyd steps, and adds
// the offsets of the points at least `margin` point spacings inside the square (relaxation
// near the border follows the border, not the tiling). Returns the number of points emitted.
inline size_t Accumulate_Tiling(unsigned int importance, double side, int iterations,
                                double margin, const CorrectionTable& table, OffsetSums& sums)
{
    ConstantSampler sampler(side, side, importance);
    sampler.buildAdaptiveSubdivision(Quasisampler::getReqSubdivisionLevel(importance));
    const std::vector<TilePoint> tps = Emit_Points(sampler, table);
    std::vector<Point2D> pts;
    pts.reserve(tps.size());
    for (const TilePoint& tp : tps)
        pts.push_back(tp.pos);
    for (int k = 0; k < iterations; ++k)
        Lloyd_Step(pts, side, side);
    const double spacing = side / std::sqrt(static_cast<double>(std::max<size_t>(tps.size(), 1)));
    const double lo = margin * spacing, hi = side - margin * spacing;
    for (size_t k = 0; k < tps.size(); ++k) {
        const Point2D& r = tps[k].ref;
        if (r.x >= lo && r.x < hi && r.y >= lo && r.y < hi)
            sums.Add(tps[k], pts[k]);
    }
    return tps.size();
}

} // namespace OrvekLut
