#pragma once

// A closed cone model for tests that need a model standing on one end and not on its side.

#include <cmath>
#include <string>

// The OBJ text of a cone of 32 sides, its base (closed by a fan about its centre) of `radius`
// about the origin and its apex `height` up the z axis, or up the y axis when `along_y`.
inline std::string Cone_Obj(double radius, double height, bool along_y = false)
{
    constexpr int kSides = 32;
    const auto vertex = [along_y](double x, double up, double across) {
        // z up: (x, across, up); y up: (x, up, -across), so both turn the same side to +z.
        return "v " + std::to_string(x) + " " + std::to_string(along_y ? up : across) + " " +
               std::to_string(along_y ? -across : up) + "\n";
    };
    std::string obj = vertex(0.0, 0.0, 0.0) + vertex(0.0, height, 0.0);
    for (int j = 0; j < kSides; ++j) {
        const double a = 2.0 * M_PI * j / kSides;
        obj += vertex(radius * std::cos(a), 0.0, radius * std::sin(a));
    }
    for (int j = 0; j < kSides; ++j) {
        const int a = 3 + j, b = 3 + (j + 1) % kSides;
        obj += "f 1 " + std::to_string(b) + " " + std::to_string(a) + "\nf 2 " +
               std::to_string(a) + " " + std::to_string(b) + "\n";
    }
    return obj;
}
