#pragma once

#include "utils/MathTypes.h"

namespace QVUtils {

// The point of triangle abc nearest to p (edges and corners included). A degenerate
// triangle gives a point of its longest side.
Vec3d Closest_On_Triangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c);

} // namespace QVUtils
