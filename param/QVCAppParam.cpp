#include "param/QVCAppParam.h"

#include "param/QVCClassBuilder.h"
#include "utils/QVRandom.h"

namespace ZarvicImage {

const QVCClassInfo& QVCAppParam::Static_Class_Info()
{
    using T = QVCAppParam;
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCAppParam", "Application Parameters")
            .Object("StampGrid", &T::StampGrid).In("Stamp Grid")
            .Property("Fix_Rand", &T::Fix_Rand, &T::set_Fix_Rand).In("Others")
            .Build();
    return info;
}

QVCAppParam::QVCAppParam() : mp_StampGrid(std::make_unique<QVCStampGParam>()) {}

QVCAppParam::~QVCAppParam() = default;

bool QVCAppParam::Fix_Rand() const { return QVUtils::g_Fix_Rand; }

void QVCAppParam::set_Fix_Rand(bool value) { QVUtils::g_Fix_Rand = value; }

} // namespace ZarvicImage
