/*
 * Renders decals, reads the pixels back and turns them into two sets of ink grids: grids made
 * decal by decal go to grids2, and blobs of all the decals' merged ink go to grids. Analyze
 * converts first, then filters and perturbs the merged blobs, and finally samples windows from
 * grids2. g_Classic selects the path: classic mode may hide outline splats that lie on cuts made
 * across the contour, while the other mode reduces the merged picture to black and white and gives
 * the windows touching shares and an object look. Pixel positions pass between window, mask and
 * grid coordinates by subtracting corners.
 */
#include "stamp/QVCAnalyzerZI.h"

#include "decal/QVCDecal.h"
#include "decal/QVCDecalCntr.h"
#include "image/QVCCntrData.h"
#include "image/QVCImgProc.h"
#include "param/QVCDecalGParam.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCObjectLook.h"
#include "stamp/QVCWndGCntr.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVClassic.h"
#include "utils/Throw_Debug_Msg.h"

#include <GL/glew.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ZarvicImage {

using QVUtils::Pnt2d;

namespace {

// The cut image at a mask position; 0 (no cut) outside it.
bool is_Cut(const cv::Mat& cut, int col, int row)
{
    // The bounds test must come first, because at() does not promise to check its indices. Only
    // exactly 255 counts, so intermediate greys are no cut.
    return col >= 0 && row >= 0 && col < cut.cols && row < cut.rows &&
           cut.at<unsigned char>(row, col) == 255;
}

// The rectangle bounding every contour of the ink, empty when there is none; `contours`
// receives them.
cv::Rect Ink_Bounds(const cv::Mat& ink, std::vector<std::vector<cv::Point>>& contours)
{
    // Some OpenCV releases overwrite the image passed in, hence the clone: Convert_Decal still
    // reads the ink afterwards. CHAIN_APPROX_NONE keeps every border pixel, which its outline test
    // visits one by one.
    cv::findContours(ink.clone(), contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    cv::Rect bounds;
    // Starts from the first contour's box instead of uniting with the empty rectangle, which could
    // drag the bounds towards (0, 0).
    for (std::size_t i = 0; i < contours.size(); ++i)
        bounds = i == 0 ? cv::boundingRect(contours[i]) : bounds | cv::boundingRect(contours[i]);
    return bounds;
}

} // namespace

// Needs an empty `windows`. A failure returns before any window is sampled, but grids already
// added by the conversion stay in their containers.
bool QVCAnalyzerZI::Analyze(QVCDecalCntr* decals, QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                            std::vector<QVCWndGCntr*>& windows, QVCSampleMask* mask,
                            QVCDecalGParam* param)
{
    if (!decals || !grids || !grids2 || !mask || !param || !windows.empty()) {
        Throw_Debug_Msg("QVCAnalyzerZI", "Analyze", "Invalid inputs");
        return false;
    }
    if (!Convert_Decals_to_DecalGrids(decals->Decals(), grids, grids2, mask, param)) {
        Throw_Debug_Msg("QVCAnalyzerZI", "Analyze", "Convert_Decals_to_DecalGrids failed");
        return false;
    }
    if (param->Filter().Enabled() && !Filter(grids, mask, param)) {
        Throw_Debug_Msg("QVCAnalyzerZI", "Analyze", "Filter failed");
        return false;
    }
    if (!Perturb(grids, mask, param)) {
        Throw_Debug_Msg("QVCAnalyzerZI", "Perturb", "Perturb failed");
        return false;
    }
    // The ink the object's picture shows, read by the splat filter and the object's look.
    const cv::Mat shown = QVUtils::g_Classic ? cv::Mat() : Ink_Of(*grids, *mask);
    // Has to precede Sample_Layers, which gathers its windows from the same grids2.
    if (!QVUtils::g_Classic && param->Filter().Least_Shown() > 0.0)
        Keep_Shown_Splats(shown, *grids2, *mask, param->Filter().Least_Shown());
    const std::size_t first = windows.size();
    Sample_Layers(grids2, windows, mask, param, "QVCAnalyzerZI");
    Set_Object_Ink(*grids, *grids2, *mask, windows, first);
    if (!QVUtils::g_Classic) {
        const double touching = Touching_Share(*grids2, *mask);
        const int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
        // One look is computed and shared by the containers of all layers. It may be null, when
        // the object has no mask image or no window to measure.
        const auto look = Object_Look(shown, *mask, QVCWindowStats::Side(vp[2], vp[3]));
        for (std::size_t i = first; i < windows.size(); ++i) {
            windows[i]->Touch_Share() = touching;
            windows[i]->Seam_Touch_Share() = touching;
            windows[i]->Look() = look;
        }
    }
    return true;
}

// Appends to both containers and also updates the decals: their boundary flags and, in classic
// mode, their visibility.
bool QVCAnalyzerZI::Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>& decals,
                                                 QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                                                 QVCSampleMask* mask, QVCDecalGParam* param)
{
    if (decals.empty() || !grids || !grids2 || !mask || !param) {
        Throw_Debug_Msg("QVCAnalyzerZI", "Convert_Decals_to_DecalGrids", "Invalid inputs");
        return false;
    }
    if (!mask->Rectangle().is_Valid()) {
        Throw_Debug_Msg("QVCAnalyzerZI", "Convert_Decals_to_DecalGrids",
                        "Invalid mask rectangle");
        return false;
    }
    // Drops dashes left by an earlier run, so none remain when the breaker is off.
    mask->Contour().Clear_Segments();
    const cv::Mat cut = QVUtils::g_Classic && param->Breaker().Enabled()
                            ? Make_Cut_Image(*mask, param->Breaker())
                            : cv::Mat();

    QVCInkBox ink_box;
    // The conversions and Render_Merged need this drawing state. Nothing between here and
    // End_Decal_Drawing may return early, or the OpenGL state would not be restored.
    Begin_Decal_Drawing();
    // grids2 may already hold grids, so textures are made only from this index on. The cast below
    // relies on the conversions appending nothing but QVCDecalGrid objects.
    const std::size_t first = grids2->Grids().size();
    if (QVUtils::g_Classic)
        Convert_Classic(decals, grids2, *mask, cut, *param, ink_box);
    else
        Convert_With_Gaps(decals, grids2, *mask, *param, ink_box);
    if (param->Gen_Texture())
        for (std::size_t i = first; i < grids2->Grids().size(); ++i)
            static_cast<QVCDecalGrid*>(grids2->Grids()[i])->Create_Texture();
    // Must follow the per-decal conversion: decals that Convert_Classic hid no longer qualify and
    // so leave no ink in the merged image. It also reuses the ink boxes from that pass.
    cv::Mat merged = Render_Merged(decals, mask->Rectangle(), ink_box);
    End_Decal_Drawing();
    // Ink is what the picture shows as black: darker than mid grey, as for the per-decal
    // grids, so object blobs and their copies are measured alike.
    if (!QVUtils::g_Classic)
        merged = Binary_Ink(merged);

    // Only pure black becomes a blob here, which is why the greys were thresholded first: a value
    // of 90 would otherwise be ignored.
    Build_Merged_Grids(merged, *mask, grids, *param);
    return true;
}

// Converts each qualifying decal to a grid, then drops both the grid and the decal's visibility if
// enough of its ink lies on a cut.
void QVCAnalyzerZI::Convert_Classic(std::vector<QVCDecal*>& decals, QVCDecalGCntr* grids2,
                                    QVCSampleMask& mask, const cv::Mat& cut,
                                    const QVCDecalGParam& param, QVCInkBox& ink_box)
{
    // All decals are read before any is hidden. The result runs parallel to `decals`, with empty
    // entries for those that do not qualify, so index i fits both.
    std::vector<Alone_Read> reads = Render_Alone(decals, ink_box);
    for (std::size_t i = 0; i < decals.size(); ++i) {
        QVCDecal* decal = decals[i];
        if (!decal || !is_Qualified(*decal))
            continue;
        // Every pixel short of white is ink here, rims included.
        cv::Mat ink;
        // The unique_ptr frees the grid of a decal that gets hidden below; ownership passes to
        // grids2 only on release.
        std::unique_ptr<QVCDecalGrid> grid(
            Convert_Decal(*decal, reads[i], mask, param, 255, false, &ink));
        reads[i].Red.release();
        // Boundary() was just set by Convert_Decal, so this test cannot move above that call. An
        // empty cut image hides nothing.
        if (decal->Boundary() && !cut.empty() &&
            Cut_Hides(ink, reads[i].X, reads[i].Y, mask, cut, param))
            decal->Visible() = false;
        if (decal->Visible() && grid)
            grids2->Grids().push_back(grid.release());
    }
}

// Compares the share of inked pixels on a cut with Area_Ratio: 50 of 200 gives 0.25, which hides
// the decal at a ratio of 0.25 or less. Ink outside the cut image counts in the total but not as a
// hit, and a decal without ink is not hidden.
bool QVCAnalyzerZI::Cut_Hides(const cv::Mat& ink, int x0, int y0, QVCSampleMask& mask,
                              const cv::Mat& cut, const QVCDecalGParam& param)
{
    const int w = ink.cols, h = ink.rows;
    const int mx = x0 - static_cast<int>(mask.Rectangle().Corners()[0].x);
    const int my = y0 - static_cast<int>(mask.Rectangle().Corners()[0].y);
    int inked = 0, hits = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink.at<unsigned char>(y, x)) {
                ++inked;
                hits += is_Cut(cut, mx + x, my + y) ? 1 : 0;
            }
    return inked > 0 && static_cast<double>(hits) / inked >= param.Breaker().Area_Ratio();
}

// Maps 127 to 0 and 128 to 255.
cv::Mat QVCAnalyzerZI::Binary_Ink(const cv::Mat& red)
{
    cv::Mat binary(red.size(), CV_8UC1, cv::Scalar(255));
    binary.setTo(0, red < 128);
    return binary;
}

// Draws, from the dash points, strokes at right angles to the contour, Dist_Ratio times its length
// long. With a = (10, 10), b = (11, 10) and an offset of 5, the stroke ends at (10, 5). The order
// of the contour's points decides which side it falls on.
cv::Mat QVCAnalyzerZI::Cut_Lines(const QVCCntrData& contour, cv::Size size,
                                 const QVCBrkParam& breaker)
{
    cv::Mat lines(size, CV_8UC1, cv::Scalar(0));
    const int thick = std::max(1, breaker.Line_Thick());
    // Contours and segment lists are paired by index, so the shorter list sets the limit.
    const std::size_t n_contours = std::min(contour.Contours().size(), contour.Segments().size());
    for (std::size_t c = 0; c < n_contours; ++c) {
        const std::vector<QVUtils::Pnt2s>& points = contour.Contours()[c]->Points();
        const double offset = contour.Contours()[c]->Length() * breaker.Dist_Ratio();
        for (const QVCIdxSeg* dash : contour.Segments()[c]) {
            const std::vector<int>& idx = dash->Indices();
            // The first index starts no stroke and the last only gives a direction: five indices
            // make three strokes, fewer than three make none.
            for (std::size_t k = 1; k + 1 < idx.size(); ++k) {
                const QVUtils::Pnt2s& a = points[static_cast<std::size_t>(idx[k])];
                const QVUtils::Pnt2s& b = points[static_cast<std::size_t>(idx[k + 1])];
                double vx = b.y - a.y, vy = a.x - b.x;
                const double len = std::sqrt(vx * vx + vy * vy);
                // Coinciding points give no direction; the vector stays zero and the stroke
                // shrinks to a dot at a.
                if (len >= 1e-6) {
                    vx = vx / len * offset;
                    vy = vy / len * offset;
                }
                const cv::Point end(static_cast<int>(a.x + vx), static_cast<int>(a.y + vy));
                cv::line(lines, cv::Point(a.x, a.y), end, cv::Scalar(255), thick, cv::LINE_8, 0);
            }
        }
    }
    return lines;
}

// Yields 255 where a cut line crosses the outline band. Any failure returns an empty image, which
// callers take as no cuts.
cv::Mat QVCAnalyzerZI::Make_Cut_Image(QVCSampleMask& mask, const QVCBrkParam& breaker)
{
    const cv::Mat* object = mask.Mask_Image().Matrix();
    if (object)
        QVCImgProc::Compute_Curvature(object, mask.Contour());
    if (!object || !QVCImgProc::Break_Contour(mask.Contour(), &breaker)) {
        Throw_Debug_Msg("QVCAnalyzerZI", "Convert_Decals_to_DecalGrids",
                        "Breaking contour failed");
        return cv::Mat();
    }
    const cv::Mat* band = mask.Silho_Image().Matrix();
    // cv::min needs images of equal size, so a missing or differently sized band ends here.
    if (!band || band->size() != object->size())
        return cv::Mat();
    cv::Mat cut;
    // The lines are 0 or 255, so the minimum keeps the band's value under a line and clears the
    // rest.
    cv::min(*band, Cut_Lines(mask.Contour(), object->size(), breaker), cut);
    return cut;
}

// Returns a new grid that the caller owns, or null when the ink is at most one pixel wide or high.
// The decal's boundary flag and `ink_out` are set even then.
QVCDecalGrid* QVCAnalyzerZI::Convert_Decal(QVCDecal& decal, const Alone_Read& read,
                                           QVCSampleMask& mask, const QVCDecalGParam& param,
                                           int ink_below, bool clip, cv::Mat* ink_out)
{
    const cv::Mat& red = read.Red;
    const int x0 = read.X, y0 = read.Y;
    const int w = red.cols, h = red.rows;
    cv::Mat ink = red < ink_below;
    // Clipping comes before the bounds are taken, so the grid's box fits only the ink left on the
    // object.
    if (clip)
        Clip_To_Object(ink, mask, x0, y0);
    if (ink_out)
        *ink_out = ink;

    // Mask position of decal pixel (0, 0).
    const int mx = x0 - static_cast<int>(mask.Rectangle().Corners()[0].x);
    // Example: a read starting at window column 120 with the rectangle's corner at 100 puts decal
    // column 5 at mask column 25.
    const int my = y0 - static_cast<int>(mask.Rectangle().Corners()[0].y);
    std::vector<std::vector<cv::Point>> contours;
    const cv::Rect B = Ink_Bounds(ink, contours);
    const double bdist = Boundary_Distance(mask, param);
    // Reset first, since the flag also ends the outer loop; the break leaves only the inner one.
    // Inside_Distance is 0 off the object, so ink hanging over the edge sets the flag for any
    // positive bdist.
    decal.Boundary() = false;
    for (std::size_t i = 0; i < contours.size() && !decal.Boundary(); ++i)
        for (const cv::Point& p : contours[i])
            if (Inside_Distance(mask, mx + p.x, my + p.y) < bdist) {
                decal.Boundary() = true;
                break;
            }
    if (B.width <= 1 || B.height <= 1)
        return nullptr;
    // The corner is in window pixels and the points are relative to it: with B at (3, 4) and the
    // read at (100, 50), the corner is (103, 54) and ink pixel (5, 4) becomes point (2, 0).
    auto* grid = new QVCDecalGrid(Pnt2d(B.x + x0, B.y + y0), B.width, B.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int px = x - B.x, py = y - B.y;
            if (ink.at<unsigned char>(y, x) && px >= 0 && py >= 0 &&
                py * B.width + px < B.width * B.height)
                grid->Points().emplace_back(px, py);
        }
    grid->Boundary_Flag() = decal.Boundary();
    return grid;
}

void QVCAnalyzerZI::Clip_To_Object(cv::Mat& ink, QVCSampleMask& mask, int x0, int y0)
{
    for (int y = 0; y < ink.rows; ++y)
        for (int x = 0; x < ink.cols; ++x)
            if (ink.at<unsigned char>(y, x) && !mask.Intersect(x0 + x, y0 + y))
                ink.at<unsigned char>(y, x) = 0;
}

// Each corner is truncated before subtracting, as in Convert_Decal: 103.7 and 100.9 give 3, where
// truncating the difference would give 2.
cv::Point QVCAnalyzerZI::Ink_Origin(const QVCDecalGrid& grid, const QVCGrid& rect)
{
    return {static_cast<int>(grid.Corners()[0].x) - static_cast<int>(rect.Corners()[0].x),
            static_cast<int>(grid.Corners()[0].y) - static_cast<int>(rect.Corners()[0].y)};
}

// The share of the grid's ink points that are 255 in `zone`, an image aligned with the mask
// rectangle. Points outside it lower the share.
double QVCAnalyzerZI::Share_On(const QVCDecalGrid& grid, const QVCSampleMask& mask,
                               const cv::Mat& zone)
{
    if (zone.empty() || grid.Points().empty())
        return 0.0;
    const cv::Point origin = Ink_Origin(grid, mask.Rectangle());
    std::size_t hits = 0;
    for (const QVUtils::Pnt2s& p : grid.Points())
        hits += is_Cut(zone, origin.x + p.x, origin.y + p.y) ? 1 : 0;
    return static_cast<double>(hits) / static_cast<double>(grid.Points().size());
}

std::shared_ptr<const QVCObjectLook> QVCAnalyzerZI::Object_Look(const cv::Mat& ink,
                                                                QVCSampleMask& mask, int side)
{
    const cv::Mat* object = mask.Mask_Image().Matrix();
    if (!object || object->empty())
        return nullptr;
    auto look = std::make_shared<QVCObjectLook>();
    look->mask = *object == 255;
    look->side = side;
    look->corner = {static_cast<int>(mask.Rectangle().Corners()[0].x),
                    static_cast<int>(mask.Rectangle().Corners()[0].y)};
    // The outline's own pixels are neither object nor background to a viewer.
    cv::Mat inside;
    // The empty kernel means a 3 x 3 square, so each of the kMargin passes peels one pixel. Only
    // the choice of windows uses the eroded copy; the look keeps the full mask.
    cv::erode(look->mask, inside, cv::Mat(), cv::Point(-1, -1), QVCObjectLook::kMargin);
    QVCWindowStats stats;
    // The ink is labelled before Measure is called on the same stats object.
    stats.Label(ink);
    look->windows = stats.Measure(QVCWindowStats::Windows_On(inside, side), side);
    if (look->windows.empty())
        return nullptr;
    return look;
}

} // namespace ZarvicImage
