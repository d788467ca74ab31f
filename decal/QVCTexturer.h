#pragma once

#include <vector>

namespace ZarvicImage {

class QVCAppMesh;
class QVCDecal;
class QVCDecalCntr;

// Stage interface: gives every decal one of the splat textures.
class QVCTexturer {
public:
    virtual ~QVCTexturer() = default;

    virtual bool Texture(QVCAppMesh* mesh, std::vector<QVCDecal*>& decals,
                         const std::vector<unsigned int>& indices,
                         const std::vector<unsigned int>& texture_ids) = 0;

    // The form the pipeline calls: checks its inputs, then textures the container's decals.
    bool Texture(QVCAppMesh* mesh, QVCDecalCntr* decals, const std::vector<unsigned int>& indices,
                 const std::vector<unsigned int>& texture_ids);
};

} // namespace ZarvicImage
