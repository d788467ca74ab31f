/*
 * Rejects null inputs with a debug message, then passes the container's own decal list to the
 * virtual overload and returns that overload's result.
 */
#include "decal/QVCParameterizer.h"

#include "decal/QVCDecalCntr.h"
#include "utils/Throw_Debug_Msg.h"

namespace ZarvicImage {

bool QVCParameterizer::Parameterize(QVCAppMesh* mesh, QVCDecalCntr* decals,
                                    QVCDecalParam* param)
{
    if (!mesh || !decals || !param) {
        Throw_Debug_Msg("QVCParameterizer", "Parameterize", "Invalid inputs");
        return false;
    }
    return Parameterize(mesh, decals->Decals(), param);
}

} // namespace ZarvicImage
