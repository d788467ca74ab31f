#include "stamp/QVCStamper.h"

#include "stamp/QVCStampGCntr.h"
#include "utils/Throw_Debug_Msg.h"

#include <memory>

namespace ZarvicImage {

bool QVCStamper::Stamp(std::vector<QVCWndGCntr*>& windows, std::vector<QVCStampGCntr*>& stamps,
                       QVCSampleMask* mask, QVCStampGParam* param)
{
    if (windows.empty() || !stamps.empty() || !mask || !param) {
        Throw_Debug_Msg("QVCStamper", "Stamp", "Invalid inputs");
        return false;
    }
    for (QVCWndGCntr* layer : windows) {
        auto stamp = std::make_unique<QVCStampGCntr>();
        if (Stamp_Specific(layer, stamp.get(), param))
            stamps.push_back(stamp.release());
    }
    return true;
}

} // namespace ZarvicImage
