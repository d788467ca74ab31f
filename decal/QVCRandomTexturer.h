#pragma once

#include "decal/QVCTexturer.h"
#include "utils/QVCSingleton.h"

#include <vector>

namespace ZarvicImage {

// Gives every decal, visible or not, a texture name drawn from the process-wide generator:
// one draw per decal in list order, so a fixed-random run repeats its textures exactly.
class QVCRandomTexturer : public QVCTexturer, public QVUtils::QVCSingleton<QVCRandomTexturer> {
public:
    using QVCTexturer::Texture;

    // Draws from `indices` when it has entries, otherwise from `texture_ids`; an empty
    // `texture_ids` fails either way.
    bool Texture(QVCAppMesh* mesh, std::vector<QVCDecal*>& decals,
                 const std::vector<unsigned int>& indices,
                 const std::vector<unsigned int>& texture_ids) override;

    // The entry a draw r (0..32767) picks from n names; the last only when r is 32767.
    static std::size_t Pick_Index(int r, std::size_t n);
};

} // namespace ZarvicImage
