#pragma once

#include "sampling/OrvekSampler_Quasisampler.h"
#include "sampling/OrvekSampler_TileNode.h"

namespace OrvekSampler {

// Visits the leaves of a tiling depth-first. A leaf refined while the iterator stands on it
// is entered next, so the adaptive pass refines until every leaf is content.
class Quasisampler::TileLeafIterator {
public:
    // Starts at the first leaf below `tile` (its first children all the way down).
    void begin(TileNode* tile);
    // Moves to the next leaf; false, with no current tile, when none is left.
    bool next();
    bool valid() const { return current != nullptr; }

    TileNode& operator*() const { return *current; }
    TileNode* operator->() const { return current; }

private:
    TileNode* current = nullptr;
};

} // namespace OrvekSampler
