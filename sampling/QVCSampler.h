#pragma once

namespace ZarvicImage {

class QVCAppMesh;
class QVCSampleMask;
class QVCDecalCntr;
class QVCSampleParam;
class QVCDecalParam;
class QVCRandSParam;

// Stage interface: places decals on the visible surface.
class QVCSampler {
public:
    virtual ~QVCSampler() = default;

    virtual bool Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                        QVCSampleParam* sample_param, QVCDecalParam* decal_param) = 0;
};

} // namespace ZarvicImage
