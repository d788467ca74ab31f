#pragma once

// A box model for tests that need flat sides square to the axes, or turned from them.

#include <cmath>
#include <string>

// The OBJ text of a 2 x 1 x 1.4 box centred at the origin, turned `degrees` about y, with six
// quadrilateral sides.
inline std::string Box_Obj(double degrees)
{
    const double a = degrees * M_PI / 180.0;
    std::string obj;
    for (int i = 0; i < 8; ++i) {
        const double x = (i & 1) ? 1.0 : -1.0, y = (i & 2) ? 0.5 : -0.5, z = (i & 4) ? 0.7 : -0.7;
        obj += "v " + std::to_string(x * std::cos(a) + z * std::sin(a)) + " " + std::to_string(y) +
               " " + std::to_string(z * std::cos(a) - x * std::sin(a)) + "\n";
    }
    return obj + "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
}

// The OBJ lines of the box from `lo` to `hi` (x, y, z), its sides as Box_Obj's, its vertices
// numbered from `first`, so that several boxes make one file.
inline std::string Cuboid_Obj(const double (&lo)[3], const double (&hi)[3], int first = 1)
{
    std::string obj;
    for (int i = 0; i < 8; ++i)
        obj += "v " + std::to_string((i & 1) ? hi[0] : lo[0]) + " " +
               std::to_string((i & 2) ? hi[1] : lo[1]) + " " +
               std::to_string((i & 4) ? hi[2] : lo[2]) + "\n";
    static const int kSides[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                                     {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& side : kSides)
        obj += "f " + std::to_string(side[0] + first - 1) + " " + std::to_string(side[1] + first - 1) +
               " " + std::to_string(side[2] + first - 1) + " " +
               std::to_string(side[3] + first - 1) + "\n";
    return obj;
}

// A tower of two boxes standing on z = 0, one 2 x 2 x 1 and a narrower one on it: flat sides
// at its lowest z and at its lowest y, mirror-symmetric across x and y and not across z.
inline std::string Tower_Obj()
{
    return Cuboid_Obj({-1.0, -1.0, 0.0}, {1.0, 1.0, 1.0}) +
           Cuboid_Obj({-0.3, -1.0, 1.0}, {0.3, 1.0, 2.0}, 9);
}
