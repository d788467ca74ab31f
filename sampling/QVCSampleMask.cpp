/*
 * Describes where an object appears in the current view and answers questions about it in window
 * pixels. Create runs three steps in a fixed order: a rectangle guessed from the projected
 * bounding box, the subclass's choice of object pixels, and the distance image derived from that
 * mask. Distances over the whole view are put off until first asked for and use the viewport
 * remembered by the third step. Lookups turn a window position into an index through the shared
 * rectangle, so the rectangle and the per-pixel maps must describe the same pixels. The drawing
 * code shows the stored results over the view.
 */
#include "sampling/QVCSampleMask.h"

#include "analysis/QVCAppMesh.h"
#include "param/QVCSampleMaskProp.h"
#include "utils/QVCColorTable.h"
#include "utils/QVCOGLProjector.h"
#include "utils/Throw_Debug_Msg.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ZarvicImage {

using QVUtils::Pnt2d;
using QVUtils::QVCOGLProjector;

namespace {

// Pixel (x, y) is drawn at its centre so that a point of size 1 lands on exactly that pixel.
void Pixel_Vertex(double x, double y) { glVertex2d(x + 0.5, y + 0.5); }

} // namespace

QVCSampleMask::QVCSampleMask() { Clear(); }

QVCSampleMask::~QVCSampleMask() { Clear(); }

void QVCSampleMask::Clear()
{
    m_Rectangle.Clear();
    m_DepthMap.clear();
    m_Area = 0;
    m_MaskImage.Clear();
    m_DistImage.Clear();
    m_Dist2Image.Clear();
    m_SilhoImage.Clear();
    m_Contour.Clear();
    // Without this flag Make_Object_Distances does nothing, so a cleared object cannot build
    // distances from the viewport of an earlier mask.
    m_HasAuxViewport = false;
}

// Each step builds on the one before: Create_Specific needs a valid rectangle and may replace it
// with a tighter one, and Create_Aux needs the final rectangle together with its mask. The first
// failure ends the chain and leaves in place what the earlier steps stored.
bool QVCSampleMask::Create(QVCAppMesh* mesh, int flags)
{
    if (!Create_Rect(mesh, flags)) {
        Throw_Debug_Msg("QVCSampleMask", "Create", "Create_Rect failed");
        return false;
    }
    if (!Create_Specific(mesh, flags)) {
        Throw_Debug_Msg("QVCSampleMask", "Create", "Create_Specific failed");
        return false;
    }
    if (!Create_Aux()) {
        Throw_Debug_Msg("QVCSampleMask", "Create", "Create_Aux failed");
        return false;
    }
    return true;
}

bool QVCSampleMask::Create_Rect(QVCAppMesh* mesh, int /*flags*/)
{
    if (!mesh) {
        Throw_Debug_Msg("QVCSampleMask", "Create_Rect", "Invalid inputs");
        return false;
    }
    QVCOGLProjector* projector = QVCOGLProjector::InstancePtr();
    const int* vp = projector->Viewport();
    if (vp[2] < 2 || vp[3] < 2)
        return false; // no rectangle of 2 x 2 pixels fits
    // The bounds are the first and last pixel, hence the - 1: a viewport starting at 0 and 640
    // wide spans 0 to 639.
    const double x_lo = vp[0], x_hi = vp[0] + vp[2] - 1;
    const double y_lo = vp[1], y_hi = vp[1] + vp[3] - 1;

    // Without a box, or with a box reaching behind the eye (whose corners the perspective
    // divide mirrors to meaningless places), the mesh may cover any part of the view: the
    // guess is then the whole viewport and the stencil decides.
    Pnt2d lo(x_lo, y_lo), hi(x_hi, y_hi);
    if (const QVMesh::QVCMesh::AABB* box = mesh->get_AABBPtr()) {
        // The start values are reversed, low above high, so that the first projected corner
        // replaces both.
        Pnt2d box_lo(1000000.0, 1000000.0), box_hi(-1000000.0, -1000000.0);
        bool behind_eye = false;
        for (const OpenMesh::Vec3d& c : box->Corners()) {
            // One corner at or behind the eye is enough to discard the box; the loop still runs to
            // its end, but its result is then not used.
            if (projector->Clip_W(c[0], c[1], c[2]) <= 0.0)
                behind_eye = true;
            double wx, wy, wz;
            projector->Project(c[0], c[1], c[2], wx, wy, wz);
            box_lo = Pnt2d(std::min(box_lo.x, wx), std::min(box_lo.y, wy));
            box_hi = Pnt2d(std::max(box_hi.x, wx), std::max(box_hi.y, wy));
        }
        if (!behind_eye) {
            lo = box_lo;
            hi = box_hi;
        }
    }
    // Clamping before truncating puts both corners on whole pixels inside the viewport: a box from
    // -20.4 to 300.7 in a view from 0 to 639 gives 0 and 300. A box wholly to one side collapses
    // onto the view's edge, and is_Valid then decides.
    lo = Pnt2d(std::trunc(std::clamp(lo.x, x_lo, x_hi)), std::trunc(std::clamp(lo.y, y_lo, y_hi)));
    hi = Pnt2d(std::trunc(std::clamp(hi.x, x_lo, x_hi)), std::trunc(std::clamp(hi.y, y_lo, y_hi)));
    m_Rectangle.Create(lo, hi);
    return m_Rectangle.is_Valid();
}

// The distance of every object pixel to the nearest pixel off the object. The distance
// transform counts pixels beyond the image as object, but the pixels around the tight
// rectangle are off the object (else it would be larger), so a ring of them is added first;
// only where the rectangle meets the view's edge may the object go on, and there the ring
// repeats the edge pixels instead.
cv::Mat QVCSampleMask::Inside_Distances(const cv::Mat& mask, const int* viewport) const
{
    cv::Mat padded;
    cv::copyMakeBorder(mask, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    const Pnt2d& c0 = m_Rectangle.Corners()[0];
    const Pnt2d& c2 = m_Rectangle.Corners()[2];
    // Example for a long strip three pixels wide: with the ring at 0 on both sides its distances
    // are 1, 2, 1. Against the left edge the ring repeats the first column, and they become 3, 2,
    // 1.
    if (static_cast<int>(c0.x) <= viewport[0])
        padded.col(1).copyTo(padded.col(0));
    if (static_cast<int>(c2.x) >= viewport[0] + viewport[2] - 1)
        padded.col(padded.cols - 2).copyTo(padded.col(padded.cols - 1));
    // Rows follow the columns and are copied over the full padded width, so where two view edges
    // meet the ring's corner pixel is filled as well.
    if (static_cast<int>(c0.y) <= viewport[1])
        padded.row(1).copyTo(padded.row(0));
    if (static_cast<int>(c2.y) >= viewport[1] + viewport[3] - 1)
        padded.row(padded.rows - 2).copyTo(padded.row(padded.rows - 1));

    cv::Mat padded_dist;
    cv::distanceTransform(padded, padded_dist, cv::DIST_L2, 5, CV_32F);
    // Cuts the ring off again, so that the result matches the mask pixel for pixel. The clone
    // gives it memory of its own instead of a window into the larger padded image.
    return padded_dist(cv::Rect(1, 1, mask.cols, mask.rows)).clone();
}

bool QVCSampleMask::Create_Aux()
{
    const cv::Mat* mask = m_MaskImage.Matrix();
    if (!mask || !m_Rectangle.is_Valid()) {
        Throw_Debug_Msg("QVCSampleMask", "Create_Aux", "Invalid mask image / bounding rectangle");
        return false;
    }
    const int* vp = QVCOGLProjector::InstancePtr()->Viewport();
    m_DistImage.Clear();
    m_DistImage.Matrix(Inside_Distances(*mask, vp), true);
    // Copied rather than pointed to, because the projector's viewport may have changed by the time
    // Object_Distances is first called.
    std::copy(vp, vp + 4, m_AuxViewport);
    m_HasAuxViewport = true;
    // Emptying the store is what makes the next Object_Distances build it anew from this mask.
    m_Dist2Image.Clear();
    return true;
}

const cv::Mat* QVCSampleMask::Object_Distances()
{
    // Whether the map exists is read off the store itself, so one that a caller has put there is
    // returned as it is.
    if (!m_Dist2Image.Matrix())
        Make_Object_Distances();
    return m_Dist2Image.Matrix();
}

void QVCSampleMask::Make_Object_Distances()
{
    const cv::Mat* mask = m_MaskImage.Matrix();
    if (!mask || !m_HasAuxViewport || !m_Rectangle.is_Valid())
        return;
    const int* vp = m_AuxViewport;
    // The view with 0 on the object, so that its distance transform measures how far every
    // view pixel is from the object.
    cv::Mat view(std::max(vp[3], 0), std::max(vp[2], 0), CV_8UC1, cv::Scalar(255));
    // The view image starts at the viewport's corner; the rectangle is in window pixels.
    const cv::Rect region(static_cast<int>(m_Rectangle.Corners()[0].x) - vp[0],
                          static_cast<int>(m_Rectangle.Corners()[0].y) - vp[1], mask->cols,
                          mask->rows);
    // With the viewport at (100, 50) and the rectangle's corner at (130, 70) the region starts at
    // (30, 20). It is clipped because OpenCV rejects a submatrix that reaches outside its image.
    const cv::Rect inside = region & cv::Rect(0, 0, view.cols, view.rows);
    if (!inside.empty()) {
        // The clipped block again, now counted from the mask's own first pixel. Both blocks then
        // have the same size, as setTo needs, and only pixels set in the mask become 0.
        const cv::Rect in_mask = inside - region.tl();
        view(inside).setTo(0, (*mask)(in_mask));
    }
    cv::Mat dist2(view.rows, view.cols, CV_32FC1);
    if (!view.empty())
        cv::distanceTransform(view, dist2, cv::DIST_L2, 5, CV_32F);
    m_Dist2Image.Clear();
    m_Dist2Image.Matrix(dist2, true);
}

// The distances run to the first pixel off the object, so a long strip three pixels wide, holding
// 1, 2, 1, yields 4.
double QVCSampleMask::Widest_Part()
{
    const cv::Mat* distances = m_DistImage.Matrix();
    if (!distances || distances->empty())
        return 0.0;
    double widest = 0.0;
    cv::minMaxLoc(*distances, nullptr, &widest);
    return 2.0 * widest;
}

bool QVCSampleMask::Intersect(double x, double y)
{
    // The rectangle is tested first, so the subclass is asked only about positions inside it.
    return m_Rectangle.Intersect(x, y) && Intersect_Mask(x, y);
}

// Walks the points one by one in steps of 1 from the lower ends: 2.5 to 4 visits 2.5 and 3.5.
// Points off the rectangle still count in `all`, and a reversed range gives 0 for both. The cost
// is one Intersect per point, which is why a subclass may want to replace it.
void QVCSampleMask::Count_Inside(double x0, double y0, double x1, double y1,
                                 std::size_t& inside, std::size_t& all)
{
    inside = all = 0;
    for (double y = y0; y <= y1; y += 1.0)
        for (double x = x0; x <= x1; x += 1.0) {
            ++all;
            inside += Intersect(x, y) ? 1 : 0;
        }
}

bool QVCSampleMask::get_Depth(double x, double y, float& depth) const
{
    if (m_DepthMap.empty()) {
        Throw_Debug_Msg("QVCSampleMask", "get_Depth", "No depth map exist");
        return false;
    }
    // The index is checked against the map's size as well as for -1. When the result is false,
    // depth keeps the value the caller gave it.
    const int i = m_Rectangle.get_Index(x, y);
    if (i == -1 || i >= static_cast<int>(m_DepthMap.size()))
        return false;
    depth = m_DepthMap[static_cast<std::size_t>(i)];
    return true;
}

// ---- inspection overlays ----

void QVCSampleMask::Render(const QVCSampleMaskProp* prop)
{
    if (!prop)
        return;
    const int* vp = QVCOGLProjector::InstancePtr()->Viewport();
    // The attribute stack does not hold matrices, so both of those are pushed separately below.
    glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_ENABLE_BIT |
                 GL_CURRENT_BIT);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel and y points upwards, which suits images whose row 0 is the bottom
    // one.
    gluOrtho2D(0.0, vp[2], 0.0, vp[3]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    if (prop->Mask())
        Render_Mask();
    if (prop->Rectangle())
        Render_Rectangle();
    if (prop->Contour())
        Render_Contour();
    if (prop->Break())
        Render_Break();

    // glPopMatrix acts on the current matrix mode, so each stack is selected first. The attributes
    // are popped last because they bring back the matrix mode that was set on entry.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void QVCSampleMask::Render_Mask()
{
    const cv::Mat* mask = m_MaskImage.Matrix();
    if (!mask)
        return;
    const Pnt2d& c0 = m_Rectangle.Corners()[0];
    glPointSize(1.0f);
    glColor3d(1.0, 0.0, 0.0);
    glBegin(GL_POINTS);
    for (int row = 0; row < mask->rows; ++row) {
        const unsigned char* p = mask->ptr<unsigned char>(row);
        for (int col = 0; col < mask->cols; ++col)
            if (p[col] == 255)
                Pixel_Vertex(c0.x + col, c0.y + row);
    }
    glEnd();
}

void QVCSampleMask::Render_Rectangle()
{
    const Pnt2d& c0 = m_Rectangle.Corners()[0];
    const Pnt2d& c2 = m_Rectangle.Corners()[2];
    glColor3d(1.0, 0.0, 0.0);
    glBegin(GL_LINE_LOOP);
    Pixel_Vertex(c0.x, c0.y);
    Pixel_Vertex(c2.x, c0.y);
    Pixel_Vertex(c2.x, c2.y);
    Pixel_Vertex(c0.x, c2.y);
    glEnd();
}

void QVCSampleMask::Render_Contour()
{
    const QVUtils::QVCColorTable_RGB* ramp = QVUtils::QVCColorTable_RGB::InstancePtr();
    const double x0 = static_cast<int>(m_Rectangle.Corners()[0].x);
    const double y0 = static_cast<int>(m_Rectangle.Corners()[0].y);
    glLineWidth(2.0f);
    glPointSize(1.0f);
    glBegin(GL_POINTS);
    for (const QVCLineSeg* contour : m_Contour.Contours()) {
        const auto& points = contour->Points();
        const bool mags = contour->has_Mags();
        for (std::size_t j = 0; j < points.size(); ++j) {
            // Without magnitudes the colour follows the position along the outline: 4 points get
            // 0, 0.25, 0.5 and 0.75, which shows where it starts and which way it runs.
            const double t = mags ? contour->Magnitudes()[j]
                                  : static_cast<double>(j) / static_cast<double>(points.size());
            const QVUtils::RGBA<std::uint8_t> c = ramp->get_Interpolate(t);
            glColor3ub(c[0], c[1], c[2]);
            Pixel_Vertex(x0 + points[j].x, y0 + points[j].y);
        }
    }
    glEnd();
}

void QVCSampleMask::Render_Break()
{
    const auto& contours = m_Contour.Contours();
    const auto& segments = m_Contour.Segments();
    // segments[k] holds indices into the points of contours[k], so lists of different length
    // cannot be paired and nothing is drawn.
    if (contours.size() != segments.size())
        return;
    const double x0 = static_cast<int>(m_Rectangle.Corners()[0].x);
    const double y0 = static_cast<int>(m_Rectangle.Corners()[0].y);
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const auto& points = contours[k]->Points();
        for (const QVCIdxSeg* dash : segments[k]) {
            const std::vector<int>& idx = dash->Indices();
            for (std::size_t j = 0; j < idx.size(); ++j) {
                const bool first = j == 0, last = j + 1 == idx.size();
                // OpenGL does not allow a change of point size between glBegin and glEnd, which is
                // why each point below has a pair of its own. A dash of one point counts as first
                // and is drawn large and red.
                glPointSize(first || last ? 5.0f : 1.0f);
                if (first)
                    glColor3ub(255, 0, 0);
                else if (last)
                    glColor3ub(0, 255, 0);
                else
                    glColor3ub(128, 0, 255);
                if (idx[j] < 0 || idx[j] >= static_cast<int>(points.size()))
                    continue;
                const QVUtils::Pnt2s& p = points[static_cast<std::size_t>(idx[j])];
                glBegin(GL_POINTS);
                Pixel_Vertex(x0 + p.x, y0 + p.y);
                glEnd();
            }
        }
    }
}

} // namespace ZarvicImage
