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
