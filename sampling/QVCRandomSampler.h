#pragma once

#include "decal/QVCDecalCntr.h"
#include "sampling/QVCSampler.h"
#include "utils/QVCSingleton.h"

#include <vector>

namespace ZarvicImage {

class QVCViewSplatParam;

// First frame of a video: decals on randomly chosen vertices all over the mesh, thinned so
// that no two centres are closer than the thinning distance; hidden ones are marked
// invisible rather than dropped, so later frames can bring them into view. With View_Sized
// the radius comes from the object's size on screen, as a still picture's splats, and every
// vertex is a candidate; otherwise radii and distances follow the average edge.
class QVCRandomSampler : public QVCSampler, public QVUtils::QVCSingleton<QVCRandomSampler> {
public:
    bool Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                QVCSampleParam* sample_param, QVCDecalParam* decal_param) override;

    // How many of count vertices a ratio asks for: every vertex above 1, none below 0.
    static int Candidate_Count(int count, double ratio);
    // The least distance between decal centres: Radius_Ratio average edges, and unless the
    // classic pipeline runs, Spacing_Radii decal radii.
    static double Spacing(QVCAppMesh& mesh, const QVCRandSParam& param,
                          const QVCDecalParam& decal_param);
    // The world radius of a splat sized by the view: View.Radius of the object's larger side
    // in the mask, at least View.Min_Pixels, times Decal.Radius_Ratio / 5, in world units at
    // the depth of the mesh's bounding-box centre. 0 when the mask has no object.
    static double View_Radius(QVCAppMesh& mesh, const QVCSampleMask& mask,
                              const QVCViewSplatParam& view, const QVCDecalParam& decal_param);
    // What the decals of the container are sized and spaced by, the same on every frame:
    // the base radius (the container's view-sized one, else Radius_Ratio average edges), the
    // share of vertices that are candidates and the thinning distance.
    static double Base_Radius(QVCAppMesh& mesh, const QVCDecalCntr& decals,
                              const QVCDecalParam& decal_param);
    static double Candidate_Ratio(const QVCRandSParam& param, const QVCDecalCntr& decals);
    static double Thinning_Distance(QVCAppMesh& mesh, const QVCRandSParam& param,
                                    const QVCDecalParam& decal_param, const QVCDecalCntr& decals);
    // Random points over the faces, uniform by area, kCandidatesPerSpacing per square of
    // the distance (at most kMostCandidates): enough that thinning them at that distance
    // leaves hardly a gap. False (and none) without a distance or any area.
    static bool Draw_Surface_Candidates(QVCAppMesh& mesh, double distance,
                                        std::vector<QVCDecalCntr::Surface_Candidate>& out);
    // A uniform draw from [0, 1) of 30 bits.
    static double Uniform_Fraction();

    static constexpr double kCandidatesPerSpacing = 4.0;
    static constexpr int kMostCandidates = 400000;
    // A uniform draw from 0 .. bound - 1 (bound >= 1) built from the 15-bit generator.
    static int Uniform_Index(int bound);
    // The first n entries of a uniform random permutation of 0 .. count - 1.
    static std::vector<int> Draw_Candidates(int count, int n);
    // Keeps, in order, every candidate that no earlier kept candidate lies closer to than
    // min_distance.
    static std::vector<int> Thin(QVCAppMesh& mesh, const std::vector<int>& candidates,
                                 double min_distance);
};

} // namespace ZarvicImage
