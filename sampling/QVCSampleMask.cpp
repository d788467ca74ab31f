#include "sampling/QVCSampleMask.h"

#include "utils/Throw_Debug_Msg.h"

namespace ZarvicImage {

bool QVCSampleMask::Create(QVCAppMesh* mesh, int flags)
{
    if (!mesh) {
        Throw_Debug_Msg("QVCSampleMask", "Create", "Invalid inputs");
        return false;
    }
    if (!Create_Specific(mesh, flags)) {
        Throw_Debug_Msg("QVCSampleMask", "Create", "Create_Specific failed");
        return false;
    }
    return true;
}

} // namespace ZarvicImage
