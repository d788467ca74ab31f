#pragma once

#include <vector>

namespace ZarvicImage {

class QVCAppMesh;
class QVCDecal;
class QVCDecalCntr;
class QVCDecalParam;

// Stage interface: gives every decal a flat surface patch.
class QVCParameterizer {
public:
    virtual ~QVCParameterizer() = default;

    virtual bool Parameterize(QVCAppMesh* mesh, std::vector<QVCDecal*>& decals,
                              QVCDecalParam* param) = 0;

    // The form the pipeline calls: checks its inputs, then parameterises the container's decals.
    bool Parameterize(QVCAppMesh* mesh, QVCDecalCntr* decals, QVCDecalParam* param);
};

} // namespace ZarvicImage
