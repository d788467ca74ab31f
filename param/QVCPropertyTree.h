#pragma once

#include "param/QVCAIOProp.h"
#include "param/QVCAnimeProp.h"
#include "param/QVCAppParam.h"
#include "param/QVCAppProp.h"
#include "param/QVCMeshParam.h"
#include "param/QVCMeshProp.h"
#include "param/QVCPropertyPath.h"
#include "param/QVCZIParam.h"
#include "param/QVCZVParam.h"

namespace ZarvicImage {

// One freshly constructed object of every parameter and property kind an application holds:
// the item objects (AppParam, AppProp, MeshParam, MeshProp, AnimeProp), the user-level sets
// (ZIParam, ZVParam) and the read options (IOProp, AIOProp), reachable by path in that order.
class QVCPropertyTree {
public:
    QVCPropertyTree();

    const QVCPropertyPath& Paths() const { return m_Paths; }

    QVCAppParam& AppParam() { return m_AppParam; }
    QVCAppProp& AppProp() { return m_AppProp; }
    QVCMeshParam& MeshParam() { return m_MeshParam; }
    QVCMeshProp& MeshProp() { return m_MeshProp; }
    QVCAnimeProp& AnimeProp() { return m_AnimeProp; }
    QVCZIParam& ZIParam() { return m_ZIParam; }
    QVCZVParam& ZVParam() { return m_ZVParam; }
    QVCIOProp& IOProp() { return m_IOProp; }
    QVCAIOProp& AIOProp() { return m_AIOProp; }

private:
    QVCAppParam m_AppParam;
    QVCAppProp m_AppProp;
    QVCMeshParam m_MeshParam;
    QVCMeshProp m_MeshProp;
    QVCAnimeProp m_AnimeProp;
    QVCZIParam m_ZIParam;
    QVCZVParam m_ZVParam;
    QVCIOProp m_IOProp;
    QVCAIOProp m_AIOProp;
    QVCPropertyPath m_Paths;
};

} // namespace ZarvicImage
