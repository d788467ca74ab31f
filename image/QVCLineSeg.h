#pragma once

#include "utils/MathTypes.h"

#include <vector>

namespace ZarvicImage {

// One closed contour: its pixels in traversal order as (column, row) offsets from the corner
// of the bounding rectangle; consecutive points are 8-neighbours and the last joins the first.
class QVCLineSeg {
public:
    std::vector<QVUtils::Pnt2s>& Points() { return m_Points; }
    const std::vector<QVUtils::Pnt2s>& Points() const { return m_Points; }
    // Arc length of the closed contour in pixels.
    double& Length() { return m_Length; }
    double Length() const { return m_Length; }
    // Corner strength per point in [0, 1]; empty until Compute_Curvature runs.
    std::vector<double>& Magnitudes() { return m_Magnitudes; }
    const std::vector<double>& Magnitudes() const { return m_Magnitudes; }

    // The number of points.
    int Length2() const { return static_cast<int>(m_Points.size()); }
    bool has_Mags() const { return !m_Magnitudes.empty() && m_Magnitudes.size() == m_Points.size(); }

    void Clear()
    {
        m_Points.clear();
        m_Magnitudes.clear();
        m_Length = 0.0;
    }

private:
    std::vector<QVUtils::Pnt2s> m_Points;
    double m_Length = 0.0;
    std::vector<double> m_Magnitudes;
};

} // namespace ZarvicImage
