#pragma once

#include "stamp/QVCAnalyzer.h"
#include "utils/QVCSingleton.h"

namespace ZarvicImage {

class QVCBrkParam;
class QVCCntrData;

// The analyzer of still images. Breaks the silhouette (cut lines across the straight
// stretches of the outline hide the outline decals whose ink lies largely on them), makes one
// decal grid per visible decal and the merged blobs of all decals, switches off tiny blobs,
// perturbs the outline blobs and gathers the per-decal grids into windows per layer.
// Sets the decals' Boundary flags and may clear their Visible flags.
class QVCAnalyzerZI : public QVCAnalyzer, public QVUtils::QVCSingleton<QVCAnalyzerZI> {
public:
    // `grids` receives the merged blobs, `grids2` the per-decal grids, `windows` (which must
    // arrive empty) one container per layer that found windows. True even when no layer did.
    bool Analyze(QVCDecalCntr* decals, QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                 std::vector<QVCWndGCntr*>& windows, QVCSampleMask* mask,
                 QVCDecalGParam* param) override;
    // Needs the view's OpenGL context current: draws into its frame buffer and reads it back.
    bool Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>& decals, QVCDecalGCntr* grids,
                                      QVCDecalGCntr* grids2, QVCSampleMask* mask,
                                      QVCDecalGParam* param) override;

    // The cut lines of the contour's dashes over an image of `size`: from every inner point of
    // a dash (not its first or last) a line of Dist_Ratio x the contour length goes off
    // perpendicular to the dash. 255 on the lines, 0 elsewhere.
    static cv::Mat Cut_Lines(const QVCCntrData& contour, cv::Size size, const QVCBrkParam& breaker);

private:
    // The cut image (cut lines within the outline band), or an empty matrix when the
    // contour cannot be broken or there is no band.
    static cv::Mat Make_Cut_Image(QVCSampleMask& mask, const QVCBrkParam& breaker);
    // Draws the decal alone, sets its Boundary flag, hides it when its ink lies on the cuts
    // for Area_Ratio or more, and appends its grid when it stays visible.
    static void Convert_Decal(QVCDecal& decal, QVCDecalGCntr* grids2, QVCSampleMask& mask,
                              const cv::Mat& cut, const QVCDecalGParam& param);
};

} // namespace ZarvicImage
