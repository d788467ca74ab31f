#pragma once

#include <vector>

namespace ZarvicImage {

class QVCDecal;
class QVCDecalCntr;
class QVCDecalGCntr;
class QVCWndGCntr;
class QVCSampleMask;
class QVCDecalGParam;

// Stage interface: turns the textured decals into ink blobs (decal grids) and gathers
// them into windows, one window-grid container per resolution layer.
class QVCAnalyzer {
public:
    virtual ~QVCAnalyzer() = default;

    virtual bool Analyze(QVCDecalCntr* decals, QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                         std::vector<QVCWndGCntr*>& windows, QVCSampleMask* mask,
                         QVCDecalGParam* param) = 0;
    virtual bool Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>& decals,
                                              QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                                              QVCSampleMask* mask, QVCDecalGParam* param) = 0;
};

} // namespace ZarvicImage
