#pragma once

#include <vector>

namespace ZarvicImage {

class QVCWndGCntr;
class QVCStampGCntr;
class QVCSampleMask;
class QVCStampGParam;

// Stage interface: fills the view with copies of the object's windows, one stamp-grid
// container per window layer.
class QVCStamper {
public:
    virtual ~QVCStamper() = default;

    virtual bool Stamp_Specific(QVCWndGCntr* windows, QVCStampGCntr* stamps,
                                QVCStampGParam* param) = 0;

    // The form the pipeline calls: checks its inputs and stamps every layer.
    bool Stamp(std::vector<QVCWndGCntr*>& windows, std::vector<QVCStampGCntr*>& stamps,
               QVCSampleMask* mask, QVCStampGParam* param);
};

} // namespace ZarvicImage
