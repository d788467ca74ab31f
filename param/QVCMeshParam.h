/*
 * Owns the three parameter groups of a mesh item and lends them out by reference, so callers edit
 * them in place.
 */
#pragma once

#include "param/QVCDecalGParam.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"

#include <memory>

namespace ZarvicImage {

// The parameters of one mesh item: sampling, decals and decal grids.
class QVCMeshParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCMeshParam();
    ~QVCMeshParam() override;

    // The reference stays valid as long as this object lives, since the pointer has no setter.
    QVCSampleParam& Sample() { return *mp_Sample; }
    const QVCSampleParam& Sample() const { return *mp_Sample; }
    QVCDecalParam& Decal() { return *mp_Decal; }
    const QVCDecalParam& Decal() const { return *mp_Decal; }
    QVCDecalGParam& DecalGrid() { return *mp_DecalGrid; }
    const QVCDecalGParam& DecalGrid() const { return *mp_DecalGrid; }

private:
    // The unique_ptr members make this class non-copyable.
    std::unique_ptr<QVCSampleParam> mp_Sample;
    std::unique_ptr<QVCDecalParam> mp_Decal;
    std::unique_ptr<QVCDecalGParam> mp_DecalGrid;
};

} // namespace ZarvicImage
