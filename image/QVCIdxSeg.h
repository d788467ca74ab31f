#pragma once

#include <vector>

namespace ZarvicImage {

// One dash along a contour: indices into the contour's Points in traversal order; they may
// wrap from the last point to the first.
class QVCIdxSeg {
public:
    std::vector<int>& Indices() { return m_Indices; }
    const std::vector<int>& Indices() const { return m_Indices; }

private:
    std::vector<int> m_Indices;
};

} // namespace ZarvicImage
