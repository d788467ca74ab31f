// The view-sized sampling of QVCQuasiSampler: importance with a floor, spacing and splat
// radius in pixels, decals on the sampled surface points.
#include "sampling/QVCQuasiSampler.h"

#include "analysis/QVCAppMesh.h"
#include "analysis/QVCFaceGrid.h"
#include "decal/QVCDecalCntr.h"
#include "mesh/QVCRenderInfo.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "sampling/MyQuasiSampler.h"
#include "sampling/QVCDecalPlacement.h"
#include "sampling/QVCSampleMask.h"
#include "utils/QVCOGLProjector.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace ZarvicImage {

namespace {

constexpr unsigned int kMinSubdivisionLevel = 10;

// The tile sampler places about I / 10 x (W x H) / max(W, H)^2 points over a W x H region of
// constant importance I, whatever its size in pixels.
constexpr double kPointsPerImportance = 0.1;

// Darkness of one vertex: 0 in full light, 1 facing away from the light (1 everywhere
// without shading).
struct Vertex_Darkness {
    double operator()(const QVCAppMesh& mesh, QVCAppMesh::VertexHandle v) const
    {
        return mesh.has_Shade() ? mesh.property(mesh.get_SmoothShade_Prop(), v) : 1.0;
    }
    // A face's corner at a vertex on a crease, darkened by the normal of its own side.
    double operator()(const QVCAppMesh& mesh, QVCAppMesh::HalfedgeHandle h) const
    {
        return mesh.Corner_Smooth_Shade(h);
    }
};

// The same for the faces the camera sees from behind (their normals turned towards it).
struct Darkness_Behind {
    double operator()(const QVCAppMesh& mesh, QVCAppMesh::VertexHandle v) const
    {
        return mesh.Smooth_Shade_Behind(v);
    }
    double operator()(const QVCAppMesh& mesh, QVCAppMesh::HalfedgeHandle h) const
    {
        return mesh.Corner_Smooth_Shade_Behind(h);
    }
};

// The darkness values of the object's pixels at the given fractions of their sorted order,
// read off a histogram of the 256 greys.
std::pair<double, double> Darkness_Range(const cv::Mat& darkness, const cv::Mat& object,
                                         double low, double high)
{
    std::array<std::size_t, 256> counts{};
    std::size_t total = 0;
    for (int r = 0; r < darkness.rows; ++r)
        for (int c = 0; c < darkness.cols; ++c)
            if (object.at<unsigned char>(r, c) == 255) {
                ++counts[darkness.at<unsigned char>(r, c)];
                ++total;
            }
    if (total == 0)
        return {0.0, 255.0};
    // The value at sorted position f x (total - 1).
    const auto at = [&](double f) {
        const auto rank = static_cast<std::size_t>(f * static_cast<double>(total - 1));
        std::size_t seen = 0;
        for (int g = 0; g < 256; ++g) {
            seen += counts[static_cast<std::size_t>(g)];
            if (seen > rank)
                return static_cast<double>(g);
        }
        return 255.0;
    };
    return {at(low), at(high)};
}

// The object's darkness range widened to `least` greys where it is narrower, keeping the
// range's place in the full scale: an evenly shaded object (a single flat face, a model lit
// all over alike) keeps the importance of its own darkness. Stretched as it is, its one grey
// would become the darkest grey of a shaded model, full importance all over, and the object
// and the background copied from it would go black.
std::pair<double, double> Widened(double lo, double hi, double least)
{
    const double width = hi - lo;
    if (!(least > width))
        return {lo, hi};
    least = std::min(least, 255.0);
    const double room = 255.0 - std::max(0.0, width);
    const double below = room > 0.0 ? (least - width) * std::clamp(lo / room, 0.0, 1.0) : 0.0;
    return {lo - below, lo - below + least};
}

// The share of its disc the shipped splat picture inks: an ink blob of 0.4 of the texture's
// side, whose corners the splat radius reaches (radius 0.4 x sqrt 2 of the splat's).
constexpr double kInkDisc = 0.32 * M_PI;

// How far, in pixels of the view, the surface point a pixel shows (Shown_Point) may lie from
// the face it belongs to: the offset taken back is estimated from the neighbouring pixels.
constexpr double kSurfaceReachPixels = 0.5;

// The smallest step of a 24-bit depth buffer, the unit of a polygon offset.
constexpr double kDepthStep = 1.0 / 16777215.0;

QVUtils::Vec3d To_Vec3d(const OpenMesh::Vec3d& v) { return {v[0], v[1], v[2]}; }

// Takes into `best` the nearest to q of the faces around v that is nearer than it.
void Nearer_Face_Around(QVCAppMesh& mesh, QVCAppMesh::VertexHandle v, const QVUtils::Vec3d& q,
                        QVCFaceGrid::Hit& best)
{
    for (QVCAppMesh::FaceHandle f : mesh.vf_range(v)) {
        const double d = mesh.Face_Distance(f, q);
        if (d < best.distance)
            best = {f.idx(), d};
    }
}

// Edges up to this many average edges count as short when looking for the face under a
// point, and the vertices a ball search may list before a grid of every face is built.
constexpr double kShortEdges = 3.0;
constexpr int kMostBallVertices = 256;

} // namespace

std::array<double, 256> QVCQuasiSampler::Object_Importances(const Run& run)
{
    std::array<double, 256> count{};
    const cv::Mat* object = run.mask.Mask_Image().Matrix();
    if (!object || object->size() != run.combined.size())
        return count;
    for (int r = 0; r < run.combined.rows; ++r)
        for (int c = 0; c < run.combined.cols; ++c)
            if (object->at<unsigned char>(r, c) == 255)
                ++count[run.combined.at<unsigned char>(r, c)];
    return count;
}

double QVCQuasiSampler::Expected_Ink(const Run& run, const std::array<double, 256>& importances,
                                     double spacing)
{
    double total = 0.0;
    for (double n : importances)
        total += n;
    if (!(spacing > 0.0) || total == 0.0)
        return 0.0;
    // Splats land as a Poisson process: a pixel stays white with probability exp(-n), n the
    // splats expected over it (points per pixel x ink area of the splat there).
    double ink = 0.0;
    for (int g = 0; g < 256; ++g) {
        if (importances[static_cast<std::size_t>(g)] == 0.0)
            continue;
        const double pixels = Splat_Pixels(run, g);
        const double n = g / 255.0 / (spacing * spacing) * kInkDisc * pixels * pixels;
        ink += importances[static_cast<std::size_t>(g)] * (1.0 - std::exp(-n));
    }
    return ink / total;
}

double QVCQuasiSampler::Capped_Spacing(const Run& run, double spacing, double most_ink)
{
    if (!(most_ink < 1.0) || !(spacing > 0.0))
        return spacing;
    const std::array<double, 256> importances = Object_Importances(run);
    const auto inks_more = [&](double factor) {
        return Expected_Ink(run, importances, spacing * factor) > most_ink;
    };
    if (!inks_more(1.0))
        return spacing;
    // Wider spacing, less ink: bisect on the factor.
    double lo = 1.0, hi = 2.0;
    while (inks_more(hi) && hi < 1024.0)
        hi *= 2.0;
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        (inks_more(mid) ? lo : hi) = mid;
    }
    return spacing * hi;
}

double QVCQuasiSampler::Splat_Pixels(const Run& run, double importance)
{
    // Brighter surface, smaller splats: the factor runs from Size_Floor at the floor
    // importance to 1 at full importance.
    const double t = run.floor < 1.0
                         ? std::clamp((importance / 255.0 - run.floor) / (1.0 - run.floor), 0.0, 1.0)
                         : 1.0;
    const double factor = run.size_floor + (1.0 - run.size_floor) * t;
    return factor * run.base_radius;
}

bool QVCQuasiSampler::Sample_View(Run& run, QVCImptSParam& param)
{
    const QVCViewSplatParam& view = param.View();
    const cv::Mat importance = Render_View_Importance(run.mesh, run.mask, param);
    const cv::Mat band = Make_Band(run.mask, param.Silhouette());
    run.mask.Silho_Image().Clear();
    run.mask.Silho_Image().Matrix(band, true);
    const double band_weight = std::clamp(view.Band_Weight(), 0.0, 1.0);
    cv::max(importance, band * band_weight, run.combined);

    // Radius and spacing follow the user-level splat size and density as the classic
    // pipeline's radius and point count do.
    const double ratio = run.decal_param.Radius_Ratio();
    const double density = std::max(0, param.Density()) / 100.0;
    run.floor = std::clamp(view.Floor(), 0.0, 1.0);
    run.size_floor = std::clamp(view.Size_Floor(), 0.0, 1.0);
    const std::size_t before = run.decals.Decals().size();
    Place_Splats(run, view, density, view.Splat_Pixels(std::max(run.w, run.h), ratio));
    // Parts far apart make a rectangle much larger than the object: splats sized by it can be
    // so few on the small parts that none lands. Then they are sized by the widest part.
    if (run.decals.Decals().size() == before)
        Place_Splats(run, view, density, view.Splat_Pixels(run.mask.Widest_Part(), ratio));
    return true;
}

void QVCQuasiSampler::Place_Splats(Run& run, const QVCViewSplatParam& view, double density,
                                   double base_radius)
{
    run.base_radius = base_radius;
    const double spacing = Capped_Spacing(
        run, density > 0.0 ? view.Spacing() * run.base_radius / std::sqrt(density) : 0.0,
        view.Most_Ink());
    const std::vector<unsigned int> list =
        View_Importance_List(run.combined, spacing, std::max(run.w, run.h));

    std::vector<OrvekSampler::Point2D> points;
    {
        MyQuasiSampler sampler(list, run.w, run.h);
        points = sampler.getSamplingPoints(kMinSubdivisionLevel);
    }
    QVUtils::QVCOGLProjector::InstancePtr()->Init_UnProject();
    for (const OrvekSampler::Point2D& p : points)
        Place_View_Decal(run, p.x, p.y);
}

cv::Mat QVCQuasiSampler::Render_View_Importance(QVCAppMesh& mesh, QVCSampleMask& mask,
                                                QVCImptSParam& param)
{
    const QVCShadeInput input = Make_Shade_Input(param.Shading());
    mesh.set_Crease_Angle(param.Shading().Crease_Angle());
    if (input.Enabled) {
        mesh.Request_Shade(&input);
        mesh.Request_Importance(&input);
    } else {
        mesh.Release_Shade();
    }
    mesh.Convert_To_Grey(Vertex_Darkness{});
    // A closed surface never shows its back: only an open one is drawn side by side.
    std::function<void()> colour_behind;
    if (input.Enabled && param.Shading().Two_Sided() && mesh.Has_Border())
        colour_behind = [&mesh] { mesh.Convert_To_Grey(Darkness_Behind{}); };
    const cv::Mat darkness = Render_Greys(mesh, mask.Rectangle(), true, colour_behind);
    const cv::Mat* object = mask.Mask_Image().Matrix();
    const bool has_object = object && object->size() == darkness.size();

    // The importance follows the darkness relative to the rest of the object, so a mostly lit
    // object still shows its shape; the floor keeps its brightest parts from going bare.
    double lo = 0.0, hi = 255.0;
    if (has_object && param.View().Stretch()) {
        std::tie(lo, hi) = Darkness_Range(darkness, *object, 0.02, 0.98);
        std::tie(lo, hi) = Widened(lo, hi, param.View().Stretch_Range());
    }
    const double floor = std::clamp(param.View().Floor(), 0.0, 1.0);
    cv::Mat importance(darkness.size(), CV_8UC1, cv::Scalar(0));
    for (int r = 0; r < darkness.rows; ++r)
        for (int c = 0; c < darkness.cols; ++c) {
            if (has_object ? object->at<unsigned char>(r, c) != 255 : darkness.at<unsigned char>(r, c) == 0)
                continue;
            const double t = hi > lo ? std::clamp((darkness.at<unsigned char>(r, c) - lo) / (hi - lo), 0.0, 1.0)
                                     : 1.0;
            importance.at<unsigned char>(r, c) =
                static_cast<unsigned char>(std::lround(255.0 * (floor + (1.0 - floor) * t)));
        }
    return importance;
}

std::vector<unsigned int> QVCQuasiSampler::View_Importance_List(const cv::Mat& combined,
                                                                double spacing,
                                                                int longer_side)
{
    std::vector<unsigned int> list(combined.total(), 0u);
    if (!(spacing > 0.0) || longer_side <= 0)
        return list;
    // Points per pixel at full importance: one per spacing x spacing square.
    const double full = static_cast<double>(longer_side) * longer_side /
                        (spacing * spacing * kPointsPerImportance);
    std::size_t i = 0;
    for (int r = 0; r < combined.rows; ++r)
        for (int c = 0; c < combined.cols; ++c)
            list[i++] = static_cast<unsigned int>(
                std::lround(combined.at<unsigned char>(r, c) / 255.0 * full));
    return list;
}

void QVCQuasiSampler::Place_View_Decal(Run& run, double x, double y)
{
    Window_Sample at;
    float depth = 0.0f;
    double q[3], q1[3];
    int v = Surface_Point(run, x, y, at, depth, q);
    if (v < 0)
        return;
    const unsigned int row = at.row, column = at.column;
    const double X = at.X, Y = at.Y;
    QVUtils::QVCOGLProjector::InstancePtr()->UnProject(X + 1.0, Y, depth, q1);
    const double world_per_pixel =
        std::sqrt((q1[0] - q[0]) * (q1[0] - q[0]) + (q1[1] - q[1]) * (q1[1] - q[1]) +
                  (q1[2] - q[2]) * (q1[2] - q[2]));
    if (!(world_per_pixel > 0.0))
        return;
    if (run.decal_param.Seen_Face())
        v = Seen_Face_Vertex(run, v, Shown_Point(run, X, Y), kSurfaceReachPixels * world_per_pixel);

    const double pixels =
        Splat_Pixels(run, run.combined.at<unsigned char>(static_cast<int>(row),
                                                         static_cast<int>(column))) *
        run.decal_param.Jitter_Scale();

    auto decal = std::make_unique<QVCDecal>();
    decal->VertexIdx() = v;
    decal->Point2D() = OpenMesh::Vec3d(X, Y, depth);
    decal->Point3D() = OpenMesh::Vec3d(q[0], q[1], q[2]);
    decal->Radius() = decal->Radius2() = pixels * world_per_pixel;
    decal->View_Sized() = true;
    run.decals.Decals().push_back(decal.release());
}

OpenMesh::Vec3d QVCQuasiSampler::Shown_Point(Run& run, double X, double Y)
{
    // The mesh is drawn pushed back by a polygon offset of one depth slope and one depth step,
    // so a pixel's depth lies up to a pixel's width behind the surface it shows (on a part
    // thinner than that, nearer its far side). The slope is read off the neighbouring pixels,
    // on the side that continues the same surface.
    const int x = static_cast<int>(X), y = static_cast<int>(Y);
    const auto depth = [&](int dx, int dy) {
        return static_cast<double>(Window_Depth(run, x + dx, y + dy));
    };
    const double z = depth(0, 0);
    const double across = std::min(std::abs(depth(1, 0) - z), std::abs(z - depth(-1, 0)));
    const double up = std::min(std::abs(depth(0, 1) - z), std::abs(z - depth(0, -1)));
    double p[3];
    QVUtils::QVCOGLProjector::InstancePtr()->UnProject(x + 0.5, y + 0.5,
                                                        z - std::max(across, up) - kDepthStep, p);
    return {p[0], p[1], p[2]};
}

int QVCQuasiSampler::Seen_Face_Vertex(Run& run, int v, const OpenMesh::Vec3d& q, double reach)
{
    QVCAppMesh& mesh = run.mesh;
    const QVCAppMesh::VertexHandle vh = mesh.vertex_handle(static_cast<unsigned int>(v));
    const QVUtils::Vec3d p = To_Vec3d(q);
    QVCFaceGrid::Hit around{-1, std::numeric_limits<double>::infinity()};
    Nearer_Face_Around(mesh, vh, p, around);
    if (around.distance <= reach)
        return v;
    for (QVCAppMesh::VertexHandle w : mesh.vv_range(vh)) {
        Nearer_Face_Around(mesh, w, p, around);
        if (around.distance <= reach)
            return v;
    }
    const int face = Face_Within(run, q, reach, around.distance);
    if (face < 0)
        return v;
    int corner = v;
    double nearest = std::numeric_limits<double>::infinity();
    for (QVCAppMesh::VertexHandle c : mesh.fv_range(mesh.face_handle(static_cast<unsigned int>(face)))) {
        const double d = (QVCDecalPlacement::Position(mesh, c.idx()) - q).norm();
        if (d < nearest) {
            nearest = d;
            corner = c.idx();
        }
    }
    return corner;
}

int QVCQuasiSampler::Face_Within(Run& run, const OpenMesh::Vec3d& q, double reach, double than)
{
    QVCAppMesh& mesh = run.mesh;
    // Every corner of a face within reach of q lies within reach + the face's longest edge of
    // q. Faces of short edges are found around the vertices in the ball of reach + a few
    // average edges; the few faces with longer edges (a large flat side, a sliver) are kept
    // in a grid of their own. Where the ball would hold much of the mesh (parts of very
    // different fineness), a grid of every face answers alone.
    const double short_edge = kShortEdges * mesh.Avg_Edge();
    std::vector<int> near;
    const double point[3] = {q[0], q[1], q[2]};
    const int within = mesh.get_KDTreePtr()->Find_Within(point, reach + short_edge,
                                                         kMostBallVertices, near);
    const bool ball = within <= kMostBallVertices;
    QVCFaceGrid::Hit hit;
    if (!ball || mesh.Max_Edge() > short_edge) {
        std::shared_ptr<QVCFaceGrid>& grid = ball ? run.long_faces : run.faces;
        if (!grid)
            grid = std::make_shared<QVCFaceGrid>(mesh, ball ? short_edge : -1.0);
        hit = grid->Nearest_Face(q, reach);
    }
    // Beyond reach nothing counts: the search starts just past it.
    QVCFaceGrid::Hit best =
        hit.face >= 0 ? hit : QVCFaceGrid::Hit{-1, std::nextafter(reach, 2.0 * reach + 1.0)};
    if (ball) {
        const QVUtils::Vec3d p = To_Vec3d(q);
        for (int u : near)
            Nearer_Face_Around(mesh, mesh.vertex_handle(static_cast<unsigned int>(u)), p, best);
    }
    return best.face >= 0 && best.distance < than ? best.face : -1;
}

} // namespace ZarvicImage
