#pragma once

#include <memory>

#include "stamp/QVCAnalyzer.h"
#include "utils/QVCSingleton.h"

namespace ZarvicImage {

struct QVCObjectLook;

class QVCBrkParam;
class QVCCntrData;
class QVCDecalGrid;

// The analyzer of still images. Breaks the silhouette (cut lines across the straight
// stretches of the outline hide the outline decals whose ink lies largely on them), makes one
// decal grid per visible decal and the merged blobs of all decals, switches off tiny blobs,
// perturbs the outline blobs and gathers the per-decal grids into windows per layer.
// Sets the decals' Boundary flags and may clear their Visible flags.
class QVCAnalyzerZI : public QVCAnalyzer, public QVUtils::QVCSingleton<QVCAnalyzerZI> {
public:
    // `grids` receives the merged blobs, `grids2` the per-decal grids, `windows` (which must
    // arrive empty) one container per layer that found windows. True even when no layer did.
    bool Analyze(QVCDecalCntr* decals, QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                 std::vector<QVCWndGCntr*>& windows, QVCSampleMask* mask,
                 QVCDecalGParam* param) override;
    // Needs the view's OpenGL context current: draws into its frame buffer and reads it back.
    bool Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>& decals, QVCDecalGCntr* grids,
                                      QVCDecalGCntr* grids2, QVCSampleMask* mask,
                                      QVCDecalGParam* param) override;

    // The cut lines of the contour's dashes over an image of `size`: from every inner point of
    // a dash (not its first or last) a line of Dist_Ratio x the contour length goes off
    // perpendicular to the dash. 255 on the lines, 0 elsewhere.
    static cv::Mat Cut_Lines(const QVCCntrData& contour, cv::Size size, const QVCBrkParam& breaker);

private:
    // The cut image (cut lines within the outline band), or an empty matrix when the
    // contour cannot be broken or there is no band.
    static cv::Mat Make_Cut_Image(QVCSampleMask& mask, const QVCBrkParam& breaker);
    // Classic: per-decal grids with every non-white pixel as ink; outline decals whose ink
    // lies on the cuts for Area_Ratio or more are hidden.
    static void Convert_Classic(std::vector<QVCDecal*>& decals, QVCDecalGCntr* grids2,
                                QVCSampleMask& mask, const cv::Mat& cut,
                                const QVCDecalGParam& param, QVCInkBox& ink_box);
    // `ink` has its pixel (0, 0) at window (x0, y0).
    static bool Cut_Hides(const cv::Mat& ink, int x0, int y0, QVCSampleMask& mask,
                          const cv::Mat& cut, const QVCDecalGParam& param);
    // Per-decal grids with ink darker than mid grey; decals with Gaps.Area_Ratio of their
    // ink in the outline gaps are hidden, unless that would hide them all.
    static void Convert_With_Gaps(std::vector<QVCDecal*>& decals, QVCDecalGCntr* grids2,
                                  QVCSampleMask& mask, const QVCDecalGParam& param,
                                  QVCInkBox& ink_box);
    // From the decal drawn alone (Render_Alone), sets its Boundary flag; its grid holds the
    // pixels with red below ink_below, only those on the object when clip (so copies carry
    // what the picture shows of the splat); null when the ink spans one row or column. The
    // ink image of the read region goes to ink_out when given.
    static QVCDecalGrid* Convert_Decal(QVCDecal& decal, const Alone_Read& read,
                                       QVCSampleMask& mask, const QVCDecalGParam& param,
                                       int ink_below, bool clip, cv::Mat* ink_out);
    // Clears the ink pixels (rectangle corner at window x0, y0) that lie off the object.
    static void Clip_To_Object(cv::Mat& ink, QVCSampleMask& mask, int x0, int y0);
    // Where the grid's pixel (0, 0) lies among the pixels of the mask rectangle `rect`.
    static cv::Point Ink_Origin(const QVCDecalGrid& grid, const QVCGrid& rect);
    // Share of the grid's ink on the zone's 255 pixels (mask positions).
    static double Share_On(const QVCDecalGrid& grid, const QVCSampleMask& mask,
                           const cv::Mat& zone);
    // 0 where red is below 128, 255 elsewhere.
    static cv::Mat Binary_Ink(const cv::Mat& red);

public:
    // The diameter of a disc of the median grid's ink area (0 without grids).
    static double Median_Diameter(const QVCDecalGCntr& grids);
    // The share of the object's pixels at least `margin` pixels inside the outline that the
    // enabled grids cover; -1 without a mask. With `within`, only the pixels its windows
    // cover count (its bare windows too when `with_bare`): the ink of the object the stamper
    // copies.
    static double Inside_Ink(const QVCDecalGCntr& grids, QVCSampleMask& mask, double margin,
                             const QVCWndGCntr* within = nullptr, bool with_bare = true);
    // The pixels the enabled grids ink, over the mask rectangle (255).
    static cv::Mat Ink_Of(const QVCDecalGCntr& grids, const QVCSampleMask& mask);
    // Switches off the per-decal grids (`splats`) of which the merged grids' ink `shown`
    // (Ink_Of) holds less than least_share of the ink (specks the filter switched off,
    // splats that others cover), so that windows copy into the background only what the
    // object's picture shows.
    static void Keep_Shown_Splats(const cv::Mat& shown, QVCDecalGCntr& splats,
                                  const QVCSampleMask& mask, double least_share);
    // The share of the enabled grids whose ink shares or borders on (8 neighbours) another's:
    // how often the object's splats touch one another. 0 without two grids.
    static double Touching_Share(const QVCDecalGCntr& grids, const QVCSampleMask& mask);
    // The object's look for the stamper: the windows of `side` pixels lying on the object
    // (kept a few pixels in from its outline), measured on `ink` (Ink_Of the shown grids),
    // and the mask. None without a mask or without such a window.
    static std::shared_ptr<const QVCObjectLook> Object_Look(const cv::Mat& ink,
                                                            QVCSampleMask& mask, int side);
    // Gives the window layers from `first` on the ink the background is brought to: the ink
    // of `grids` inside the object, a median splat of `splats` in from the outline, where the
    // first of those layers' windows lie, bare ones included when `with_bare`. Nothing under
    // the classic pipeline.
    static void Set_Object_Ink(const QVCDecalGCntr& grids, const QVCDecalGCntr& splats,
                               QVCSampleMask& mask, std::vector<QVCWndGCntr*>& windows,
                               std::size_t first, bool with_bare = true);
    // Share of the contour in gaps: Gaps.Base_Share + Gaps.Share_Per_Degree x
    // Breaker.Lnth_Ratio, within [0, 0.9].
    static double Gap_Share(const QVCDecalGParam& param);
    // The object pixels within Gaps.Depth x diameter of the contour stretches chosen as gaps
    // (mask positions, 255); empty without a mask, a share or a diameter.
    static cv::Mat Gap_Zone(QVCSampleMask& mask, const QVCDecalGParam& param, double diameter);
};

} // namespace ZarvicImage
