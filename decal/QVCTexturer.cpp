/*
 * Stops a null mesh or container before Decals() is called; both name lists go on unchecked,
 * leaving the virtual overload to decide whether they may be empty.
 */
#include "decal/QVCTexturer.h"

#include "decal/QVCDecalCntr.h"
#include "utils/Throw_Debug_Msg.h"

namespace ZarvicImage {

bool QVCTexturer::Texture(QVCAppMesh* mesh, QVCDecalCntr* decals,
                          const std::vector<unsigned int>& indices,
                          const std::vector<unsigned int>& texture_ids)
{
    if (!mesh || !decals) {
        Throw_Debug_Msg("QVCTexturer", "Texture", "Invalid inputs");
        return false;
    }
    return Texture(mesh, decals->Decals(), indices, texture_ids);
}

} // namespace ZarvicImage
