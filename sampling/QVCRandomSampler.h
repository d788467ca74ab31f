#pragma once

#include "sampling/QVCSampler.h"
#include "utils/QVCSingleton.h"

#include <vector>

namespace ZarvicImage {

// First frame of a video: decals on randomly chosen vertices all over the mesh, thinned so
// that no two centres are closer than Radius_Ratio average edges; hidden ones are marked
// invisible rather than dropped, so later frames can bring them into view.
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
