/*
 * Grows, prunes and walks a tree of tiles whose descendants live in one arena. The root creates
 * the arena and children copy its pointer; refine() constructs a run of children from the shapes
 * Make_Children gives, and collapse() destroys them and returns the run. The walk relies on
 * parent, slot and child count, so a refined tile must stay at its address.
 */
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

// The added turn lifts negative remainders: -3 % 20 is -3, which becomes 17.
int Reduce_Direction(int d) { return ((d % kDirections) + kDirections) % kDirections; }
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
        // m_Used starts at the block size, so the first call opens a block, already doubled to 512
        // slots. Growing m_Blocks moves the block pointers, not the slots, so tile addresses stay
        // valid.
        if (m_Used + count > m_BlockSlots) {
            m_BlockSlots = std::min<size_t>(2 * m_BlockSlots, kMaxBlockSlots);
            m_Blocks.emplace_back(new Slot[m_BlockSlots]); // left uninitialised
            m_Used = 0;
        }
        Slot* run = &m_Blocks.back()[m_Used];
        m_Used += count;
        return reinterpret_cast<TileNode*>(run);
    }
    // The tiles must already be destroyed: the link overwrites the start of the first one.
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

// Each level appends two bits to fcode, so past level 16 the oldest bits drop out.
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

Quasisampler::TileNode::TileNode(TileNode* parent_, const TileShape& s, int slot)
    : p1(s.p1),
      scale(s.scale),
      parent(parent_),
      children(nullptr),
      arena(parent_->arena),
      level(s.level),
      fcode(s.fcode),
      tileType(s.type),
      dir(s.dir),
      parentSlot(static_cast<std::int8_t>(slot)),
      terminal(true),
      numChildren(0),
      ownsArena(false)
{
}

// A 100 x 50 region gives scale 200 and p1 at about (-211.8, -25).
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

void Quasisampler::TileNode::refine()
{
    if (!terminal)
        return;
    terminal = false;
    TileShape made[kMaxChildren];
    const unsigned int count = Make_Children(shape(), made);
    children = arena->Allocate(count);
    for (unsigned int k = 0; k < count; ++k)
        new (children + k) TileNode(this, made[k], static_cast<int>(k));
    numChildren = static_cast<std::uint8_t>(count);
}

// Pointers to tiles below go stale here, as later refinements may reuse their slots.
void Quasisampler::TileNode::collapse()
{
    if (children) {
        for (unsigned int k = 0; k < numChildren; ++k)
            children[k].~TileNode();
        // The length picks the free list, so it must equal the count refine() allocated; both come
        // from kChildCount.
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
    // Climbs to the nearest ancestor with a later sibling: from the last child of a tile in slot 1
    // of 4, the walk goes to slot 2.
    for (TileNode* m = parent;; m = m->parent) {
        if (m->level == 0)
            return nullptr;
        if (m->parentSlot < m->parent->numChildren - 1)
            return m->parent->children + m->parentSlot + 1;
    }
}

// On a tile just refined this yields its first child; asked before refining, it yields the leaf
// after it, which is how subdivideAll keeps each pass to one level.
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
    // Importance selects the table row; the low six bits of the code, from the last three levels,
    // select the column.
    return shape().displacedBy(
        table[calcImportanceIndex(importance)][calcStructuralIndex(fcode)]);
}

} // namespace OrvekSampler
