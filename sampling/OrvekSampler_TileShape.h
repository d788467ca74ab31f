#pragma once

#include "sampling/OrvekSampler_Point2D.h"
#include "sampling/OrvekSampler_Tables.h"

#include <cstdint>

namespace OrvekSampler {

// Where a tile is and what it is, without links to other tiles: all a refinement needs to place
// the children. The tile tree and the sampler's streaming walk both refine through
// Make_Children, so they make the very same tiles, bit for bit.
struct TileShape {
    Point2D p1;
    double scale = 1.0;
    std::uint32_t fcode = 0;
    std::uint16_t level = 0;
    std::int8_t type = 0;
    std::int8_t dir = 0; // reduced modulo 20

    // Types 0 and 1 emit points; they sit on one point and have no area of their own.
    bool isSamplingType() const { return type == 0 || type == 1; }
    Point2D getP2() const;
    Point2D getP3() const;
    // p1 moved by a correction (a, b) from a table, in this tile's frame and scale.
    Point2D displacedBy(const double correction[2]) const;
};

constexpr unsigned int kMaxChildren = 4;

// How many children a refinement makes, by tile type.
constexpr unsigned int kChildCount[6] = {1, 1, 3, 2, 4, 4};

// Writes the children of `tile` in slot order; returns how many (kChildCount[tile.type]).
unsigned int Make_Children(const TileShape& tile, TileShape children[kMaxChildren]);

// How far, in units of a tile's scale, the points of its descendants may stray outside the
// tile. The children do not quite fill their parent because the directions in vvect are
// rounded to six decimals; the drift measured over nine levels is about 2e-6, so this margin
// is generous (a test checks the drift stays below 2e-5).
constexpr double kDescendantDrift = 1e-3;

// Whether no descendant of `tile` (nor the tile) has a corner, centre or reference point in
// [0, width) x [0, height).
bool Lies_Outside(const TileShape& tile, double width, double height);

namespace detail {
// (d + step) mod 20 for a reduced direction d and a step below 20.
inline int Turn(int d, int step) { return d + step < kDirections ? d + step : d + step - kDirections; }
} // namespace detail

// a * vvect[dir] + b * vvect[dir + 5] for a correction (a, b) and a reduced direction.
inline Point2D Frame_Vector(int dir, const double correction[2])
{
    return vvect[dir] * correction[0] + vvect[detail::Turn(dir, 5)] * correction[1];
}

inline Point2D TileShape::displacedBy(const double correction[2]) const
{
    return p1 + Frame_Vector(dir, correction) * scale;
}

inline Point2D TileShape::getP2() const
{
    if (type >= 4)
        return p1 + vvect[dir] * (PHI2 * scale);
    return p1 + vvect[dir] * scale;
}

inline Point2D TileShape::getP3() const
{
    if (type >= 4)
        return p1 + vvect[detail::Turn(dir, 2)] * (PHI * scale);
    if (type >= 2)
        return p1 + vvect[detail::Turn(dir, 4)] * (PHI * scale);
    return p1 + vvect[detail::Turn(dir, 5)] * scale;
}

} // namespace OrvekSampler
