#include "sampling/OrvekSampler_Quasisampler.h"

#include "sampling/OrvekSampler_TileLeafIterator.h"
#include "sampling/OrvekSampler_TileNode.h"

#include <cmath>

namespace OrvekSampler {

Quasisampler::Quasisampler(double width_, double height_) : width(width_), height(height_) {}

Quasisampler::~Quasisampler() = default;

std::vector<Point2D> Quasisampler::getSamplingPoints(unsigned int subdivideLevel)
{
    root.reset();
    std::vector<Point2D> points;
    buildAdaptiveSubdivision(subdivideLevel);
    collectPoints(points, true);
    return points;
}

void Quasisampler::buildAdaptiveSubdivision(unsigned int minSubdivisionLevel)
{
    root = std::make_unique<TileNode>(width, height);
    subdivideAll(static_cast<int>(minSubdivisionLevel));

    TileLeafIterator it;
    it.begin(root.get());
    do {
        if (needsRefinement(*it))
            it->refine(); // the walk enters the new children next
    } while (it.next());
}

bool Quasisampler::needsRefinement(const TileNode& leaf)
{
    const unsigned int level = leaf.getLevel();
    const auto asks = [&](Point2D p) {
        const unsigned int importance = getImportanceAt_bounded(p);
        return importance != 0 && level < requiredLevel(importance);
    };
    const Point2D p1 = leaf.getP1();
    if (leaf.isSamplingType())
        return asks(p1);
    if (asks(p1))
        return true;
    const Point2D p2 = leaf.getP2();
    if (asks(p2))
        return true;
    const Point2D p3 = leaf.getP3();
    if (asks(p3))
        return true;
    return level < requiredLevel(getImportanceAt_bounded((p1 + p2 + p3) / 3.0));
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
        if (importance < calcFCodeValue(it->getFCode(), 2 * it->getLevel()))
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
    return vvect[d] * table[i][j][0] + vvect[(d + 5) % kDirections] * table[i][j][1];
}

} // namespace OrvekSampler
