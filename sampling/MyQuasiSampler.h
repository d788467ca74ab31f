#pragma once

#include "sampling/OrvekSampler_Quasisampler.h"

#include <vector>

namespace ZarvicImage {

// The tile sampler over an importance image of w x h pixels stored row-major with row 0 at
// the bottom. The tile sampler's y axis points down the image: y = 0 is the top edge, and
// image row r covers y in (h - r - 1, h - r].
class MyQuasiSampler : public OrvekSampler::Quasisampler {
public:
    // The list is not copied and must outlive the sampler.
    MyQuasiSampler(const std::vector<unsigned int>& importance, double width, double height);

    unsigned int getImportanceAt(OrvekSampler::Point2D pt) override;

    // Image row under tile-sampler height y. The top edge y = 0 would map one row past the
    // image; it belongs to the top row, and nothing maps outside 0 .. height - 1.
    static unsigned int Image_Row(double y, unsigned int height);
    // Image column under x, kept inside 0 .. width - 1.
    static unsigned int Image_Column(double x, unsigned int width);

private:
    const std::vector<unsigned int>& m_Importance; // not owned
    unsigned int m_Columns;
    unsigned int m_Rows;
};

} // namespace ZarvicImage
