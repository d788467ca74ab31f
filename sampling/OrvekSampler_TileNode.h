#pragma once

#include "sampling/OrvekSampler_Quasisampler.h"
#include "sampling/OrvekSampler_TileShape.h"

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
    Point2D getP2() const { return shape().getP2(); }
    Point2D getP3() const { return shape().getP3(); }
    Point2D getCenter() const { return (p1 + getP2() + getP3()) / 3.0; }
    unsigned int getFCode() const { return fcode; }
    const TileNode* getParent() const { return parent; }
    // Position, type and code without the links.
    TileShape shape() const;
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

    // Child `slot` of `parent_`, shaped as Make_Children placed it.
    TileNode(TileNode* parent_, const TileShape& shape, int slot);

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

inline TileShape Quasisampler::TileNode::shape() const
{
    TileShape s;
    s.p1 = p1;
    s.scale = scale;
    s.fcode = fcode;
    s.level = static_cast<std::uint16_t>(level);
    s.type = tileType;
    s.dir = dir;
    return s;
}

} // namespace OrvekSampler
