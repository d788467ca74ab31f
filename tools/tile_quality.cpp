// Blue-noise quality of the tile sampler on constant importance, with the sampler's correction
// table against an all-zero table (points left on their tiles' reference points).
//
//   tile_quality [--octave K] [--level L] [--side S] [--profile ROW]
//
// For every importance index (one importance in the middle of its bin, in octave K: about
// F(2K)/10 points) it samples a square of side S with minimum subdivision level L and prints
//   nn   mean nearest-neighbour distance / spacing of the hexagonal lattice of equal density
//        (1 = densest packing; higher is better)
//   low  mean of the radially averaged periodogram over the rings below the principal
//        frequency sqrt(N) (white noise = 1; lower is better)
//   hex  the same below the hexagonal lattice's first ring, 1.0746 sqrt(N)
// and the means over all rows. --profile ROW prints that row's radial spectra instead.

#include "tools/OrvekLutBuilder.h"
#include "tools/PointSetMetrics.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace OrvekSampler;

struct Options {
    int octave = 11;
    int level = 10;
    double side = 1000.0;
    int profileRow = -1;
};

bool Parse(int argc, char** argv, Options& opt)
{
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string a = argv[k];
        const char* v = argv[k + 1];
        if (a == "--octave")
            opt.octave = std::atoi(v);
        else if (a == "--level")
            opt.level = std::atoi(v);
        else if (a == "--side")
            opt.side = std::atof(v);
        else if (a == "--profile")
            opt.profileRow = std::atoi(v);
        else
            return false;
    }
    return argc % 2 == 1 && opt.octave >= 1 && opt.octave <= 15 && opt.level >= 0 &&
           opt.level <= 16 && opt.side > 0 && opt.profileRow < kImportanceIndices;
}

std::vector<Point2D> Sample(OrvekLut::ConstantSampler& sampler, const CorrectionTable& table)
{
    std::vector<Point2D> pts;
    sampler.collectPoints(pts, true, table);
    return pts;
}

double Hex_Energy(const std::vector<Point2D>& pts, double side)
{
    return PointSetMetrics::Low_Frequency_Energy(pts, side, PointSetMetrics::Hex_Frequency(pts.size()));
}

void Print_Profile(const Options& opt)
{
    const unsigned int importance = OrvekLut::Importance_For_Index(opt.profileRow, opt.octave);
    OrvekLut::ConstantSampler sampler(opt.side, opt.side, importance);
    sampler.buildAdaptiveSubdivision(static_cast<unsigned int>(opt.level));
    const std::vector<Point2D> zero = Sample(sampler, zeroLut), ours = Sample(sampler, lut);
    const double fp = PointSetMetrics::Principal_Frequency(ours.size());
    const int rings = static_cast<int>(2.0 * fp);
    const std::vector<double> pz = PointSetMetrics::Radial_Power_Spectrum(zero, opt.side, rings);
    const std::vector<double> po = PointSetMetrics::Radial_Power_Spectrum(ours, opt.side, rings);
    std::printf("# importance %u, %zu points, principal frequency %.1f\n# ring zero ours\n",
                importance, ours.size(), fp);
    for (int r = 1; r <= rings; ++r)
        std::printf("%d %.4f %.4f\n", r, pz[r], po[r]);
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: tile_quality [--octave K] [--level L] [--side S] [--profile ROW]\n");
        return 2;
    }
    if (opt.profileRow >= 0) {
        Print_Profile(opt);
        return 0;
    }
    std::printf("octave %d, level %d, side %g\n", opt.octave, opt.level, opt.side);
    std::printf("row importance points   nn(zero) nn(ours)  low(zero) low(ours)  hex(zero) hex(ours)\n");
    double sum[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < kImportanceIndices; ++i) {
        const unsigned int importance = OrvekLut::Importance_For_Index(i, opt.octave);
        OrvekLut::ConstantSampler sampler(opt.side, opt.side, importance);
        sampler.buildAdaptiveSubdivision(static_cast<unsigned int>(opt.level));
        const std::vector<Point2D> zero = Sample(sampler, zeroLut), ours = Sample(sampler, lut);
        const double v[6] = {PointSetMetrics::Mean_NN_Ratio(zero, opt.side),
                             PointSetMetrics::Mean_NN_Ratio(ours, opt.side),
                             PointSetMetrics::Low_Frequency_Energy(zero, opt.side),
                             PointSetMetrics::Low_Frequency_Energy(ours, opt.side),
                             Hex_Energy(zero, opt.side), Hex_Energy(ours, opt.side)};
        std::printf("%3d %10u %6zu   %8.4f %8.4f   %8.4f %8.4f   %8.4f %8.4f\n", i, importance,
                    ours.size(), v[0], v[1], v[2], v[3], v[4], v[5]);
        for (int k = 0; k < 6; ++k)
            sum[k] += v[k] / kImportanceIndices;
    }
    std::printf("mean                     %8.4f %8.4f   %8.4f %8.4f   %8.4f %8.4f\n", sum[0],
                sum[1], sum[2], sum[3], sum[4], sum[5]);
    return 0;
}
