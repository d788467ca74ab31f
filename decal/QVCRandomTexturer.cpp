/*
 * Writes one drawn name into each decal's TextureID: Texture() chooses the source list and
 * Pick_Index() turns a draw into a position in it.
 */
#include "decal/QVCRandomTexturer.h"

#include "decal/QVCDecal.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

namespace ZarvicImage {

bool QVCRandomTexturer::Texture(QVCAppMesh* mesh, std::vector<QVCDecal*>& decals,
                                const std::vector<unsigned int>& indices,
                                const std::vector<unsigned int>& texture_ids)
{
    if (!mesh || decals.empty() || texture_ids.empty()) {
        Throw_Debug_Msg("QVCRandomTexturer", "Texture", "Invalid inputs");
        return false;
    }
    QVUtils::Fix_Rand_Reseed();
    const std::vector<unsigned int>& source = indices.empty() ? texture_ids : indices;
    for (QVCDecal* decal : decals) {
        // A null entry uses up a draw too, so the decals after it get the same draws either way.
        const std::size_t index = Pick_Index(QVUtils::QV_Rand(), source.size());
        if (decal)
            decal->TextureID() = source[index];
    }
    return true;
}

std::size_t QVCRandomTexturer::Pick_Index(int r, std::size_t n)
{
    // The rule is computed in single precision; doubles could round some draws differently.
    const float fraction = static_cast<float>(r) / static_cast<float>(QVUtils::QV_RAND_MAX);
    // With n = 5, r = 16383 gives about 1.9999, so entry 1, and r = 16384 about 2.0001, so entry
    // 2. n must be at least 1.
    return static_cast<std::size_t>(fraction * static_cast<float>(n - 1));
}

} // namespace ZarvicImage
