/*
 * Looks up importance in a bottom-up image by flipping y, truncating to whole pixels and clamping
 * to the edges.
 */
#include "sampling/MyQuasiSampler.h"

#include <algorithm>

namespace ZarvicImage {

MyQuasiSampler::MyQuasiSampler(const std::vector<unsigned int>& importance, double width,
                               double height)
    : Quasisampler(width, height), m_Importance(importance),
      m_Columns(width > 0.0 ? static_cast<unsigned int>(width) : 0u),
      m_Rows(height > 0.0 ? static_cast<unsigned int>(height) : 0u)
{
}

unsigned int MyQuasiSampler::getImportanceAt(OrvekSampler::Point2D pt)
{
    if (m_Rows == 0 || m_Columns == 0)
        return 0;
    const std::size_t index = static_cast<std::size_t>(Image_Row(pt.y, m_Rows)) * m_Columns +
                              Image_Column(pt.x, m_Columns);
    // A list shorter than rows times columns reads as 0 past its end.
    return index < m_Importance.size() ? m_Importance[index] : 0;
}

unsigned int MyQuasiSampler::Image_Row(double y, unsigned int height)
{
    // With height 4, y = 0 gives 4, clamped to row 3; y = 1.5 gives 2.5, so row 2.
    const double row = static_cast<double>(height) - y;
    // The negated test also sends NaN to row 0, since converting it to unsigned would be
    // undefined.
    if (!(row > 0.0) || height == 0)
        return 0;
    return static_cast<unsigned int>(std::min(row, static_cast<double>(height - 1)));
}

unsigned int MyQuasiSampler::Image_Column(double x, unsigned int width)
{
    if (!(x > 0.0) || width == 0)
        return 0;
    return static_cast<unsigned int>(std::min(x, static_cast<double>(width - 1)));
}

} // namespace ZarvicImage
