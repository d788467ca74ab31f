#pragma once

#include "decal/QVCParameterizer.h"
#include "utils/QVCSingleton.h"

#include <vector>

namespace ZarvicImage {

// Gives every visible decal a geodesic polar map of the surface around its centre vertex:
// the vertices within the decal's radius are unfolded into the centre's tangent plane along
// their shortest edge paths, then scaled into texture space.
//
// The mesh's vertex and face flag bytes serve as marks while one decal is built and are all
// 0 again on return; nothing else survives a call.
class QVCGEMap : public QVCParameterizer, public QVUtils::QVCSingleton<QVCGEMap> {
public:
    using QVCParameterizer::Parameterize;

    // The parameters are only required to be present.
    bool Parameterize(QVCAppMesh* mesh, std::vector<QVCDecal*>& decals,
                      QVCDecalParam* param) override;

    // Set by the pipeline before every run.
    bool& Trick() { return m_Trick; }

private:
    bool m_Trick = false;
};

} // namespace ZarvicImage
