#pragma once

#include <functional>

#include "sampling/QVCSampler.h"
#include "utils/QVCSingleton.h"

#include <OpenMesh/Core/Geometry/VectorT.hh>
#include <opencv2/core.hpp>

#include <array>
#include <memory>
#include <vector>

namespace ZarvicImage {

class QVCAppMesh;
class QVCDecalCntr;
class QVCDecalParam;
class QVCFaceGrid;
class QVCGrid;
class QVCSampleMask;
class QVCImptSParam;
class QVCSilhoParam;
class QVCViewSplatParam;

// The Sample stage of a zarvic image. Builds an importance image over the mask rectangle
// from the mesh's shading as the camera sees it, draws a blue-noise point set following it
// with the tile sampler, and turns each point into a decal.
//
// View-sized splats (the default): importance runs from a floor on the most brightly lit
// surface to full in shadow, splat radius and spacing are set in pixels of the view, and a
// decal sits exactly on the sampled surface point. Classic (QVUtils::g_Classic): the stepped
// shade raised to full importance in a band inside the silhouette, radii from the mesh's
// edge length, each point snapped to the nearest vertex, one decal per vertex.
class QVCQuasiSampler : public QVCSampler, public QVUtils::QVCSingleton<QVCQuasiSampler> {
public:
    bool Sample(QVCAppMesh* mesh, QVCSampleMask* mask, QVCDecalCntr* decals,
                QVCSampleParam* sample_param, QVCDecalParam* decal_param) override;

    // Red channel of the mesh drawn in its importance greys over the rectangle (h x w, row 0
    // at the bottom); all 0 when shading is off. Leaves the depth of that drawing behind.
    static cv::Mat Render_Shading(QVCAppMesh& mesh, const QVCGrid& rect, QVCImptSParam& param);
    // 255 on mask pixels at most Ratio x (largest inside distance) from the outline; all 0
    // when the silhouette is off.
    static cv::Mat Make_Band(QVCSampleMask& mask, const QVCSilhoParam& param);
    // Combined value x density per pixel, row-major; a negative density counts as 0.
    static std::vector<unsigned int> Importance_List(const cv::Mat& combined, int density);

    // The view-sized importance over the mask rectangle: 255 x (floor + (1 - floor) x t) on
    // the object, t the darkness 1 - max(0, -L.n) (interpolated from the vertices), stretched
    // when View.Stretch so that the object's 2nd and 98th percentiles span 0..1; 0 off the
    // object. Leaves the depth of the drawing behind.
    static cv::Mat Render_View_Importance(QVCAppMesh& mesh, QVCSampleMask& mask,
                                          QVCImptSParam& param);
    // Importance list for view-sized splats: a full-importance pixel gets the value at which
    // the tile sampler spaces points `spacing` pixels apart over a region of `longer_side`.
    static std::vector<unsigned int> View_Importance_List(const cv::Mat& combined,
                                                          double spacing, int longer_side);

private:
    // What one call shares between its steps.
    struct Run {
        QVCAppMesh& mesh;
        QVCSampleMask& mask;
        QVCDecalCntr& decals;
        QVCDecalParam& decal_param;
        cv::Mat combined;
        bool shading_depth; // the depth buffer holds the shading drawing
        double x0, y0;
        int w, h;
        double base_radius; // classic: mesh units; view-sized: pixels
        double floor = 0.0;      // view-sized: importance of the brightest surface
        double size_floor = 1.0; // view-sized: radius factor at the floor
        std::shared_ptr<QVCFaceGrid> long_faces; // built when a splat first needs them
        std::shared_ptr<QVCFaceGrid> faces;
    };
    // A sampler point in the importance image (row, column) and in the window (X, Y).
    struct Window_Sample {
        unsigned int row = 0, column = 0;
        double X = 0.0, Y = 0.0;
    };
    // Fills `at` for the point (x, y) of the tile sampler; true when it lies on the object.
    static bool Window_Point(Run& run, double x, double y, Window_Sample& at);
    // The sampler point (x, y) in the window (`at`) and the surface under it: its window
    // depth, the point q it unprojects to and the vertex nearest to q; -1 when the point lies
    // off the object or the search finds no vertex.
    static int Surface_Point(Run& run, double x, double y, Window_Sample& at, float& depth,
                             double q[3]);
    // The mesh in its vertex greys (when draw), red channel over the rectangle. With
    // colour_behind, the faces that turn their front to the camera are drawn first, then
    // colour_behind recolours the mesh and the faces that turn their back are drawn.
    static cv::Mat Render_Greys(QVCAppMesh& mesh, const QVCGrid& rect, bool draw,
                                const std::function<void()>& colour_behind = {});
    static void Place_Decal(Run& run, double x, double y);
    static void Place_View_Decal(Run& run, double x, double y);
    // The surface point the pixel under window point (X, Y) shows, at the pixel's centre.
    static OpenMesh::Vec3d Shown_Point(Run& run, double X, double Y);
    // The vertex a view-sized splat grows its patch from, q the surface point its pixel shows:
    // v, the vertex nearest to the splat, when a face around it or its neighbours holds q
    // (within `reach`); otherwise the corner nearest to q of the face q lies on. A patch grown from a vertex
    // of another part (a separate box behind a large face, a finer part passing near it)
    // never reaches the surface under the splat, which then takes no ink.
    static int Seen_Face_Vertex(Run& run, int v, const OpenMesh::Vec3d& q, double reach);
    // The face nearest to q within `reach` of it and nearer than `than`; -1 when none.
    static int Face_Within(Run& run, const OpenMesh::Vec3d& q, double reach, double than);
    static bool Sample_Classic(Run& run, QVCImptSParam& param);
    static bool Sample_View(Run& run, QVCImptSParam& param);
    // Splats of the given base radius (pixels) placed over the importance image.
    static void Place_Splats(Run& run, const QVCViewSplatParam& view, double density,
                             double base_radius);
    // The radius in pixels, before its random jitter, of a splat placed where the importance
    // is `importance` (0..255).
    static double Splat_Pixels(const Run& run, double importance);
    // How many object pixels have each importance (0..255).
    static std::array<double, 256> Object_Importances(const Run& run);
    // The share of the object (pixels per importance: `importances`) the splats are expected
    // to ink with full importance spaced `spacing` pixels apart.
    static double Expected_Ink(const Run& run, const std::array<double, 256>& importances,
                               double spacing);
    // The spacing, widened where needed so that Expected_Ink is at most most_ink.
    static double Capped_Spacing(const Run& run, double spacing, double most_ink);
    static float Window_Depth(Run& run, double X, double Y);
};

} // namespace ZarvicImage
