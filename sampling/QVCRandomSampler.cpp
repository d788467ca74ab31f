/*
 * Scatters decals at random over a whole mesh and thins them so that their centres keep a minimum
 * distance. Sample first settles the view-sized radius and stores it in the decal container,
 * because the spacing, the base radius and the candidate share are derived from that stored value.
 * With a positive radius and density it draws points over the faces; otherwise, or when no face
 * point can be drawn, it shuffles the vertices. Both paths go through random candidates in order,
 * keep one when no kept one is near, and finally record the number of decals.
 */
#include "sampling/QVCRandomSampler.h"

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "param/QVCImptSParam.h"
#include "param/QVCViewSplatParam.h"
#include "sampling/QVCDecalPlacement.h"
#include "sampling/QVCNearGrid.h"
#include "utils/QVClassic.h"
#include "sampling/QVCSampleMask.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ZarvicImage {

bool QVCRandomSampler::Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                              QVCSampleParam* sample_param, QVCDecalParam* decal_param)
{
    if (!mesh || !mask || !decals || !sample_param || !decal_param) {
        Throw_Debug_Msg("QVCRandomSampler", "Sample", "Invalid inputs");
        return false;
    }
    // Stands before the first draw: the candidates and their order rest on the numbers
    // QVUtils::QV_Rand gives from here on.
    QVUtils::Fix_Rand_Reseed();
    QVCDecalPlacement::Prepare_Mesh(*mesh);

    const QVCRandSParam& param = sample_param->Random();
    // Must be stored before the distance, the base radius and the candidate share are computed:
    // they ask the container, not the parameters, whether splats are sized by the view. A stored 0
    // sends the call down the vertex path with sizes based on the average edge.
    decals->Base_Radius() =
        param.View_Sized() && !QVUtils::g_Classic
            ? View_Radius(*mesh, *mask, sample_param->Importance().View(), *decal_param)
            : 0.0;
    decals->Surface_Candidates().clear();
    const double min_distance = Thinning_Distance(*mesh, param, *decal_param, *decals);
    const double base = Base_Radius(*mesh, *decals, *decal_param);
    const double tolerance = QVCDecalPlacement::Depth_Tolerance(*mesh, param.Depth_Ratio());
    // With a density of 0 no face points are drawn, and the vertex path below then asks for a
    // share of 0, so the call adds no decals but still succeeds.
    if (decals->Base_Radius() > 0.0 && param.Density() > 0 &&
        Draw_Surface_Candidates(*mesh, min_distance, decals->Surface_Candidates())) {
        // Points anywhere on the faces: splats smaller than the mesh's triangles would
        // otherwise sit on its vertices and show its grid.
        QVCNearGrid near(min_distance);
        for (QVCDecalCntr::Surface_Candidate& c : decals->Surface_Candidates()) {
            const OpenMesh::Vec3d p = QVCDecalPlacement::Surface_Position(*mesh, c.face, c.weights);
            if (near.Has_Near(p))
                continue;
            near.Add(p);
            // Candidates dropped by the test above stay in the list with placed still false, so
            // the list holds every drawn point and not just those that became decals.
            c.placed = true;
            auto decal = std::make_unique<QVCDecal>();
            decal->View_Sized() = true;
            QVCDecalPlacement::Set_Surface_Point(*decal, *mesh, c.face, c.weights);
            QVCDecalPlacement::Set_Radius(*decal, *mesh, *decal_param, base);
            QVCDecalPlacement::Set_Visibility(*decal, *mask, tolerance);
            decals->Decals().push_back(decal.release());
        }
        // Counts everything in the container, including decals that were in it before the call.
        decal_param->set_Number(static_cast<int>(decals->Decals().size()));
        return true;
    }
    const int count = static_cast<int>(mesh->n_vertices());
    const int n = Candidate_Count(count, Candidate_Ratio(param, *decals));
    // Thinning favours earlier candidates, so the shuffled order is what keeps low vertex numbers
    // from being preferred.
    const std::vector<int> kept = Thin(*mesh, Draw_Candidates(count, n), min_distance);
    for (int v : kept) {
        auto decal = std::make_unique<QVCDecal>();
        decal->View_Sized() = decals->Base_Radius() > 0.0;
        QVCDecalPlacement::Set_Vertex(*decal, *mesh, v);
        QVCDecalPlacement::Set_Radius(*decal, *mesh, *decal_param, base);
        QVCDecalPlacement::Set_Visibility(*decal, *mask, tolerance);
        decals->Decals().push_back(decal.release());
    }
    decal_param->set_Number(static_cast<int>(decals->Decals().size()));
    return true;
}

// Builds a running sum of the face areas and picks a face for each point by looking up a random
// area in it, so a face of area 3 is hit about three times as often as one of area 1. The distance
// test is negated so that NaN is refused along with zero and negative values.
bool QVCRandomSampler::Draw_Surface_Candidates(QVCAppMesh& mesh, double distance,
                                               std::vector<QVCDecalCntr::Surface_Candidate>& out)
{
    out.clear();
    if (!(distance > 0.0) || mesh.n_faces() == 0)
        return false;
    std::vector<double> cumulative;
    cumulative.reserve(mesh.n_faces());
    double area = 0.0;
    for (QVCAppMesh::FaceHandle f : mesh.faces()) {
        OpenMesh::Vec3d p[3];
        int corner = 0;
        for (QVCAppMesh::VertexHandle v : mesh.fv_range(f))
            if (corner < 3)
                p[corner++] = QVCDecalPlacement::Position(mesh, v.idx());
        // Half the length of the cross product of two edges is the triangle's area. A face with
        // more corners counts by its first three, and a non-finite area is added as 0 so that one
        // bad face cannot spoil the sum.
        const double a = corner == 3 ? 0.5 * ((p[1] - p[0]) % (p[2] - p[0])).norm() : 0.0;
        area += std::isfinite(a) ? a : 0.0;
        // Pushed for faces without area too, because the position in this list serves as the face
        // index. Areas 2, 0, 1 give 2, 2, 3; a draw of 2.0 finds the first larger entry, 3, and so
        // passes over the empty face.
        cumulative.push_back(area);
    }
    if (!(area > 0.0))
        return false;
    const double wanted = std::ceil(kCandidatesPerSpacing * area / (distance * distance));
    // An area of 100 at distance 5 wants 4 * 100 / 25 = 16 points. The cap is applied while the
    // number is still a double, since a tiny distance can give a value that does not fit an int.
    const int n = static_cast<int>(std::min(wanted, static_cast<double>(kMostCandidates)));
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Faces by area, then a uniform point of the face (the square root spreads the
        // weights evenly over the triangle rather than towards a corner).
        const double at = Uniform_Fraction() * area;
        const auto face = std::upper_bound(cumulative.begin(), cumulative.end(), at);
        const int f = static_cast<int>(
            std::min<std::ptrdiff_t>(face - cumulative.begin(),
                                     static_cast<std::ptrdiff_t>(cumulative.size()) - 1));
        const double s = std::sqrt(Uniform_Fraction()), t = Uniform_Fraction();
        // The weights sum to 1: draws of 0.25 and 0.5 give s = 0.5 and t = 0.5, hence 0.5, 0.25,
        // 0.25.
        out.push_back({f, OpenMesh::Vec3d(1.0 - s, s * (1.0 - t), s * t), false});
    }
    return true;
}

double QVCRandomSampler::Uniform_Fraction()
{
    // Two 15-bit draws: fine enough to reach each of a million faces.
    const double range = QVUtils::QV_RAND_MAX + 1.0;
    // The first draw supplies the high digits and the second the low ones, so the largest result
    // is one step of 1 / (range * range) below 1.
    const double high = QVUtils::QV_Rand(), low = QVUtils::QV_Rand();
    return (high * range + low) / (range * range);
}

// Turns a splat size in pixels into world units by unprojecting two window points one pixel apart,
// at the depth of the box centre, and measuring the gap: 12 pixels of 0.01 units each give 0.12. A
// result of 0 makes Sample fall back to sizes based on the average edge.
double QVCRandomSampler::View_Radius(QVCAppMesh& mesh, const QVCSampleMask& mask,
                                     const QVCViewSplatParam& view,
                                     const QVCDecalParam& decal_param)
{
    const QVCGrid& rect = mask.Rectangle();
    if (!rect.is_Valid() || mesh.n_vertices() == 0)
        return 0.0;
    const double pixels =
        view.Splat_Pixels(std::max(rect.Width(), rect.Height()), decal_param.Radius_Ratio());
    // The frame's box (kept up to date as the keyframes play); its centre is the model's.
    const QVMesh::QVCMesh::AABB* box = mesh.get_AABBPtr();
    if (!box)
        return 0.0;
    const OpenMesh::Vec3d c = box->Center();
    // One pixel across at the centre's depth, in world units.
    const QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
    double win[3], a[3], b[3];
    projector->Project(c[0], c[1], c[2], win);
    projector->UnProject(win[0], win[1], win[2], a);
    projector->UnProject(win[0] + 1.0, win[1], win[2], b);
    const double per_pixel =
        std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                  (b[2] - a[2]) * (b[2] - a[2]));
    const double radius = pixels * per_pixel;
    return std::isfinite(radius) && radius > 0.0 ? radius : 0.0;
}

double QVCRandomSampler::Base_Radius(QVCAppMesh& mesh, const QVCDecalCntr& decals,
                                     const QVCDecalParam& decal_param)
{
    return decals.Base_Radius() > 0.0 ? decals.Base_Radius()
                                      : decal_param.Radius_Ratio() * mesh.Avg_Edge();
}

double QVCRandomSampler::Candidate_Ratio(const QVCRandSParam& param, const QVCDecalCntr& decals)
{
    // Splats sized by the view can be far smaller than the mesh's edges: every vertex may be
    // needed to keep their spacing, and the thinning decides how many stay.
    if (decals.Base_Radius() > 0.0)
        return param.Density() > 0 ? 1.0 : 0.0;
    return param.Cur_Ratio();
}

double QVCRandomSampler::Thinning_Distance(QVCAppMesh& mesh, const QVCRandSParam& param,
                                           const QVCDecalParam& decal_param,
                                           const QVCDecalCntr& decals)
{
    if (decals.Base_Radius() > 0.0) {
        // The number of splats that fit an area goes with one over the distance squared, hence the
        // square root: density 25 gives sqrt(0.25) = 0.5, which doubles the distance and leaves
        // room for about a quarter of the splats.
        const double density = param.Density() / 100.0;
        return density > 0.0 ? param.Spacing_Radii() * decals.Base_Radius() / std::sqrt(density)
                             : 0.0;
    }
    return Spacing(mesh, param, decal_param);
}

double QVCRandomSampler::Spacing(QVCAppMesh& mesh, const QVCRandSParam& param,
                                 const QVCDecalParam& decal_param)
{
    const double edges = param.Radius_Ratio() * mesh.Avg_Edge();
    if (QVUtils::g_Classic)
        return edges;
    // The wider demand wins: with an average edge of 2, a sampling ratio of 1.5 and 3 radii at a
    // decal ratio of 0.4, this is max(3.0, 2.4) = 3.0.
    return std::max(edges, param.Spacing_Radii() * decal_param.Radius_Ratio() * mesh.Avg_Edge());
}

int QVCRandomSampler::Candidate_Count(int count, double ratio)
{
    // The negated test also turns NaN into 0, before it could reach the cast to int below. That
    // cast rounds down: 1001 vertices at 0.5 give 500.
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
    // With a range of 32768 and a bound of 10 the limit is 32760. Draws from 32760 to 32767 are
    // repeated, as they would favour the remainders 0 to 7.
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
    // The partner comes from position i or later, so entries already drawn are not moved again and
    // an entry may also stay where it is.
    for (int i = 0; i < n; ++i)
        std::swap(order[i], order[i + Uniform_Index(count - i)]);
    order.resize(static_cast<std::size_t>(n));
    return order;
}

std::vector<int> QVCRandomSampler::Thin(QVCAppMesh& mesh, const std::vector<int>& candidates,
                                        double min_distance)
{
    QVCNearGrid near(min_distance);
    std::vector<int> kept;
    for (int v : candidates) {
        const OpenMesh::Vec3d p = QVCDecalPlacement::Position(mesh, v);
        // Only kept points enter the grid, so a dropped one blocks nobody: on a line at 0, 0.6 and
        // 1.2 with distance 1, the second is dropped because of the first and the third stays.
        if (near.Has_Near(p))
            continue;
        kept.push_back(v);
        near.Add(p);
    }
    return kept;
}

} // namespace ZarvicImage
