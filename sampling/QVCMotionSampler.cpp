#include "sampling/QVCMotionSampler.h"

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "sampling/QVCDecalPlacement.h"
#include "sampling/QVCSampleMask.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <algorithm>
#include <unordered_set>

namespace ZarvicImage {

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
    // A ring size below 1 would leave the walk without a ring count; it walks one ring.
    const int ring_size = std::max(param.Ring_Size(), 1);
    const double base = decal_param->Radius_Ratio() * mesh->Avg_Edge();
    const double tolerance = QVCDecalPlacement::Depth_Tolerance(*mesh, param.Depth_Ratio());
    for (QVCDecal* decal : decals->Decals()) {
        if (decal->VertexIdx() < 0 ||
            static_cast<std::size_t>(decal->VertexIdx()) >= mesh->n_vertices()) {
            decal->Visible() = false; // belongs to another mesh; nothing to walk on
            continue;
        }
        // Draw order per decal: ring count, vertex choice, then the radius's two draws.
        const int rings = QVUtils::QV_Rand() % ring_size + 1;
        const std::vector<int> reached = Ring_Neighbourhood(*mesh, decal->VertexIdx(), rings);
        const float u = static_cast<float>(QVUtils::QV_Rand()) / QVUtils::QV_RAND_MAX;
        const int pick = static_cast<int>(u * static_cast<float>(reached.size() - 1));
        QVCDecalPlacement::Set_Vertex(*decal, *mesh, reached[pick]);
        QVCDecalPlacement::Set_Radius(*decal, *mesh, *decal_param, base);
        QVCDecalPlacement::Set_Visibility(*decal, *mask, tolerance);
    }
    return true;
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
