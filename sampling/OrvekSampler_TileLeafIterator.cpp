/*
 * Holds just a pointer to the current leaf; next() reads the tree's links afresh, so children
 * refined meanwhile are met.
 */
#include "sampling/OrvekSampler_TileLeafIterator.h"

namespace OrvekSampler {

void Quasisampler::TileLeafIterator::begin(TileNode* tile)
{
    current = tile;
    while (current && !current->isTerminal())
        current = current->getChild(0);
}

bool Quasisampler::TileLeafIterator::next()
{
    if (current)
        current = current->nextLeaf();
    return current != nullptr;
}

} // namespace OrvekSampler
