#pragma once

#include "sampling/QVCSampler.h"
#include "utils/QVCSingleton.h"

#include <opencv2/core.hpp>

#include <vector>

namespace ZarvicImage {

class QVCGrid;
class QVCImptSParam;
class QVCSilhoParam;

// The Sample stage of a zarvic image. Builds an importance image over the mask rectangle
// (the mesh's shading as the camera sees it, raised to full importance in a band inside the
// silhouette), draws a blue-noise point set following it with the tile sampler, and turns
// each point into a decal on the nearest mesh vertex under it; a vertex takes one decal.
class QVCQuasiSampler : public QVCSampler, public QVUtils::QVCSingleton<QVCQuasiSampler> {
public:
    bool Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                QVCSampleParam* sample_param, QVCDecalParam* decal_param) override;

    // Red channel of the mesh drawn in its importance greys over the rectangle (h x w, row 0
    // at the bottom); all 0 when shading is off. Leaves the depth of that drawing behind.
    static cv::Mat Render_Shading(QVCAppMesh& mesh, const QVCGrid& rect, QVCImptSParam& param);
    // 255 on mask pixels at most Ratio x (largest inside distance) from the outline; all 0
    // when the silhouette is off.
    static cv::Mat Make_Band(QVCSampleMask& mask, const QVCSilhoParam& param);
    // Combined value x density per pixel, row-major; a negative density counts as 0.
    static std::vector<unsigned int> Importance_List(const cv::Mat& combined, int density);

private:
    struct Run;
    static void Place_Decal(Run& run, double x, double y);
    static float Window_Depth(Run& run, double X, double Y);
};

} // namespace ZarvicImage
