#pragma once

#include "sampling/QVCSampler.h"
#include "utils/QVCSingleton.h"

#include <vector>

namespace ZarvicImage {

class QVCDecal;
class QVCRandSParam;

// Every frame of a video after the first, on the container the first frame filled. With
// Ride_Surface on (the default) each decal keeps its vertex, radius and texture, takes the
// vertex's position in this frame and is seen or hidden anew; surface that came into view
// with no decal near it gets new ones, appended. With it off each decal takes a short random
// walk over the mesh (at most Ring_Size rings of neighbours) and a new radius. Either way
// the decals already there keep their place in the container, so they stay coherent over
// frames.
class QVCMotionSampler : public QVCSampler, public QVUtils::QVCSingleton<QVCMotionSampler> {
public:
    bool Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                QVCSampleParam* sample_param, QVCDecalParam* decal_param) override;

    // v and every vertex at most rings edges away, in breadth-first order (neighbours in
    // the mesh's vertex-vertex circulation order).
    static std::vector<int> Ring_Neighbourhood(QVCAppMesh& mesh, int v, int rings);

    // How many of the random sampler's thinning distances from every decal a candidate must
    // lie to count as uncovered. The first frame leaves candidates just inside one distance,
    // so at 1 the slightest stretch would add decals; at this margin only surface stretched
    // by half again or more gets new ones.
    static constexpr double Uncovered_Ratio = 1.5;

private:
    static void Ride(QVCAppMesh& mesh, QVCSampleMask& mask, QVCDecalCntr& decals,
                     const QVCRandSParam& param, QVCDecalParam& decal_param);
    static void Walk(QVCAppMesh& mesh, QVCSampleMask& mask, QVCDecalCntr& decals,
                     const QVCRandSParam& param, const QVCDecalParam& decal_param);
    // Appends a decal on every visible candidate vertex that no decal, old or new, lies
    // closer to than Uncovered_Ratio thinning distances.
    static void Cover_Uncovered(QVCAppMesh& mesh, QVCSampleMask& mask, QVCDecalCntr& decals,
                                const QVCRandSParam& param, QVCDecalParam& decal_param);
    // The same for a first frame that drew its candidates over the faces: each candidate
    // takes its place in this frame and becomes a decal where it is uncovered and in view.
    static void Cover_From_Candidates(QVCAppMesh& mesh, QVCSampleMask& mask,
                                      QVCDecalCntr& decals, const QVCRandSParam& param,
                                      QVCDecalParam& decal_param);
    // Visibility of a riding decal, steadier than a first look for one already in view.
    static void Update_Visibility(QVCDecal& decal, const QVCSampleMask& mask, double tolerance);
    // True when the decal's vertex belongs to this mesh; otherwise it is hidden.
    static bool On_Mesh(QVCDecal& decal, QVCAppMesh& mesh);
};

} // namespace ZarvicImage
