/*
 * Spreads decals over the visible mesh in proportion to an importance picture. Sample prepares the
 * mesh, gathers the frame's data in a Run and hands it to the classic or the view sampling. The
 * classic path takes the larger of rendered shading and a silhouette band at each pixel, lets
 * MyQuasiSampler turn the result into points, and drops each point onto its nearest vertex. Vertex
 * flags hold a vertex to one decal during a run and are cleared at its end. Rendering and depth
 * reads need a current OpenGL context.
 */
#include "sampling/QVCQuasiSampler.h"

#include "analysis/QVCAppMesh.h"
#include "decal/QVCDecalCntr.h"
#include "mesh/QVCRenderInfo.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "sampling/MyQuasiSampler.h"
#include "sampling/QVCDecalPlacement.h"
#include "sampling/QVCSampleMask.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVClassic.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <GL/glew.h>

#include <algorithm>

namespace ZarvicImage {

namespace {

constexpr unsigned int kMinSubdivisionLevel = 10;

// The projector's camera loaded for drawing; the destructor restores both matrices.
class Projector_Camera {
public:
    Projector_Camera()
    {
        // Drawing with the projector's own viewport and matrices makes the picture's pixels line
        // up with the window points that are later unprojected through it.
        QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
        const int* vp = projector->Viewport();
        glViewport(vp[0], vp[1], vp[2], vp[3]);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadMatrixd(projector->ProjectionMatrix());
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(projector->ModelviewMatrix());
    }
    ~Projector_Camera()
    {
        // The matrix mode may have changed while drawing, so each pop selects its stack first.
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    // A copy would pop both stacks a second time.
    Projector_Camera(const Projector_Camera&) = delete;
    Projector_Camera& operator=(const Projector_Camera&) = delete;
};

// The mesh drawn unlit in its vertex colours, its render settings restored afterwards.
void Render_Vertex_Colours(QVCAppMesh& mesh)
{
    QVMesh::QVCRenderInfo* info = mesh.get_RenderInfo();
    const int colour_mode = info ? info->get_Color_Mode() : 0;
    const bool light_mode = info ? info->get_Light_Mode() : false;
    // The colours are read back as data, so lighting would distort the importance. A mesh without
    // render info is drawn with its settings as they are.
    if (info) {
        info->set_Color_Mode(QVMesh::QVCRenderInfo::VERTEX_COLOR);
        info->set_Light_Mode(false);
    }
    mesh.Render();
    if (info) {
        info->set_Color_Mode(colour_mode);
        info->set_Light_Mode(light_mode);
    }
}

} // namespace

bool QVCQuasiSampler::Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                             QVCSampleParam* sample_param, QVCDecalParam* decal_param)
{
    if (!mesh || !mask || !decals || !sample_param || !decal_param) {
        Throw_Debug_Msg("QVCQuasiSampler", "Sample", "Invalid inputs");
        return false;
    }
    QVUtils::Fix_Rand_Reseed();
    const QVCGrid& rect = mask->Rectangle();
    if (!rect.is_Valid()) {
        Throw_Debug_Msg("QVCQuasiSampler", "Sample", "Invalid mask rectangle");
        return false;
    }
    QVCDecalPlacement::Prepare_Mesh(*mesh);
    // Surface_Point searches the tree and Place_Decal indexes the flags by vertex, so both must
    // exist before sampling starts.
    if (!mesh->get_KDTreePtr())
        mesh->Request_KDTree();
    if (mesh->Vertex_Flags().size() != mesh->n_vertices())
        mesh->Request_Vertex_Flags();

    QVCImptSParam& param = sample_param->Importance();
    // Values reach the members of Run by position, so this list must follow their declaration
    // order. The base radius is not known yet and is set by the sampling.
    Run run{*mesh,
            *mask,
            *decals,
            *decal_param,
            cv::Mat(),
            param.Shading().Enabled(),
            rect.Corners()[0].x,
            rect.Corners()[0].y,
            static_cast<int>(rect.Width()),
            static_cast<int>(rect.Height()),
            0.0,
            0.0,
            1.0,
            nullptr,
            nullptr};
    const bool sampled = QVUtils::g_Classic ? Sample_Classic(run, param) : Sample_View(run, param);
    // Written whether or not sampling succeeded, so the parameter agrees with what the container
    // holds.
    decal_param->set_Number(static_cast<int>(decals->Decals().size()));
    return sampled;
}

bool QVCQuasiSampler::Sample_Classic(Run& run, QVCImptSParam& param)
{
    // With shading on, this draw also leaves the depth buffer that Window_Depth reads for each
    // point, so nothing may clear the buffer before the placement loop ends.
    const cv::Mat shading = Render_Shading(run.mesh, run.mask.Rectangle(), param);
    const cv::Mat band = Make_Band(run.mask, param.Silhouette());
    run.mask.Silho_Image().Clear();
    run.mask.Silho_Image().Matrix(band, true);
    // The larger value wins at each pixel: shading 90 under a band of 255 gives 255, and outside
    // the band the 90 stays.
    cv::max(shading, band, run.combined);
    const std::vector<unsigned int> importance = Importance_List(run.combined, param.Density());

    std::vector<OrvekSampler::Point2D> points;
    {
        // The inner block ends the sampler's life before placement; only its points are kept.
        MyQuasiSampler sampler(importance, run.w, run.h);
        points = sampler.getSamplingPoints(kMinSubdivisionLevel);
    }
    QVUtils::QVCOGLProjector::InstancePtr()->Init_UnProject();
    // A ratio of 2 on an average edge of 0.5 gives 1.0, which Place_Decal then scales by
    // importance and jitter.
    run.base_radius = run.decal_param.Radius_Ratio() * run.mesh.Avg_Edge();
    for (const OrvekSampler::Point2D& p : points)
        Place_Decal(run, p.x, p.y);

    std::vector<unsigned char>& flags = run.mesh.Vertex_Flags();
    // Clearing by decal avoids a pass over all vertices. A flag left set would keep the next run
    // on this mesh from using that vertex.
    for (QVCDecal* decal : run.decals.Decals())
        if (decal->VertexIdx() >= 0 && static_cast<std::size_t>(decal->VertexIdx()) < flags.size())
            flags[decal->VertexIdx()] = 0;
    return true;
}

cv::Mat QVCQuasiSampler::Render_Shading(QVCAppMesh& mesh, const QVCGrid& rect,
                                        QVCImptSParam& param)
{
    // With shading off the picture below comes back black, so only the silhouette band carries
    // importance.
    if (param.Shading().Enabled()) {
        const QVCShadeInput input = Make_Shade_Input(param.Shading());
        mesh.Request_Shade(&input);
        mesh.Request_Importance(&input);
        mesh.Convert_To_Gradient(QVCAppMesh::GetImportanceInv());
    }
    return Render_Greys(mesh, rect, param.Shading().Enabled());
}

cv::Mat QVCQuasiSampler::Render_Greys(QVCAppMesh& mesh, const QVCGrid& rect, bool draw,
                                      const std::function<void()>& colour_behind)
{
    const int w = static_cast<int>(rect.Width());
    const int h = static_cast<int>(rect.Height());
    // Returned as it is, all zero, when nothing is to be drawn.
    cv::Mat greys = cv::Mat::zeros(h, w, CV_8UC1);

    Projector_Camera camera;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The matrix has no gaps between rows. Under OpenGL's default alignment of 4, a width of 5
    // would be written as 8 bytes per row and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw) {
        // Only the nearest surface may leave its grey in the picture.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (colour_behind) {
            // Each side in its own greys; the depth test keeps the nearest of both.
            glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            Render_Vertex_Colours(mesh);
            // Called between the passes so that it can recolour the mesh for the back faces after
            // the front faces are already in the picture.
            colour_behind();
            glCullFace(GL_FRONT);
            Render_Vertex_Colours(mesh);
            glPopAttrib();
        } else {
            Render_Vertex_Colours(mesh);
        }
        // One channel is enough for greys. OpenGL returns the bottom row first, so row 0 of the
        // matrix is the rectangle's lowest row.
        glReadPixels(static_cast<int>(rect.Corners()[0].x), static_cast<int>(rect.Corners()[0].y),
                     w, h, GL_RED, GL_UNSIGNED_BYTE, greys.data);
    }
    glPopClientAttrib();
    glPopAttrib();
    return greys;
}

cv::Mat QVCQuasiSampler::Make_Band(QVCSampleMask& mask, const QVCSilhoParam& param)
{
    const QVCGrid& rect = mask.Rectangle();
    cv::Mat band = cv::Mat::zeros(static_cast<int>(rect.Height()), static_cast<int>(rect.Width()),
                                  CV_8UC1);
    const cv::Mat* inside = mask.Mask_Image().Matrix();
    const cv::Mat* dist = mask.Dist_Image().Matrix();
    // A missing or differently sized image yields an empty band, which leaves the shading
    // unchanged when the two are combined.
    if (!param.Enabled() || !inside || !dist || inside->size() != band.size() ||
        dist->size() != band.size())
        return band;
    double largest = 0.0;
    cv::minMaxLoc(*dist, nullptr, &largest);
    // The band scales with the shape: a ratio of 0.1 and a largest distance of 40 mark object
    // pixels up to 4 from the outline.
    const double width = param.Ratio() * largest;
    for (int r = 0; r < band.rows; ++r)
        for (int c = 0; c < band.cols; ++c)
            if (inside->at<unsigned char>(r, c) == 255 && dist->at<float>(r, c) <= width)
                band.at<unsigned char>(r, c) = 255;
    return band;
}

std::vector<unsigned int> QVCQuasiSampler::Importance_List(const cv::Mat& combined, int density)
{
    // A negative density counts as 0 and makes the whole list zero. Otherwise grey 200 at density
    // 3 becomes 600.
    const unsigned int factor = static_cast<unsigned int>(std::max(density, 0));
    std::vector<unsigned int> list;
    list.reserve(combined.total());
    for (int r = 0; r < combined.rows; ++r)
        for (int c = 0; c < combined.cols; ++c)
            list.push_back(combined.at<unsigned char>(r, c) * factor);
    return list;
}

float QVCQuasiSampler::Window_Depth(Run& run, double X, double Y)
{
    // Without shading nothing was drawn after the depth buffer was cleared, so the buffer
    // shows the far plane everywhere; the mask kept the mesh's own depth.
    float depth = 0.0f;
    if (!run.shading_depth && !run.mask.Depth_Map().empty() && run.mask.get_Depth(X, Y, depth))
        return depth;
    // Also reached when the mask has no depth for the point. The casts drop the fraction to name a
    // whole pixel.
    return QVUtils::QVCOGLProjector::InstancePtr()->Depth(static_cast<int>(X),
                                                          static_cast<int>(Y));
}

bool QVCQuasiSampler::Window_Point(Run& run, double x, double y, Window_Sample& at)
{
    at.row = MyQuasiSampler::Image_Row(y, static_cast<unsigned int>(run.h));
    at.column = MyQuasiSampler::Image_Column(x, static_cast<unsigned int>(run.w));
    // Sampler y runs down from the top while window Y runs up. With y0 = 20 and h = 100, y = 30
    // lands at 90, and y = 0 at 119 rather than 120, one past the last row.
    at.X = run.x0 + x;
    // The top edge y = 0 is read as the top row, so it is placed there as well.
    at.Y = run.y0 + (y > 0.0 ? run.h - y : run.h - 1);
    return run.mask.Intersect(at.X, at.Y);
}

int QVCQuasiSampler::Surface_Point(Run& run, double x, double y, Window_Sample& at,
                                   float& depth, double q[3])
{
    // Points off the mask are dropped before any depth is read. The position in at is filled in
    // either way.
    if (!Window_Point(run, x, y, at))
        return -1;
    depth = Window_Depth(run, at.X, at.Y);
    QVUtils::QVCOGLProjector::InstancePtr()->UnProject(at.X, at.Y, depth, q);
    // Starting from -1 lets a search that writes no result read as no vertex, which Place_Decal
    // skips.
    std::vector<int> nearest{-1};
    std::vector<double> distances{0.0};
    run.mesh.get_KDTreePtr()->Find(q, 1, nearest, distances);
    return nearest.empty() ? -1 : nearest[0];
}

void QVCQuasiSampler::Place_Decal(Run& run, double x, double y)
{
    Window_Sample at;
    float depth = 0.0f;
    double q[3];
    const int v = Surface_Point(run, x, y, at, depth, q);
    if (v < 0)
        return;
    const unsigned int row = at.row, column = at.column;
    const double X = at.X, Y = at.Y;
    // A reference, so the assignment below marks the mesh's own entry. Several points can share a
    // nearest vertex; the first one takes it and later ones are dropped.
    unsigned char& flag = run.mesh.Vertex_Flags()[v];
    if (flag != 0)
        return;
    flag = 1;

    auto decal = std::make_unique<QVCDecal>();
    decal->VertexIdx() = v;
    // Point2D keeps the sampled window position while Point3D moves to the vertex, so the one is
    // not the exact projection of the other.
    decal->Point2D() = OpenMesh::Vec3d(X, Y, depth);
    decal->Point3D() = QVCDecalPlacement::Position(run.mesh, v);
    // Row and column come from Window_Point, so the importance is read at the sampled pixel. Grey
    // 51 becomes 0.2 and 255 becomes 1.
    const double c = run.combined.at<unsigned char>(static_cast<int>(row), static_cast<int>(column));
    const double r = run.decal_param.Imptn_Scale(c / 255.0) * run.base_radius;
    // Drawn only after the duplicate test, so dropped points use up no jitter. The floor is
    // applied afterwards and therefore limits the jittered radius too.
    const double jittered = run.decal_param.Jitter_Scale() * r;
    decal->Radius() = decal->Radius2() =
        QVCDecalPlacement::Floor_At_Longest_Edge(run.mesh, v, jittered);
    // From here on the container's raw pointer is the only one to this decal.
    run.decals.Decals().push_back(decal.release());
}

} // namespace ZarvicImage
