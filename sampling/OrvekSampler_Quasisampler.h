#pragma once

#include "sampling/OrvekSampler_Point2D.h"
#include "sampling/OrvekSampler_Tables.h"
#include "sampling/OrvekSampler_TileShape.h"

#include <memory>
#include <vector>

namespace OrvekSampler {

// Hierarchical importance sampler with blue-noise properties. The plane is covered by a
// self-similar golden-ratio tiling; tiles are refined where the importance asks for it, and
// every sampling tile whose Fibonacci code value is at most the importance at its reference
// point emits one point, moved off that point by a correction from a table.
//
// A subclass supplies the importance over the region [0, width) x [0, height).
class Quasisampler {
public:
    class TileNode;
    class TileLeafIterator;

    Quasisampler(double width, double height);
    virtual ~Quasisampler();
    Quasisampler(const Quasisampler&) = delete;
    Quasisampler& operator=(const Quasisampler&) = delete;

    // Importance at a point inside the region.
    virtual unsigned int getImportanceAt(Point2D pt) = 0;

    // The points inside the region, in walk order, of the tiling refined uniformly at least
    // `subdivideLevel` times and then as far as the importance asks: the same points as
    // buildAdaptiveSubdivision followed by collectPoints(pointlist, true), found by one walk
    // that keeps no tiling (afterwards there is none).
    std::vector<Point2D> getSamplingPoints(unsigned int subdivideLevel);

    void buildAdaptiveSubdivision(unsigned int minSubdivisionLevel);
    // Refines every leaf `times` times; tiles made in one pass are refined in the next.
    void subdivideAll(int times);
    void collectPoints(std::vector<Point2D>& pointlist, bool filterBounds);
    // Same, with another correction table (for comparisons and table generation).
    void collectPoints(std::vector<Point2D>& pointlist, bool filterBounds,
                       const CorrectionTable& table);
    // getImportanceAt inside the region, 0 outside.
    unsigned int getImportanceAt_bounded(Point2D pt);

    double getWidth() const { return width; }
    double getHeight() const { return height; }
    // The tiling buildAdaptiveSubdivision made (null before it); read-only.
    const TileNode* getRoot() const { return root.get(); }

    static unsigned int getReqSubdivisionLevel(unsigned int importance);
    // Sum of Fibonacci weights of the set bits among the lowest `numBits`: bit numBits - 1
    // weighs fibonacci(2), bit 0 weighs fibonacci(numBits + 1).
    static unsigned int calcFCodeValue(unsigned int bitsequence, unsigned int numBits);
    static unsigned int fibonacci(unsigned int i);
    static unsigned int calcStructuralIndex(unsigned int bitsequence);
    static unsigned int calcImportanceIndex(unsigned int importance);
    static Point2D calcDisplacementVector(unsigned int importance, unsigned int fcode, int dir);
    static Point2D calcDisplacementVector(const CorrectionTable& table, unsigned int importance,
                                          unsigned int fcode, int dir);

protected:
    std::unique_ptr<TileNode> root;
    double width;
    double height;

private:
    // Whether the importance at the leaf's corners or centre asks for a finer tiling; stores
    // the importance at P1, which is always asked.
    bool needsRefinement(const TileShape& leaf, unsigned int& importanceAtP1);
    // Whether a leaf with importance `importanceAtP1` at its reference point emits a point.
    static bool emits(const TileShape& leaf, unsigned int importanceAtP1);
    // Whether leaving out the subtree of `tile` cannot change the points.
    bool cannotEmitInside(const TileShape& tile, unsigned int minSubdivisionLevel) const;
    // getReqSubdivisionLevel, remembering the last answer.
    unsigned int requiredLevel(unsigned int importance);
    // calcImportanceIndex, remembering the last answer.
    unsigned int importanceIndex(unsigned int importance);

    unsigned int m_LastImportance = 0;
    unsigned int m_LastLevel = 0;
    unsigned int m_LastIndexImportance = 0;
    unsigned int m_LastIndex = 0;
};

} // namespace OrvekSampler
