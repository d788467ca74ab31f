// Generates the tile sampler's displacement correction table (sampling/OrvekSampler_Lut.cpp).
//
// For every importance index, constant-importance tilings are built, their points relaxed by
// exact Lloyd iterations, and each point's relaxed offset from its tile's reference point,
// in the tile's own frame and scale, averaged per structural index. A handful of entries are
// fixed in advance (kFixed) and written as they are.
//
//   make_orvek_lut [--iterations K] [--rounds R] [--octaves A,B,...] [--bin-samples N]
//                  [--side S] [--margin M] [--threads T] [--evaluate] -o FILE
//
// Round 1 relaxes the tiles' reference points; each further round starts from the points the
// previous round's table places. Each importance index is sampled at N importances spread
// across its bin, in every octave given (octave k: importances near F(2k), about F(2k)/10
// points per square). --evaluate prints the new table's quality against the zero table.

#include "tools/OrvekLutBuilder.h"
#include "tools/PointSetMetrics.h"
#include "utils/QVAtomicFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace OrvekSampler;

struct FixedEntry { int i, j; double a, b; };

const FixedEntry kFixed[] = {
    {0, 0, 0.0130357, 0.0419608},     {0, 1, -0.0241936, 0.0152706},
    {0, 2, -0.00384601, -0.311212},   {0, 3, -0.000581893, -0.129134},
    {0, 4, -0.0363269, 0.0127624},    {0, 5, 0.0999483, 0.408639},
    {0, 6, -0.0526517, 0.4385},       {0, 7, -0.128703, 0.392},
    {0, 8, 0.0132026, 1.0818},
    {10, 0, -0.0436899, 0.0294207},   {10, 1, 0.469933, -0.372015},
    {10, 2, -0.153852, -0.756531},    {10, 3, 0.00920944, 0.393625},
    {10, 4, -0.270292, 0.392355},
    {20, 0, -0.00909437, 0.0971829},  {20, 1, 0.00766774, -0.145809},
    {20, 2, -0.0755563, -0.0337505},  {20, 3, 0.0700629, 0.188928},
    {20, 4, 0.109764, 0.175155},      {20, 20, -0.0700573, 0.173426},
};

// Entries past the first kNonZero[i] of row i stay zero.
const int kNonZero[kImportanceIndices] = {9,  10, 10, 11, 11, 12, 12, 13, 14, 14, 15,
                                          16, 16, 17, 18, 19, 20, 20, 21, 21, 21};

struct Options {
    int iterations = 20;
    int rounds = 3;
    std::vector<int> octaves = {12};
    int binSamples = 4;
    double side = 1000.0;
    double margin = 10.0;
    int threads = 2;
    bool evaluate = false;
    std::string output;

    // Every option that shapes the table (the thread count does not).
    std::string Command_Line() const
    {
        std::string octaveList;
        for (int o : octaves)
            octaveList += (octaveList.empty() ? "" : ",") + std::to_string(o);
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "make_orvek_lut --iterations %d --rounds %d --octaves %s --bin-samples %d "
                      "--side %g --margin %g",
                      iterations, rounds, octaveList.c_str(), binSamples, side, margin);
        return buf;
    }
};

bool Parse_Octaves(const std::string& text, std::vector<int>& octaves)
{
    octaves.clear();
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || v < 1 || v > 15)
            return false;
        octaves.push_back(static_cast<int>(v));
    }
    return !octaves.empty();
}

bool Parse(int argc, char** argv, Options& opt)
{
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--evaluate") {
            opt.evaluate = true;
            continue;
        }
        if (k + 1 >= argc)
            return false;
        const std::string v = argv[++k];
        if (a == "-o") {
            opt.output = v;
            continue;
        }
        if (a == "--iterations")
            opt.iterations = std::atoi(v.c_str());
        else if (a == "--bin-samples")
            opt.binSamples = std::atoi(v.c_str());
        else if (a == "--rounds")
            opt.rounds = std::atoi(v.c_str());
        else if (a == "--side")
            opt.side = std::atof(v.c_str());
        else if (a == "--margin")
            opt.margin = std::atof(v.c_str());
        else if (a == "--threads")
            opt.threads = std::max(1, std::atoi(v.c_str()));
        else if (a == "--octaves") {
            if (!Parse_Octaves(v, opt.octaves))
                return false;
        } else
            return false;
    }
    return !opt.output.empty() && opt.iterations >= 0 && opt.rounds >= 1 && opt.binSamples >= 1 &&
           opt.side > 0;
}

// Averages over all tilings, rows spread over the worker threads.
OrvekLut::OffsetSums Measure(const Options& opt, const CorrectionTable& start)
{
    OrvekLut::OffsetSums sums;
    std::mutex lock;
    int nextRow = 0;
    const auto worker = [&]() {
        for (;;) {
            int row;
            {
                std::lock_guard<std::mutex> g(lock);
                row = nextRow++;
            }
            if (row >= kImportanceIndices)
                return;
            OrvekLut::OffsetSums local;
            for (int octave : opt.octaves) {
                for (int k = 0; k < opt.binSamples; ++k) {
                    const unsigned int importance = OrvekLut::Importance_For_Index(
                        row, octave, (k + 0.5) / opt.binSamples);
                    const size_t n = OrvekLut::Accumulate_Tiling(importance, opt.side, opt.iterations,
                                                                 opt.margin, start, local);
                    std::lock_guard<std::mutex> g(lock);
                    std::fprintf(stderr, "row %2d  importance %7u  points %6zu\n", row, importance, n);
                }
            }
            std::lock_guard<std::mutex> g(lock);
            for (int j = 0; j < kStructuralIndices; ++j) {
                sums.sum[row][j][0] += local.sum[row][j][0];
                sums.sum[row][j][1] += local.sum[row][j][1];
                sums.count[row][j] += local.count[row][j];
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < opt.threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    return sums;
}

void Build_Table(const OrvekLut::OffsetSums& sums, CorrectionTable& table)
{
    for (int i = 0; i < kImportanceIndices; ++i) {
        for (int j = 0; j < kStructuralIndices; ++j) {
            const Point2D m = j < kNonZero[i] ? sums.Mean(i, j) : Point2D();
            table[i][j][0] = m.x;
            table[i][j][1] = m.y;
            // Some rows' last structural indices never occur at their importances; those
            // entries stay zero.
            if (j < kNonZero[i] && sums.count[i][j] == 0)
                std::fprintf(stderr, "note: row %d index %d never reached\n", i, j);
            else if (j < kNonZero[i] && sums.count[i][j] < 30)
                std::fprintf(stderr, "note: row %d index %d seen only %ld times\n", i, j,
                             sums.count[i][j]);
            if (j >= kNonZero[i] && sums.count[i][j] > 0)
                std::fprintf(stderr, "note: row %d index %d seen %ld times past the non-zero part\n",
                             i, j, sums.count[i][j]);
        }
    }
    std::fprintf(stderr, "fixed entries (fixed value | measured value, samples):\n");
    for (const FixedEntry& f : kFixed) {
        std::fprintf(stderr, "  [%2d][%2d] (%10.6f, %10.6f) | (%10.6f, %10.6f) %6ld\n", f.i, f.j,
                     f.a, f.b, table[f.i][f.j][0], table[f.i][f.j][1], sums.count[f.i][f.j]);
        table[f.i][f.j][0] = f.a;
        table[f.i][f.j][1] = f.b;
    }
}

// printf into a string.
template <class... A>
void Append(std::string& out, const char* format, A... args)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    out += buffer;
}

bool Write_Table(const Options& opt, const CorrectionTable& table)
{
    std::string text;
    text += "// Generated by tools/make_orvek_lut.cpp; do not edit. Reproduce with:\n"
            "//   " + opt.Command_Line() + " -o sampling/OrvekSampler_Lut.cpp\n"
            "// (the program is built as build/tools/make_orvek_lut). Rows: importance index;\n"
            "// columns: structural index; each pair (a, b) is a displacement\n"
            "// a * vvect[d] + b * vvect[d + 5] in units of the tile's scale.\n\n"
            "#include \"sampling/OrvekSampler_Tables.h\"\n\n"
            "namespace OrvekSampler {\n\n"
            "const CorrectionTable lut = {\n";
    for (int i = 0; i < kImportanceIndices; ++i) {
        Append(text, "    { // importance index %d\n", i);
        for (int j = 0; j < kStructuralIndices; ++j)
            Append(text, "        {%.6g, %.6g},\n", table[i][j][0], table[i][j][1]);
        text += "    },\n";
    }
    text += "};\n\n} // namespace OrvekSampler\n";
    std::string error;
    if (!QVUtils::Write_File_Atomically(opt.output, text, &error)) {
        std::fprintf(stderr, "make_orvek_lut: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Quality of the new table against the zero table on tilings the table was not made from
// (tools/tile_quality prints the same measures row by row).
void Evaluate(const CorrectionTable& table, double side)
{
    double nn[2] = {0, 0}, low[2] = {0, 0}, hex[2] = {0, 0};
    const CorrectionTable* tables[2] = {&zeroLut, &table};
    for (int i = 0; i < kImportanceIndices; ++i) {
        const unsigned int importance = OrvekLut::Importance_For_Index(i, 11);
        OrvekLut::ConstantSampler sampler(side, side, importance);
        sampler.buildAdaptiveSubdivision(10);
        for (int t = 0; t < 2; ++t) {
            std::vector<Point2D> pts;
            sampler.collectPoints(pts, true, *tables[t]);
            nn[t] += PointSetMetrics::Mean_NN_Ratio(pts, side) / kImportanceIndices;
            low[t] += PointSetMetrics::Low_Frequency_Energy(pts, side) / kImportanceIndices;
            hex[t] += PointSetMetrics::Low_Frequency_Energy(
                          pts, side, PointSetMetrics::Hex_Frequency(pts.size())) / kImportanceIndices;
        }
    }
    std::fprintf(stderr, "evaluation (octave 11, level 10), zero table -> new table: nn ratio "
                         "%.4f -> %.4f; energy below f_p %.4f -> %.4f; below 1.0746 f_p %.4f -> %.4f\n",
                 nn[0], nn[1], low[0], low[1], hex[0], hex[1]);
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr, "usage: make_orvek_lut [--iterations K] [--rounds R] [--octaves A,B,...]"
                             " [--bin-samples N] [--side S] [--margin M] [--threads T] [--evaluate]"
                             " -o FILE\n");
        return 2;
    }
    CorrectionTable table = {};
    for (int round = 0; round < opt.rounds; ++round) {
        const OrvekLut::OffsetSums sums = Measure(opt, round == 0 ? zeroLut : table);
        Build_Table(sums, table);
    }
    if (opt.evaluate)
        Evaluate(table, opt.side);
    if (!Write_Table(opt, table)) {
        std::fprintf(stderr, "make_orvek_lut: cannot write %s\n", opt.output.c_str());
        return 1;
    }
    return 0;
}
