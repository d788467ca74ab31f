/*
 * Groups the importance and random sampling parameters under one object, creating both with their
 * default values. They are registered as nested objects without setters, so a path goes through
 * them to their members, as in "Random.Density".
 */
#include "param/QVCSampleParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCSampleParam::Static_Class_Info()
{
    using T = QVCSampleParam;
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCSampleParam", "Sampling Parameters")
                                         .Object("Importance", &T::Importance).In("Importance Map")
                                         .Object("Random", &T::Random).In("Random Sampling")
                                         .Build();
    return info;
}

QVCSampleParam::QVCSampleParam()
    : mp_Importance(std::make_unique<QVCImptSParam>()), mp_Random(std::make_unique<QVCRandSParam>())
{
}

QVCSampleParam::~QVCSampleParam() = default;

} // namespace ZarvicImage
