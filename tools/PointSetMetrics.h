#pragma once
// Blue-noise measures of a point set in a square, shared by the tile-sampler tools.

#include "sampling/OrvekSampler_Point2D.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace PointSetMetrics {

using OrvekSampler::Point2D;

// Spacing of the hexagonal lattice (the densest packing) with `count` points in `area`.
inline double Hex_Spacing(size_t count, double area)
{
    return std::sqrt(2.0 * area / (std::sqrt(3.0) * static_cast<double>(count)));
}

// Mean distance from each point to its nearest other point, divided by the hexagonal
// lattice spacing at the same density: 1 for the lattice, about 0.47 for white noise.
inline double Mean_NN_Ratio(const std::vector<Point2D>& pts, double side)
{
    if (pts.size() < 2)
        return 0.0;
    const double spacing = Hex_Spacing(pts.size(), side * side);
    const int cells = std::max(1, static_cast<int>(side / spacing));
    const double cell = side / cells;
    std::vector<std::vector<int>> grid(static_cast<size_t>(cells) * cells);
    const auto cellOf = [&](double v) { return std::clamp(static_cast<int>(v / cell), 0, cells - 1); };
    for (size_t k = 0; k < pts.size(); ++k)
        grid[static_cast<size_t>(cellOf(pts[k].y)) * cells + cellOf(pts[k].x)].push_back(static_cast<int>(k));

    double total = 0.0;
    for (size_t k = 0; k < pts.size(); ++k) {
        const int cx = cellOf(pts[k].x), cy = cellOf(pts[k].y);
        double best = std::numeric_limits<double>::infinity();
        // Ring r holds the cells at Chebyshev distance r; a point in ring r or beyond is at
        // least (r - 1) cells away, so once rings 0 ... r - 1 are done, stop if the best
        // distance is within that.
        for (int r = 0; r <= cells; ++r) {
            if (best <= (r - 1) * cell)
                break;
            for (int y = cy - r; y <= cy + r; ++y) {
                for (int x = cx - r; x <= cx + r; ++x) {
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != r)
                        continue;
                    if (x < 0 || y < 0 || x >= cells || y >= cells)
                        continue;
                    for (int o : grid[static_cast<size_t>(y) * cells + x]) {
                        if (o == static_cast<int>(k))
                            continue;
                        best = std::min(best, std::hypot(pts[o].x - pts[k].x, pts[o].y - pts[k].y));
                    }
                }
            }
        }
        total += best;
    }
    return total / static_cast<double>(pts.size()) / spacing;
}

// Principal frequency of a point set (Ulichney): one over the mean spacing 1 / sqrt(density),
// in cycles per side of the square.
inline double Principal_Frequency(size_t count) { return std::sqrt(static_cast<double>(count)); }

// Radially averaged periodogram |sum exp(-2 pi i k.x / side)|^2 / N over integer frequency
// vectors k (cycles per side), in rings of unit width: profile[r] averages the k with
// round(|k|) = r, for r = 1 ... maxRing. White noise gives 1 everywhere. Integer frequencies
// are orthogonal to the square's indicator, so a uniform density leaves no border leakage.
inline std::vector<double> Radial_Power_Spectrum(const std::vector<Point2D>& pts, double side,
                                                 int maxRing)
{
    const int K = maxRing;
    const size_t n = pts.size();
    const double twoPi = 2.0 * M_PI;
    // ex[kx + K][j] = exp(-2 pi i kx x_j / side), ey[ky][j] likewise.
    std::vector<std::vector<std::complex<double>>> ex(2 * K + 1, std::vector<std::complex<double>>(n));
    std::vector<std::vector<std::complex<double>>> ey(K + 1, std::vector<std::complex<double>>(n));
    for (int k = -K; k <= K; ++k)
        for (size_t j = 0; j < n; ++j)
            ex[k + K][j] = std::polar(1.0, -twoPi * k * pts[j].x / side);
    for (int k = 0; k <= K; ++k)
        for (size_t j = 0; j < n; ++j)
            ey[k][j] = std::polar(1.0, -twoPi * k * pts[j].y / side);

    std::vector<double> sum(K + 1, 0.0);
    std::vector<long> count(K + 1, 0);
    for (int ky = 0; ky <= K; ++ky) {
        for (int kx = -K; kx <= K; ++kx) {
            if (ky == 0 && kx <= 0)
                continue; // the other half is the mirror image; k = 0 is the mean
            const int ring = static_cast<int>(std::lround(std::hypot(kx, ky)));
            if (ring > K)
                continue;
            const std::complex<double>* a = ex[kx + K].data();
            const std::complex<double>* b = ey[ky].data();
            double re = 0.0, im = 0.0;
            for (size_t j = 0; j < n; ++j) {
                re += a[j].real() * b[j].real() - a[j].imag() * b[j].imag();
                im += a[j].real() * b[j].imag() + a[j].imag() * b[j].real();
            }
            sum[ring] += (re * re + im * im) / static_cast<double>(n);
            ++count[ring];
        }
    }
    std::vector<double> profile(K + 1, 0.0);
    for (int r = 1; r <= K; ++r)
        profile[r] = count[r] ? sum[r] / count[r] : 0.0;
    return profile;
}

// Mean of the radial profile over the rings below `cutoff` (cycles per side); by default the
// principal frequency. White noise gives 1; lower is bluer.
inline double Low_Frequency_Energy(const std::vector<Point2D>& pts, double side, double cutoff = 0.0)
{
    if (cutoff <= 0.0)
        cutoff = Principal_Frequency(pts.size());
    const int rings = static_cast<int>(std::ceil(cutoff)) - 1;
    if (rings < 1)
        return 0.0;
    const std::vector<double> profile = Radial_Power_Spectrum(pts, side, rings);
    double total = 0.0;
    for (int r = 1; r <= rings; ++r)
        total += profile[r];
    return total / rings;
}

// The first ring of the hexagonal lattice of the same density (a stricter cutoff than the
// principal frequency, 1.0746 times it).
inline double Hex_Frequency(size_t count)
{
    return std::sqrt(2.0 / std::sqrt(3.0)) * Principal_Frequency(count);
}

} // namespace PointSetMetrics
