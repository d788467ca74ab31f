/*
 * Describes the three nested parameter groups of a mesh item and creates them.
 */
#include "param/QVCMeshParam.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCMeshParam::Static_Class_Info()
{
    using T = QVCMeshParam;
    // A function-local static, so the description is built once, on first use.
    static const QVCClassInfo info = QVCClassBuilder<T>("QVCMeshParam", "Mesh Parameters")
                                         .Object("Sample", &T::Sample).In("Sample")
                                         .Object("Decal", &T::Decal).In("Decal")
                                         .Object("DecalGrid", &T::DecalGrid).In("Decal Grid")
                                         .Build();
    return info;
}

// The accessors dereference these pointers without a check, so all three must be created here.
QVCMeshParam::QVCMeshParam()
    : mp_Sample(std::make_unique<QVCSampleParam>()),
      mp_Decal(std::make_unique<QVCDecalParam>()),
      mp_DecalGrid(std::make_unique<QVCDecalGParam>())
{
}

QVCMeshParam::~QVCMeshParam() = default;

} // namespace ZarvicImage
