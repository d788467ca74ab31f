#pragma once

#include "stamp/QVCAnalyzer.h"
#include "utils/QVCSingleton.h"

namespace ZarvicImage {

// The analyzer of video frames: only the merged blobs, filtered but never perturbed, and
// windows gathering them. No silhouette breaking and no per-decal grids, so the decals, which
// live on from frame to frame, keep their flags.
class QVCAnalyzerZV : public QVCAnalyzer, public QVUtils::QVCSingleton<QVCAnalyzerZV> {
public:
    // `grids2` is not used and may be null.
    bool Analyze(QVCDecalCntr* decals, QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                 std::vector<QVCWndGCntr*>& windows, QVCSampleMask* mask,
                 QVCDecalGParam* param) override;
    // Needs the view's OpenGL context current: draws into its frame buffer and reads it back.
    bool Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>& decals, QVCDecalGCntr* grids,
                                      QVCDecalGCntr* grids2, QVCSampleMask* mask,
                                      QVCDecalGParam* param) override;
};

} // namespace ZarvicImage
