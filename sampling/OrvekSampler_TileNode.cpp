#include "sampling/OrvekSampler_TileNode.h"

#include <algorithm>
#include <new>
#include <vector>

namespace OrvekSampler {

namespace {
// Where the root tile is anchored, in units of twice the region's longer side, so that the
// root triangle covers the whole region.
constexpr double kRootOffsetX = -1.0590169943749475;
constexpr double kRootOffsetY = -0.125;

int Reduce_Direction(int d) { return ((d % kDirections) + kDirections) % kDirections; }

// How many children a refinement makes, by tile type.
constexpr unsigned int kChildCount[6] = {1, 1, 3, 2, 4, 4};
constexpr unsigned int kMaxChildren = 4;
} // namespace

// Storage for the tiles of one tiling. The children of one refinement sit side by side; runs
// are handed out in order from growing blocks, and freed runs are reused for runs of the same
// length. Everything goes at once with the arena.
class Quasisampler::TileNode::Arena {
public:
    TileNode* Allocate(unsigned int count)
    {
        if (Slot* s = m_Free[count]) {
            m_Free[count] = s->next;
            return reinterpret_cast<TileNode*>(s);
        }
        if (m_Used + count > m_BlockSlots) {
            m_BlockSlots = std::min<size_t>(2 * m_BlockSlots, kMaxBlockSlots);
            m_Blocks.emplace_back(new Slot[m_BlockSlots]); // left uninitialised
            m_Used = 0;
        }
        Slot* run = &m_Blocks.back()[m_Used];
        m_Used += count;
        return reinterpret_cast<TileNode*>(run);
    }
    void Release(TileNode* run, unsigned int count)
    {
        Slot* s = reinterpret_cast<Slot*>(run);
        s->next = m_Free[count];
        m_Free[count] = s;
    }

private:
    union Slot {
        Slot* next;
        alignas(TileNode) unsigned char bytes[sizeof(TileNode)];
    };
    static constexpr size_t kMaxBlockSlots = 1 << 16;
    std::vector<std::unique_ptr<Slot[]>> m_Blocks;
    size_t m_BlockSlots = 256;
    size_t m_Used = m_BlockSlots;
    Slot* m_Free[kMaxChildren + 1] = {};
};

Quasisampler::TileNode::TileNode(TileNode* parent_, int tileType_, Point2D refPt, int dir_,
                                 unsigned int newbits, int parentSlot_, double scale_)
    : p1(refPt),
      scale(scale_),
      parent(parent_),
      children(nullptr),
      arena(parent_ ? parent_->arena : new Arena),
      level(parent_ ? parent_->level + 1 : 0),
      fcode(parent_ ? (parent_->fcode << 2) ^ newbits : newbits),
      tileType(static_cast<std::int8_t>(tileType_)),
      dir(static_cast<std::int8_t>(Reduce_Direction(dir_))),
      parentSlot(static_cast<std::int8_t>(parentSlot_)),
      terminal(true),
      numChildren(0),
      ownsArena(parent_ == nullptr)
{
}

Quasisampler::TileNode::TileNode(double width, double height)
    : TileNode(nullptr, 5,
               Point2D(kRootOffsetX * 2.0 * std::max(width, height),
                       kRootOffsetY * 2.0 * std::max(width, height)),
               15, 0, 0, 2.0 * std::max(width, height))
{
}

Quasisampler::TileNode::~TileNode()
{
    // The arena's owner takes all tiles with it at once: they hold nothing else.
    if (ownsArena)
        delete arena;
    else
        collapse();
}

Quasisampler::TileNode* Quasisampler::TileNode::placeChild(int childType, Point2D refPt,
                                                           int dirOffset, unsigned int newbits)
{
    TileNode* child = new (children + numChildren)
        TileNode(this, childType, refPt, dir + dirOffset, newbits, numChildren, scale / PHI);
    ++numChildren;
    return child;
}

void Quasisampler::TileNode::refine()
{
    if (!terminal)
        return;
    terminal = false;
    children = arena->Allocate(kChildCount[tileType]);
    switch (tileType) {
    case 0:
        placeChild(1, p1, 0, 0);
        break;
    case 1:
        placeChild(0, p1, 10, 0);
        break;
    case 2: {
        const TileNode* c0 = placeChild(5, getP3(), 14, 0);
        placeChild(2, getP2(), 6, 1);
        placeChild(0, c0->getP3(), 1, 1);
        break;
    }
    case 3: {
        const TileNode* c0 = placeChild(4, getP2(), 6, 0);
        placeChild(3, c0->getP3(), 14, 1);
        break;
    }
    case 4: {
        const TileNode* c0 = placeChild(2, getP3(), 12, 1);
        placeChild(4, getP2(), 8, 2);
        placeChild(5, p1, 0, 0);
        placeChild(0, c0->getP2(), 7, 1);
        break;
    }
    default: {
        const TileNode* c0 = placeChild(5, getP3(), 12, 2);
        const TileNode* c1 = placeChild(4, c0->getP3(), 0, 0);
        placeChild(3, c1->getP3(), 8, 1);
        placeChild(0, c0->getP3(), 15, 2);
        break;
    }
    }
}

void Quasisampler::TileNode::collapse()
{
    if (children) {
        for (unsigned int k = 0; k < numChildren; ++k)
            children[k].~TileNode();
        arena->Release(children, kChildCount[tileType]);
    }
    children = nullptr;
    numChildren = 0;
    terminal = true;
}

Quasisampler::TileNode* Quasisampler::TileNode::nextNode()
{
    if (!terminal)
        return children;
    if (level == 0)
        return nullptr;
    if (parentSlot < parent->numChildren - 1)
        return parent->children + parentSlot + 1;
    for (TileNode* m = parent;; m = m->parent) {
        if (m->level == 0)
            return nullptr;
        if (m->parentSlot < m->parent->numChildren - 1)
            return m->parent->children + m->parentSlot + 1;
    }
}

Quasisampler::TileNode* Quasisampler::TileNode::nextLeaf()
{
    TileNode* n = nextNode();
    while (n && !n->terminal)
        n = n->nextNode();
    return n;
}

Point2D Quasisampler::TileNode::getDisplacedSamplingPoint(unsigned int importance) const
{
    return getDisplacedSamplingPoint(importance, lut);
}

Point2D Quasisampler::TileNode::getDisplacedSamplingPoint(unsigned int importance,
                                                          const CorrectionTable& table) const
{
    return p1 + calcDisplacementVector(table, importance, fcode, dir) * scale;
}

} // namespace OrvekSampler
