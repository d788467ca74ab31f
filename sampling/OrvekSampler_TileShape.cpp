#include "sampling/OrvekSampler_TileShape.h"

#include <algorithm>

namespace OrvekSampler {

namespace {

// A child of `parent`: one level down, scaled by 1 / PHI, its direction turned by `dirOffset`
// and its code extended by two bits.
TileShape Child(const TileShape& parent, int childType, Point2D refPt, int dirOffset, unsigned int newbits)
{
    TileShape c;
    c.p1 = refPt;
    c.scale = parent.scale / PHI;
    c.fcode = (parent.fcode << 2) ^ newbits;
    c.level = static_cast<std::uint16_t>(parent.level + 1);
    c.type = static_cast<std::int8_t>(childType);
    c.dir = static_cast<std::int8_t>(detail::Turn(parent.dir, dirOffset));
    return c;
}

} // namespace

unsigned int Make_Children(const TileShape& t, TileShape c[kMaxChildren])
{
    switch (t.type) {
    case 0:
        c[0] = Child(t, 1, t.p1, 0, 0);
        break;
    case 1:
        c[0] = Child(t, 0, t.p1, 10, 0);
        break;
    case 2:
        c[0] = Child(t, 5, t.getP3(), 14, 0);
        c[1] = Child(t, 2, t.getP2(), 6, 1);
        c[2] = Child(t, 0, c[0].getP3(), 1, 1);
        break;
    case 3:
        c[0] = Child(t, 4, t.getP2(), 6, 0);
        c[1] = Child(t, 3, c[0].getP3(), 14, 1);
        break;
    case 4:
        c[0] = Child(t, 2, t.getP3(), 12, 1);
        c[1] = Child(t, 4, t.getP2(), 8, 2);
        c[2] = Child(t, 5, t.p1, 0, 0);
        c[3] = Child(t, 0, c[0].getP2(), 7, 1);
        break;
    default:
        c[0] = Child(t, 5, t.getP3(), 12, 2);
        c[1] = Child(t, 4, c[0].getP3(), 0, 0);
        c[2] = Child(t, 3, c[1].getP3(), 8, 1);
        c[3] = Child(t, 0, c[0].getP3(), 15, 2);
        break;
    }
    return kChildCount[t.type];
}

bool Lies_Outside(const TileShape& tile, double width, double height)
{
    // A sampling tile's descendants all sit on its own point.
    if (tile.isSamplingType())
        return !(tile.p1.x >= 0.0 && tile.p1.x < width && tile.p1.y >= 0.0 && tile.p1.y < height);
    // An area tile's descendants (and the centres asked about) lie in its triangle, up to the
    // drift: test the triangle's bounding box, widened by the drift.
    const Point2D p2 = tile.getP2(), p3 = tile.getP3();
    const double margin = kDescendantDrift * tile.scale;
    const double minX = std::min({tile.p1.x, p2.x, p3.x}) - margin;
    const double maxX = std::max({tile.p1.x, p2.x, p3.x}) + margin;
    const double minY = std::min({tile.p1.y, p2.y, p3.y}) - margin;
    const double maxY = std::max({tile.p1.y, p2.y, p3.y}) + margin;
    return maxX < 0.0 || minX >= width || maxY < 0.0 || minY >= height;
}

} // namespace OrvekSampler
