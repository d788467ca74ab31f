#pragma once

#include "sampling/OrvekSampler_Quasisampler.h"

#include <cstdint>
#include <memory>

namespace OrvekSampler {

// One triangular tile of the tiling. A tile owns its children; its parent and slot let the
// leaf walk move through the tree without a stack. A tile made without a parent also owns the
// arena its descendants live in, so a whole tiling is a few large allocations and a tile takes
// one cache line (P2 and P3 are recomputed from P1, type, direction and scale when asked).
class Quasisampler::TileNode {
public:
    // A child tile (or a root when parent is null); the direction is reduced modulo 20.
    TileNode(TileNode* parent, int tileType, Point2D refPt, int dir, unsigned int newbits,
             int parentSlot, double scale);
    // The root tile, large enough to cover [0, width) x [0, height).
    TileNode(double width, double height);
    ~TileNode();
    TileNode(const TileNode&) = delete;
    TileNode& operator=(const TileNode&) = delete;

    unsigned int getLevel() const { return level; }
    bool isTerminal() const { return terminal; }
    // Types 0 and 1 emit points.
    bool isSamplingType() const { return tileType == 0 || tileType == 1; }
    int getType() const { return tileType; }
    int getDirection() const { return dir; }
    double getScale() const { return scale; }
    Point2D getP1() const { return p1; }
    Point2D getP2() const;
    Point2D getP3() const;
    Point2D getCenter() const { return (p1 + getP2() + getP3()) / 3.0; }
    unsigned int getFCode() const { return fcode; }
    const TileNode* getParent() const { return parent; }
    int getSlot() const { return parentSlot; }
    unsigned int getNumChildren() const { return numChildren; }
    TileNode* getChild(unsigned int i) const { return children + i; }

    // Splits a terminal tile into its children (does nothing to a refined tile).
    void refine();
    // Deletes the subtree below this tile; it becomes terminal again.
    void collapse();

    // Depth-first walk, children in slot order; null when the walk is over.
    TileNode* nextNode();
    TileNode* nextLeaf();

    Point2D getDisplacedSamplingPoint(unsigned int importance) const;
    Point2D getDisplacedSamplingPoint(unsigned int importance, const CorrectionTable& table) const;

private:
    class Arena;

    TileNode* placeChild(int childType, Point2D refPt, int dirOffset, unsigned int newbits);

    Point2D p1;
    double scale;
    TileNode* parent;   // not owned
    TileNode* children; // owned: numChildren tiles side by side in the arena
    Arena* arena;       // owned when ownsArena (a tile made without a parent): a raw pointer
                        // keeps the tile within one cache line
    unsigned int level;
    std::uint32_t fcode;
    std::int8_t tileType;
    std::int8_t dir;
    std::int8_t parentSlot;
    bool terminal;
    std::uint8_t numChildren;
    bool ownsArena;
};

namespace detail {
// (d + step) mod 20 for a reduced direction d and a step below 20.
inline int Turn(int d, int step) { return d + step < kDirections ? d + step : d + step - kDirections; }
} // namespace detail

inline Point2D Quasisampler::TileNode::getP2() const
{
    if (tileType >= 4)
        return p1 + vvect[dir] * (PHI2 * scale);
    return p1 + vvect[dir] * scale;
}

inline Point2D Quasisampler::TileNode::getP3() const
{
    if (tileType >= 4)
        return p1 + vvect[detail::Turn(dir, 2)] * (PHI * scale);
    if (tileType >= 2)
        return p1 + vvect[detail::Turn(dir, 4)] * (PHI * scale);
    return p1 + vvect[detail::Turn(dir, 5)] * scale;
}

} // namespace OrvekSampler
