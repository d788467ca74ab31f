#include "utils/QVClosestPoint.h"

namespace QVUtils {

namespace {

// The point of segment ab nearest to p.
Vec3d Closest_On_Segment(const Vec3d& p, const Vec3d& a, const Vec3d& b)
{
    const Vec3d ab = b - a;
    const double length2 = ab.Dot(ab);
    if (!(length2 > 0.0))
        return a;
    double t = (p - a).Dot(ab) / length2;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return a + ab * t;
}

} // namespace

Vec3d Closest_On_Triangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    const Vec3d n = (b - a).Cross(c - a);
    const double n2 = n.Dot(n);
    if (n2 > 0.0) {
        // Barycentric coordinates of p's projection onto the triangle's plane: inside, the
        // projection is the answer.
        const Vec3d q = p - n * ((p - a).Dot(n) / n2);
        const double u = (c - b).Cross(q - b).Dot(n) / n2;
        const double v = (a - c).Cross(q - c).Dot(n) / n2;
        if (u >= 0.0 && v >= 0.0 && u + v <= 1.0)
            return q;
    }
    // Outside (or no plane): the nearest of the three sides.
    const Vec3d candidates[3] = {Closest_On_Segment(p, a, b), Closest_On_Segment(p, b, c),
                                 Closest_On_Segment(p, c, a)};
    Vec3d best = candidates[0];
    for (const Vec3d& x : candidates)
        if ((x - p).Dot(x - p) < (best - p).Dot(best - p))
            best = x;
    return best;
}

} // namespace QVUtils
