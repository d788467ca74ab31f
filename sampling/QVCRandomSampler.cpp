#include "sampling/QVCRandomSampler.h"

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "sampling/QVCDecalPlacement.h"
#include "utils/QVClassic.h"
#include "sampling/QVCSampleMask.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <algorithm>
#include <numeric>

namespace ZarvicImage {

bool QVCRandomSampler::Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                              QVCSampleParam* sample_param, QVCDecalParam* decal_param)
{
    if (!mesh || !mask || !decals || !sample_param || !decal_param) {
        Throw_Debug_Msg("QVCRandomSampler", "Sample", "Invalid inputs");
        return false;
    }
    QVUtils::Fix_Rand_Reseed();
    QVCDecalPlacement::Prepare_Mesh(*mesh);

    const QVCRandSParam& param = sample_param->Random();
    const int count = static_cast<int>(mesh->n_vertices());
    const int n = Candidate_Count(count, param.Cur_Ratio());
    const double min_distance = Spacing(*mesh, param, *decal_param);
    const std::vector<int> kept = Thin(*mesh, Draw_Candidates(count, n), min_distance);

    const double base = decal_param->Radius_Ratio() * mesh->Avg_Edge();
    const double tolerance = QVCDecalPlacement::Depth_Tolerance(*mesh, param.Depth_Ratio());
    for (int v : kept) {
        auto decal = std::make_unique<QVCDecal>();
        QVCDecalPlacement::Set_Vertex(*decal, *mesh, v);
        QVCDecalPlacement::Set_Radius(*decal, *mesh, *decal_param, base);
        QVCDecalPlacement::Set_Visibility(*decal, *mask, tolerance);
        decals->Decals().push_back(decal.release());
    }
    decal_param->set_Number(static_cast<int>(decals->Decals().size()));
    return true;
}

double QVCRandomSampler::Spacing(QVCAppMesh& mesh, const QVCRandSParam& param,
                                 const QVCDecalParam& decal_param)
{
    const double edges = param.Radius_Ratio() * mesh.Avg_Edge();
    if (QVUtils::g_Classic)
        return edges;
    return std::max(edges, param.Spacing_Radii() * decal_param.Radius_Ratio() * mesh.Avg_Edge());
}

int QVCRandomSampler::Candidate_Count(int count, double ratio)
{
    if (!(ratio > 0.0))
        return 0;
    if (ratio >= 1.0)
        return count;
    return std::min(count, static_cast<int>(count * ratio));
}

int QVCRandomSampler::Uniform_Index(int bound)
{
    // One draw gives 15 bits, two give 30 (far above any vertex count); rejecting the
    // incomplete top block keeps every index equally likely.
    if (bound <= 1)
        return 0;
    const long long range = bound <= QVUtils::QV_RAND_MAX + 1 ? QVUtils::QV_RAND_MAX + 1LL
                                                               : (QVUtils::QV_RAND_MAX + 1LL) *
                                                                     (QVUtils::QV_RAND_MAX + 1LL);
    const long long limit = range - range % bound;
    for (;;) {
        long long draw = QVUtils::QV_Rand();
        if (range > QVUtils::QV_RAND_MAX + 1LL)
            draw = draw * (QVUtils::QV_RAND_MAX + 1LL) + QVUtils::QV_Rand();
        if (draw < limit)
            return static_cast<int>(draw % bound);
    }
}

std::vector<int> QVCRandomSampler::Draw_Candidates(int count, int n)
{
    // Fisher-Yates from the front: after step i the first i + 1 entries are a uniform draw
    // without replacement, so the shuffle can stop after n steps.
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    n = std::clamp(n, 0, count);
    for (int i = 0; i < n; ++i)
        std::swap(order[i], order[i + Uniform_Index(count - i)]);
    order.resize(static_cast<std::size_t>(n));
    return order;
}

std::vector<int> QVCRandomSampler::Thin(QVCAppMesh& mesh, const std::vector<int>& candidates,
                                        double min_distance)
{
    std::vector<OpenMesh::Vec3d> points;
    points.reserve(candidates.size());
    for (int v : candidates)
        points.push_back(QVCDecalPlacement::Position(mesh, v));

    std::vector<char> alive(candidates.size(), 1);
    std::vector<int> kept;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!alive[i])
            continue;
        kept.push_back(candidates[i]);
        for (std::size_t j = i + 1; j < candidates.size(); ++j)
            if ((points[j] - points[i]).norm() < min_distance)
                alive[j] = 0;
    }
    return kept;
}

} // namespace ZarvicImage
