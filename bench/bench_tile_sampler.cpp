// Points per second of the tile sampler against a Poisson-disk sampler (Bridson's algorithm)
// at equal point counts, both filling a 1000 x 1000 square.
//
//   bench_tile_sampler --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "sampling/OrvekSampler_Quasisampler.h"
#include "utils/QVRandom.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kSide = 1000.0;
constexpr unsigned int kLevel = 10; // the minimum subdivision level the importance sampler uses

class ConstantImportance : public OrvekSampler::Quasisampler {
public:
    ConstantImportance(double w, double h, unsigned int importance)
        : Quasisampler(w, h), m_Importance(importance) {}
    unsigned int getImportanceAt(OrvekSampler::Point2D) override { return m_Importance; }

private:
    unsigned int m_Importance;
};

// Bridson, "Fast Poisson disk sampling in arbitrary dimensions" (2007): darts in the annulus
// [r, 2r] around a random active point, k tries each, checked against a background grid of
// cell r / sqrt(2) (at most one point per cell). Draws come from the process-wide generator,
// two 15-bit draws per fraction.
class BridsonSampler {
public:
    BridsonSampler(double w, double h, double r, unsigned int seed, int k = 30)
        : m_W(w), m_H(h), m_R(r), m_K(k), m_Cell(r / std::sqrt(2.0)),
          m_Cols(static_cast<int>(std::ceil(w / m_Cell))), m_Rows(static_cast<int>(std::ceil(h / m_Cell)))
    {
        QVUtils::QV_SRand(seed);
    }

    std::vector<OrvekSampler::Point2D> Sample()
    {
        std::vector<OrvekSampler::Point2D> points;
        std::vector<int> grid(static_cast<size_t>(m_Cols) * m_Rows, -1);
        std::vector<int> active;
        const auto add = [&](OrvekSampler::Point2D p) {
            grid[Cell_Index(p)] = static_cast<int>(points.size());
            active.push_back(static_cast<int>(points.size()));
            points.push_back(p);
        };
        add({Unit() * m_W, Unit() * m_H});
        const double r2 = m_R * m_R;
        while (!active.empty()) {
            const size_t slot = static_cast<size_t>(Unit() * active.size()) % active.size();
            const OrvekSampler::Point2D centre = points[active[slot]];
            bool placed = false;
            for (int t = 0; t < m_K && !placed; ++t) {
                // Uniform in the annulus by area.
                const double radius = m_R * std::sqrt(1.0 + 3.0 * Unit());
                const double angle = 2.0 * M_PI * Unit();
                const OrvekSampler::Point2D p(centre.x + radius * std::cos(angle),
                                              centre.y + radius * std::sin(angle));
                if (!(p.x >= 0.0 && p.x < m_W && p.y >= 0.0 && p.y < m_H))
                    continue;
                if (Far_From_All(p, points, grid, r2)) {
                    add(p);
                    placed = true;
                }
            }
            if (!placed) {
                active[slot] = active.back();
                active.pop_back();
            }
        }
        return points;
    }

private:
    // A fraction in [0, 1) with 30 random bits.
    static double Unit()
    {
        const int high = QVUtils::QV_Rand(), low = QVUtils::QV_Rand();
        return (high * 32768.0 + low) / 1073741824.0;
    }

    size_t Cell_Index(OrvekSampler::Point2D p) const
    {
        const int cx = std::min(static_cast<int>(p.x / m_Cell), m_Cols - 1);
        const int cy = std::min(static_cast<int>(p.y / m_Cell), m_Rows - 1);
        return static_cast<size_t>(cy) * m_Cols + cx;
    }

    bool Far_From_All(OrvekSampler::Point2D p, const std::vector<OrvekSampler::Point2D>& points,
                      const std::vector<int>& grid, double r2) const
    {
        const int cx = std::min(static_cast<int>(p.x / m_Cell), m_Cols - 1);
        const int cy = std::min(static_cast<int>(p.y / m_Cell), m_Rows - 1);
        for (int y = std::max(cy - 2, 0); y <= std::min(cy + 2, m_Rows - 1); ++y) {
            for (int x = std::max(cx - 2, 0); x <= std::min(cx + 2, m_Cols - 1); ++x) {
                const int o = grid[static_cast<size_t>(y) * m_Cols + x];
                if (o < 0)
                    continue;
                const double dx = points[o].x - p.x, dy = points[o].y - p.y;
                if (dx * dx + dy * dy < r2)
                    return false;
            }
        }
        return true;
    }

    double m_W, m_H, m_R;
    int m_K;
    double m_Cell;
    int m_Cols, m_Rows;
};

size_t Tile_Count(unsigned int importance)
{
    ConstantImportance sampler(kSide, kSide, importance);
    return sampler.getSamplingPoints(kLevel).size();
}

// The Poisson-disk radius that gives `count` points in the square.
double Bridson_Radius_For(size_t count)
{
    double r = std::sqrt(kSide * kSide / (1.5 * count));
    for (int k = 0; k < 4; ++k) {
        const size_t got = BridsonSampler(kSide, kSide, r, 1).Sample().size();
        r *= std::sqrt(static_cast<double>(got) / count);
    }
    return r;
}

void BM_TileSampler(benchmark::State& state)
{
    const auto importance = static_cast<unsigned int>(state.range(0));
    size_t points = 0;
    for (auto _ : state) {
        ConstantImportance sampler(kSide, kSide, importance);
        const std::vector<OrvekSampler::Point2D> pts = sampler.getSamplingPoints(kLevel);
        benchmark::DoNotOptimize(pts.data());
        points = pts.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points));
    state.counters["points"] = static_cast<double>(points);
}

void BM_Bridson(benchmark::State& state)
{
    // Same point count as the tile sampler at this importance.
    const size_t target = Tile_Count(static_cast<unsigned int>(state.range(0)));
    const double r = Bridson_Radius_For(target);
    size_t points = 0;
    unsigned int seed = 7;
    for (auto _ : state) {
        const std::vector<OrvekSampler::Point2D> pts = BridsonSampler(kSide, kSide, r, seed++).Sample();
        benchmark::DoNotOptimize(pts.data());
        points = pts.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points));
    state.counters["points"] = static_cast<double>(points);
    state.counters["radius"] = r;
}

// Importances for about 2.5 thousand, 25 thousand and 250 thousand points.
BENCHMARK(BM_TileSampler)->Arg(25500)->Arg(255000)->Arg(2550000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bridson)->Arg(25500)->Arg(255000)->Arg(2550000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
