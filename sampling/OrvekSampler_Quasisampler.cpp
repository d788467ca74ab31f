#include "sampling/OrvekSampler_Quasisampler.h"

#include "sampling/OrvekSampler_TileLeafIterator.h"
#include "sampling/OrvekSampler_TileNode.h"
#include "sampling/OrvekSampler_TileShape.h"

#include <cmath>

namespace OrvekSampler {

Quasisampler::Quasisampler(double width_, double height_) : width(width_), height(height_) {}

Quasisampler::~Quasisampler() = default;

namespace {

// Up to this level a tile's code keeps all its bits, and every sampling tile's code has a set
// bit (its first sampling ancestor was placed with one), so its F-code value is at least 1:
// a sampling tile with importance 0 at its point never emits.
constexpr unsigned int kLevelWithWholeCodes = 16;

} // namespace

std::vector<Point2D> Quasisampler::getSamplingPoints(unsigned int subdivideLevel)
{
    root.reset();
    std::vector<Point2D> points;
    // Depth first, children in slot order, as the tree walk goes; the stack holds the tiles
    // still to visit, the next on top, so memory stays proportional to the depth.
    std::vector<TileShape> pending;
    pending.reserve(64);
    pending.push_back(TileNode(width, height).shape());
    TileShape children[kMaxChildren];
    while (!pending.empty()) {
        const TileShape tile = pending.back();
        pending.pop_back();
        if (cannotEmitInside(tile, subdivideLevel))
            continue;
        unsigned int importance = 0;
        if (tile.level < subdivideLevel || needsRefinement(tile, importance)) {
            for (unsigned int k = Make_Children(tile, children); k-- > 0;)
                pending.push_back(children[k]);
            continue;
        }
        if (!emits(tile, importance))
            continue;
        const Point2D p = tile.displacedBy(lut[importanceIndex(importance)][calcStructuralIndex(tile.fcode)]);
        if (p.x >= 0.0 && p.x < width && p.y >= 0.0 && p.y < height)
            points.push_back(p);
    }
    return points;
}

bool Quasisampler::cannotEmitInside(const TileShape& tile, unsigned int minSubdivisionLevel) const
{
    // Outside the region every importance is 0, so nothing below such a tile is refined past
    // the uniform pass, and its leaves emit nothing while their codes are whole. Only tiles of
    // the uniform pass are tested: past it a tile outside is a leaf already, and the test would
    // cost more than the leaf.
    return tile.level < minSubdivisionLevel && minSubdivisionLevel <= kLevelWithWholeCodes &&
           Lies_Outside(tile, width, height);
}

void Quasisampler::buildAdaptiveSubdivision(unsigned int minSubdivisionLevel)
{
    root = std::make_unique<TileNode>(width, height);
    subdivideAll(static_cast<int>(minSubdivisionLevel));

    TileLeafIterator it;
    it.begin(root.get());
    unsigned int importance = 0;
    do {
        if (needsRefinement(it->shape(), importance))
            it->refine(); // the walk enters the new children next
    } while (it.next());
}

bool Quasisampler::needsRefinement(const TileShape& leaf, unsigned int& importanceAtP1)
{
    const unsigned int level = leaf.level;
    const auto asks = [&](unsigned int importance) {
        return importance != 0 && level < requiredLevel(importance);
    };
    importanceAtP1 = getImportanceAt_bounded(leaf.p1);
    if (leaf.isSamplingType())
        return asks(importanceAtP1);
    if (asks(importanceAtP1))
        return true;
    const Point2D p2 = leaf.getP2();
    if (asks(getImportanceAt_bounded(p2)))
        return true;
    const Point2D p3 = leaf.getP3();
    if (asks(getImportanceAt_bounded(p3)))
        return true;
    return level < requiredLevel(getImportanceAt_bounded((leaf.p1 + p2 + p3) / 3.0));
}

bool Quasisampler::emits(const TileShape& leaf, unsigned int importanceAtP1)
{
    return leaf.isSamplingType() && importanceAtP1 >= calcFCodeValue(leaf.fcode, 2u * leaf.level);
}

unsigned int Quasisampler::requiredLevel(unsigned int importance)
{
    // Neighbouring tiles mostly see the same importance; spare the logarithm.
    if (importance != m_LastImportance) {
        m_LastImportance = importance;
        m_LastLevel = getReqSubdivisionLevel(importance);
    }
    return m_LastLevel;
}

unsigned int Quasisampler::importanceIndex(unsigned int importance)
{
    if (importance != m_LastIndexImportance) {
        m_LastIndexImportance = importance;
        m_LastIndex = calcImportanceIndex(importance);
    }
    return m_LastIndex;
}

void Quasisampler::subdivideAll(int times)
{
    if (!root)
        return;
    for (int pass = 0; pass < times; ++pass) {
        TileLeafIterator it;
        it.begin(root.get());
        TileNode* leaf = &*it;
        while (leaf) {
            TileNode* next = leaf->nextLeaf();
            leaf->refine();
            leaf = next;
        }
    }
}

void Quasisampler::collectPoints(std::vector<Point2D>& pointlist, bool filterBounds)
{
    collectPoints(pointlist, filterBounds, lut);
}

void Quasisampler::collectPoints(std::vector<Point2D>& pointlist, bool filterBounds,
                                 const CorrectionTable& table)
{
    pointlist.clear();
    if (!root)
        return;
    TileLeafIterator it;
    it.begin(root.get());
    do {
        if (!it->isSamplingType())
            continue;
        const unsigned int importance = getImportanceAt_bounded(it->getP1());
        if (!emits(it->shape(), importance))
            continue;
        const Point2D p = it->getDisplacedSamplingPoint(importance, table);
        if (filterBounds && !(p.x >= 0.0 && p.x < width && p.y >= 0.0 && p.y < height))
            continue;
        pointlist.push_back(p);
    } while (it.next());
}

unsigned int Quasisampler::getImportanceAt_bounded(Point2D pt)
{
    if (pt.x >= 0.0 && pt.x < width && pt.y >= 0.0 && pt.y < height)
        return getImportanceAt(pt);
    return 0;
}

unsigned int Quasisampler::getReqSubdivisionLevel(unsigned int importance)
{
    if (importance == 0)
        return 0;
    int nbits = static_cast<int>(std::floor(std::log(SQRT5 * importance + 1.0) / LOG_PHI)) - 1;
    if (nbits < 1)
        nbits = 1;
    return static_cast<unsigned int>((nbits + 1) / 2);
}

unsigned int Quasisampler::calcFCodeValue(unsigned int bitsequence, unsigned int numBits)
{
    // Bit b (b < numBits) weighs fibonacci(numBits - b + 1); bits past 31 do not exist.
    unsigned int bits = numBits >= 32 ? bitsequence : bitsequence & ((1u << numBits) - 1u);
    unsigned int value = 0;
    while (bits) {
        const unsigned int b = static_cast<unsigned int>(__builtin_ctz(bits));
        const unsigned int k = numBits - b + 1; // 2 ... 33
        value += k <= 32 ? fiboTable[k - 1] : fibonacci(k);
        bits &= bits - 1u;
    }
    return value;
}

unsigned int Quasisampler::fibonacci(unsigned int i)
{
    if (i == 0)
        return 1;
    if (i <= 32)
        return fiboTable[i - 1];
    // Same sums (modulo 2^32) as the recurrence, without its exponential cost.
    unsigned int before = fiboTable[30], last = fiboTable[31];
    for (unsigned int k = 33; k <= i; ++k) {
        const unsigned int sum = before + last;
        before = last;
        last = sum;
    }
    return last;
}

unsigned int Quasisampler::calcStructuralIndex(unsigned int bitsequence)
{
    return calcFCodeValue(bitsequence, 6);
}

unsigned int Quasisampler::calcImportanceIndex(unsigned int importance)
{
    const double q = std::log(std::sqrt(5.0) * importance + 1.0) / std::log(PHI2);
    const auto index = static_cast<unsigned int>(std::floor((q - std::floor(q)) * 21.0));
    return index < kImportanceIndices ? index : kImportanceIndices - 1;
}

Point2D Quasisampler::calcDisplacementVector(unsigned int importance, unsigned int fcode, int dir)
{
    return calcDisplacementVector(lut, importance, fcode, dir);
}

Point2D Quasisampler::calcDisplacementVector(const CorrectionTable& table, unsigned int importance,
                                             unsigned int fcode, int dir)
{
    const unsigned int i = calcImportanceIndex(importance);
    const unsigned int j = calcStructuralIndex(fcode);
    const int d = ((dir % kDirections) + kDirections) % kDirections;
    return Frame_Vector(d, table[i][j]);
}

} // namespace OrvekSampler
