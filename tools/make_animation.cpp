// Keyframes of an animation made from one model by bending it and turning it.
// Usage: make_animation MODEL.obj OUTDIR [--keys K] [--between N] [--bend DEG] [--turn DEG]
// Writes OUTDIR/anim_0.obj ... OUTDIR/anim_(K-1).obj and OUTDIR/anim.zv (K keyframes, N frames
// between two of them, no camera file). Keyframe k bends the model about the vertical axis by
// up to ±DEG·sin(2πk/(K-1)) at its ends (the bend grows along the model's longest horizontal
// axis) and turns the whole by TURN·k/(K-1) degrees about the vertical axis through its centre.
// Faces and every other line are copied, so all keyframes share one connectivity.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Model {
    std::vector<std::string> lines;           // the file, vertex lines left empty
    std::vector<std::size_t> vertex_line;     // where each vertex goes
    std::vector<std::array<double, 3>> points;
};

bool Read(const std::string& path, Model& model)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("v ", 0) == 0) {
            std::istringstream words(line.substr(2));
            std::array<double, 3> p{};
            if (!(words >> p[0] >> p[1] >> p[2]))
                return false;
            model.vertex_line.push_back(model.lines.size());
            model.points.push_back(p);
            line.clear();
        }
        model.lines.push_back(line);
    }
    return !model.points.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_animation MODEL.obj OUTDIR [--keys K] [--between N] "
                             "[--bend DEG] [--turn DEG]\n");
        return 2;
    }
    int keys = 5, between = 5;
    double bend = 25.0, turn = 60.0;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--keys")
            keys = std::atoi(argv[i + 1]);
        else if (option == "--between")
            between = std::atoi(argv[i + 1]);
        else if (option == "--bend")
            bend = std::atof(argv[i + 1]);
        else if (option == "--turn")
            turn = std::atof(argv[i + 1]);
        else {
            std::fprintf(stderr, "make_animation: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (keys < 2 || between < 0) {
        std::fprintf(stderr, "make_animation: need at least 2 keys and 0 or more frames between\n");
        return 2;
    }
    Model model;
    if (!Read(argv[1], model)) {
        std::fprintf(stderr, "make_animation: cannot read %s\n", argv[1]);
        return 2;
    }
    std::array<double, 3> lo = model.points[0], hi = model.points[0];
    for (const auto& p : model.points)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    const double cx = 0.5 * (lo[0] + hi[0]), cz = 0.5 * (lo[2] + hi[2]);
    // The bend runs along the longer horizontal side.
    const int along = (hi[0] - lo[0]) >= (hi[2] - lo[2]) ? 0 : 2;
    const double half = 0.5 * (hi[along] - lo[along]);
    const std::string dir = argv[2];

    for (int k = 0; k < keys; ++k) {
        const double t = static_cast<double>(k) / (keys - 1);
        const double bend_rad = bend * M_PI / 180.0 * std::sin(2.0 * M_PI * t);
        const double turn_rad = turn * M_PI / 180.0 * t;
        std::vector<std::string> lines = model.lines;
        for (std::size_t v = 0; v < model.points.size(); ++v) {
            const auto& p = model.points[v];
            double x = p[0] - cx, z = p[2] - cz;
            const double u = half > 0 ? ((along == 0 ? x : z) / half) : 0.0;
            // Bend: each slice along the axis turns in proportion to its distance from the middle.
            const double b = bend_rad * u * std::abs(u);
            double bx = std::cos(b) * x + std::sin(b) * z;
            double bz = -std::sin(b) * x + std::cos(b) * z;
            // Turn the whole.
            x = std::cos(turn_rad) * bx + std::sin(turn_rad) * bz;
            z = -std::sin(turn_rad) * bx + std::cos(turn_rad) * bz;
            char text[160];
            std::snprintf(text, sizeof text, "v %.9g %.9g %.9g", x + cx, p[1], z + cz);
            lines[model.vertex_line[v]] = text;
        }
        const std::string path = dir + "/anim_" + std::to_string(k) + ".obj";
        std::ofstream out(path);
        for (const std::string& line : lines)
            out << line << "\n";
        if (!out) {
            std::fprintf(stderr, "make_animation: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::ofstream zv(dir + "/anim.zv");
    zv << "anim\n0\n" << keys - 1 << "\n0\n" << between << "\n\n";
    std::printf("%d keyframes, %d frames: %s/anim.zv\n", keys, (keys - 1) * (between + 1) + 1,
                dir.c_str());
    return zv ? 0 : 1;
}
