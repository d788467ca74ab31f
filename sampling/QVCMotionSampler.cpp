#include "sampling/QVCMotionSampler.h"

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "sampling/QVCDecalPlacement.h"
#include "sampling/QVCNearGrid.h"
#include "sampling/QVCRandomSampler.h"
#include "sampling/QVCSampleMask.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace ZarvicImage {

namespace {
// How many depth tolerances a visible riding decal may drift from the surface in view.
constexpr double kStayVisible = 1.5;
// How many pixels away a visible riding decal may find the surface in view.
constexpr int kStayReach = 1;
} // namespace

bool QVCMotionSampler::Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                              QVCSampleParam* sample_param, QVCDecalParam* decal_param)
{
    if (!mesh || !mask || !decals || !sample_param || !decal_param) {
        Throw_Debug_Msg("QVCMotionSampler", "Sample", "Invalid inputs");
        return false;
    }
    QVUtils::Fix_Rand_Reseed();
    QVCDecalPlacement::Prepare_Mesh(*mesh);
    const QVCRandSParam& param = sample_param->Random();
    if (param.Ride_Surface())
        Ride(*mesh, *mask, *decals, param, *decal_param);
    else
        Walk(*mesh, *mask, *decals, param, *decal_param);
    return true;
}

bool QVCMotionSampler::On_Mesh(QVCDecal& decal, QVCAppMesh& mesh)
{
    const bool face_ok = decal.Ride_Face() < 0 ||
                         static_cast<std::size_t>(decal.Ride_Face()) < mesh.n_faces();
    if (face_ok && decal.VertexIdx() >= 0 &&
        static_cast<std::size_t>(decal.VertexIdx()) < mesh.n_vertices())
        return true;
    decal.Visible() = false; // belongs to another mesh; nothing to stand on
    return false;
}

void QVCMotionSampler::Ride(QVCAppMesh& mesh, QVCSampleMask& mask, QVCDecalCntr& decals,
                            const QVCRandSParam& param, QVCDecalParam& decal_param)
{
    // The vertex carries the decal through the keyframe interpolation; the radius, the
    // texture and the place in the container stay, so only what the surface does moves it.
    const double tolerance = QVCDecalPlacement::Depth_Tolerance(mesh, param.Depth_Ratio());
    for (QVCDecal* decal : decals.Decals()) {
        if (!On_Mesh(*decal, mesh))
            continue;
        if (decal->Held_Scale() == 0.0 && decal->is_Texture_Ready())
            decal->Held_Scale() = decal->Scale(); // from its first patch
        QVCDecalPlacement::Follow_Surface(*decal, mesh);
        Update_Visibility(*decal, mask, tolerance);
    }
    const std::size_t before = decals.Decals().size();
    if (!decals.Surface_Candidates().empty())
        Cover_From_Candidates(mesh, mask, decals, param, decal_param);
    else
        Cover_Uncovered(mesh, mask, decals, param, decal_param);
    if (decals.Decals().size() != before)
        decal_param.set_Number(static_cast<int>(decals.Decals().size()));
}

void QVCMotionSampler::Update_Visibility(QVCDecal& decal, const QVCSampleMask& mask,
                                         double tolerance)
{
    // A decal in view stays so within a wider tolerance and a pixel's reach: on surface seen
    // at a grazing angle a pixel's depth jumps by more than the tolerance as the surface
    // moves, and a centre on the outline falls on and off the object's pixels, which would
    // flash the whole splat on and off. Coming into view takes the plain test.
    if (decal.Visible())
        decal.Visible() =
            QVCDecalPlacement::Surface_Gap(decal, mask, kStayReach) <= kStayVisible * tolerance;
    else
        QVCDecalPlacement::Set_Visibility(decal, mask, tolerance);
}

void QVCMotionSampler::Cover_Uncovered(QVCAppMesh& mesh, QVCSampleMask& mask,
                                       QVCDecalCntr& decals, const QVCRandSParam& param,
                                       QVCDecalParam& decal_param)
{
    // The same candidates and thinning distance as the first frame's random sampler: where
    // the surface kept its shape every candidate still lies near a decal, so new decals
    // appear only where the surface stretched apart or showed a part nothing covered.
    const int count = static_cast<int>(mesh.n_vertices());
    const std::vector<int> candidates = QVCRandomSampler::Draw_Candidates(
        count, QVCRandomSampler::Candidate_Count(
                   count, QVCRandomSampler::Candidate_Ratio(param, decals)));
    const double min_distance =
        Uncovered_Ratio * QVCRandomSampler::Thinning_Distance(mesh, param, decal_param, decals);
    const double base = QVCRandomSampler::Base_Radius(mesh, decals, decal_param);
    const double tolerance = QVCDecalPlacement::Depth_Tolerance(mesh, param.Depth_Ratio());

    std::vector<char> taken(static_cast<std::size_t>(count), 0);
    QVCNearGrid centres(min_distance);
    for (QVCDecal* decal : decals.Decals()) {
        if (decal->VertexIdx() < 0 || decal->VertexIdx() >= count)
            continue;
        taken[static_cast<std::size_t>(decal->VertexIdx())] = 1;
        centres.Add(decal->Point3D());
    }
    for (int v : candidates) {
        if (taken[static_cast<std::size_t>(v)])
            continue;
        const OpenMesh::Vec3d p = QVCDecalPlacement::Position(mesh, v);
        if (centres.Has_Near(p))
            continue;
        auto decal = std::make_unique<QVCDecal>();
        decal->View_Sized() = decals.Base_Radius() > 0.0;
        QVCDecalPlacement::Set_Vertex(*decal, mesh, v);
        QVCDecalPlacement::Set_Visibility(*decal, mask, tolerance);
        if (!decal->Visible())
            continue; // hidden surface waits until it comes into view
        QVCDecalPlacement::Set_Radius(*decal, mesh, decal_param, base);
        taken[static_cast<std::size_t>(v)] = 1;
        centres.Add(p);
        decals.Decals().push_back(decal.release());
    }
}

void QVCMotionSampler::Cover_From_Candidates(QVCAppMesh& mesh, QVCSampleMask& mask,
                                             QVCDecalCntr& decals, const QVCRandSParam& param,
                                             QVCDecalParam& decal_param)
{
    const double min_distance =
        Uncovered_Ratio * QVCRandomSampler::Thinning_Distance(mesh, param, decal_param, decals);
    const double base = QVCRandomSampler::Base_Radius(mesh, decals, decal_param);
    const double tolerance = QVCDecalPlacement::Depth_Tolerance(mesh, param.Depth_Ratio());
    QVCNearGrid centres(min_distance);
    for (QVCDecal* decal : decals.Decals())
        centres.Add(decal->Point3D());
    for (QVCDecalCntr::Surface_Candidate& c : decals.Surface_Candidates()) {
        if (c.placed || static_cast<std::size_t>(c.face) >= mesh.n_faces())
            continue;
        const OpenMesh::Vec3d p = QVCDecalPlacement::Surface_Position(mesh, c.face, c.weights);
        if (centres.Has_Near(p))
            continue;
        auto decal = std::make_unique<QVCDecal>();
        decal->View_Sized() = true;
        QVCDecalPlacement::Set_Surface_Point(*decal, mesh, c.face, c.weights);
        QVCDecalPlacement::Set_Visibility(*decal, mask, tolerance);
        if (!decal->Visible())
            continue; // hidden surface waits until it comes into view
        QVCDecalPlacement::Set_Radius(*decal, mesh, decal_param, base);
        c.placed = true;
        centres.Add(p);
        decals.Decals().push_back(decal.release());
    }
}

void QVCMotionSampler::Walk(QVCAppMesh& mesh, QVCSampleMask& mask, QVCDecalCntr& decals,
                            const QVCRandSParam& param, const QVCDecalParam& decal_param)
{
    // A ring size below 1 would leave the walk without a ring count; it walks one ring.
    const int ring_size = std::max(param.Ring_Size(), 1);
    const double base = QVCRandomSampler::Base_Radius(mesh, decals, decal_param);
    const double tolerance = QVCDecalPlacement::Depth_Tolerance(mesh, param.Depth_Ratio());
    for (QVCDecal* decal : decals.Decals()) {
        if (!On_Mesh(*decal, mesh))
            continue;
        // Draw order per decal: ring count, vertex choice, then the radius's two draws.
        const int rings = QVUtils::QV_Rand() % ring_size + 1;
        const std::vector<int> reached = Ring_Neighbourhood(mesh, decal->VertexIdx(), rings);
        const float u = static_cast<float>(QVUtils::QV_Rand()) / QVUtils::QV_RAND_MAX;
        const int pick = static_cast<int>(u * static_cast<float>(reached.size() - 1));
        QVCDecalPlacement::Set_Vertex(*decal, mesh, reached[pick]);
        QVCDecalPlacement::Set_Radius(*decal, mesh, decal_param, base);
        QVCDecalPlacement::Set_Visibility(*decal, mask, tolerance);
    }
}

std::vector<int> QVCMotionSampler::Ring_Neighbourhood(QVCAppMesh& mesh, int v, int rings)
{
    std::vector<int> reached{v};
    std::unordered_set<int> seen{v};
    std::vector<int> frontier{v};
    for (int ring = 0; ring < rings && !frontier.empty(); ++ring) {
        std::vector<int> next;
        for (int f : frontier) {
            for (QVCAppMesh::VertexHandle w : mesh.vv_range(mesh.vertex_handle(f))) {
                if (seen.insert(w.idx()).second) {
                    reached.push_back(w.idx());
                    next.push_back(w.idx());
                }
            }
        }
        frontier.swap(next);
    }
    return reached;
}

} // namespace ZarvicImage
