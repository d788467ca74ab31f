#pragma once

#include "image/QVCCntrData.h"

#include <opencv2/core.hpp>

namespace ZarvicImage {

class QVCBrkParam;

// Contour processing of mask images (0 or non-zero per pixel): the outline and bounding
// rectangle of the object, a corner strength per outline pixel, and dashes on the outline's
// straight stretches. Stateless.
class QVCImgProc {
public:
    // Finds every contour of the single-channel source (list mode, no approximation), and the
    // rectangle that bounds all of them (data.is_Multi) or the longest one, grown by the margin
    // and clamped to the image. Replaces the contours of data, with points relative to the
    // rectangle's first column and row. Pixels on the image border belong to the object (the
    // OpenCV 4 rule), so a rectangle of an object cut by the view's edge stays tight. False for
    // a null or empty source, a source of several channels and a source without object pixels
    // (the last two with a report); data is then left as it was.
    static bool Find_Bounding_Info(const cv::Mat* src, cv::Rect& rect, QVCCntrData& data,
                                   unsigned int margin);

    // Fills the Magnitudes of every contour: the minimal-eigenvalue corner response of the
    // source (block 5, aperture 3), dilated twice by 3 x 3, at each point, normalised to
    // [0, 1] per contour. The source is the mask cropped to Find_Bounding_Info's rectangle.
    static void Compute_Curvature(const cv::Mat* src, QVCCntrData& data);

    // Lays dashes on the stretches of each contour whose magnitude is at most Mag_Ratio x the
    // largest: a dash starts every Smpl_Ratio x Length of arc and covers Lnth_Ratio of that
    // spacing. Replaces Segments. False for a null breaker, or with the report "Invalid
    // magnitudes" at the first contour without magnitudes (earlier contours keep their dashes).
    static bool Break_Contour(QVCCntrData& data, const QVCBrkParam* breaker);
};

} // namespace ZarvicImage
