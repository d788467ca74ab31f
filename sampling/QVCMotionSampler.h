#pragma once

#include "sampling/QVCSampler.h"
#include "utils/QVCSingleton.h"

#include <vector>

namespace ZarvicImage {

// Every frame of a video after the first: each decal of the container takes a short random
// walk over the mesh (at most Ring_Size rings of neighbours), a new radius and a new
// visibility. The container keeps its length and order, so decals stay coherent over frames.
class QVCMotionSampler : public QVCSampler, public QVUtils::QVCSingleton<QVCMotionSampler> {
public:
    bool Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                QVCSampleParam* sample_param, QVCDecalParam* decal_param) override;

    // v and every vertex at most rings edges away, in breadth-first order (neighbours in
    // the mesh's vertex-vertex circulation order).
    static std::vector<int> Ring_Neighbourhood(QVCAppMesh& mesh, int v, int rings);
};

} // namespace ZarvicImage
