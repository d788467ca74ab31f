#pragma once

#include "stamp/QVCInkBox.h"

#include <opencv2/core.hpp>

#include <vector>

namespace ZarvicImage {

class QVCDecal;
class QVCDecalCntr;
class QVCDecalGCntr;
class QVCGrid;
class QVCWndGCntr;
class QVCWndGrid;
class QVCSampleMask;
class QVCDecalGParam;

// Stage interface: turns the textured decals into ink blobs (decal grids) and gathers
// them into windows, one window-grid container per resolution layer. Also holds the steps
// both analyzers share: the area filter, the outline perturbation, the window sampling and
// the rendering of decals into merged ink blobs.
class QVCAnalyzer {
public:
    virtual ~QVCAnalyzer() = default;

    virtual bool Analyze(QVCDecalCntr* decals, QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                         std::vector<QVCWndGCntr*>& windows, QVCSampleMask* mask,
                         QVCDecalGParam* param) = 0;
    virtual bool Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>& decals,
                                              QVCDecalGCntr* grids, QVCDecalGCntr* grids2,
                                              QVCSampleMask* mask, QVCDecalGParam* param) = 0;

    // Switches off every grid whose ink covers less than Filter's Area_Ratio of the object.
    bool Filter(QVCDecalGCntr* grids, QVCSampleMask* mask, QVCDecalGParam* param);
    // Gives every grid near the outline a random move (up to Move_Factor x the mask diagonal
    // on each axis) and turn (up to Rotate_Factor / 2 degrees either way). Three draws per
    // grid, flagged or not, so the other grids' numbers do not depend on the flags.
    bool Perturb(QVCDecalGCntr* grids, QVCSampleMask* mask, QVCDecalGParam* param);
    // Lays the square windows of one layer (side Cur_Ratio x the mask's longer side, half a
    // side apart, jittered) over the mask rectangle and keeps those that gathered grids
    // (enabled, centre inside): classic, windows touching the object whose grids cover at
    // least 0.3 of them; otherwise windows with Min_Object of their area on the object
    // (smaller ones when fewer than Fewest_Windows qualify; the share lowered step by step
    // when none does). Two draws per window position, jitter on or off.
    bool Sample(QVCDecalGCntr* grids, QVCWndGCntr* windows, QVCSampleMask* mask,
                QVCDecalGParam* param);

    // Bdry_Ratio x the length of the mask rectangle's diagonal.
    static double Boundary_Distance(const QVCSampleMask& mask, const QVCDecalGParam& param);
    // Dist_Image at a mask position (column, row); 0, as off the object, outside the image.
    static float Inside_Distance(QVCSampleMask& mask, int col, int row);

protected:
    // `size` > 0 gives the windows' side in pixels instead of Cur_Ratio x the rectangle's.
    bool Sample_At(QVCDecalGCntr* grids, QVCWndGCntr* windows, QVCSampleMask* mask,
                   QVCDecalGParam* param, double min_object, int size = 0);
    // One lattice of windows of `size` pixels; reseeds the generator first.
    static void Lay_Windows(QVCDecalGCntr& grids, QVCWndGCntr& windows, QVCSampleMask& mask,
                            const QVCDecalGParam& param, double min_object, int size);
    // Lays smaller and smaller lattices (down to `least` pixels) while fewer than
    // Fewest_Windows windows are kept, and keeps in `windows` the one that kept the most.
    static void Shrink_To_Fit(QVCDecalGCntr& grids, QVCWndGCntr& windows, QVCSampleMask& mask,
                              const QVCDecalGParam& param, double min_object, int size,
                              int least);
    // The side of a window that fits inside the object's widest part: 0.7 x the diameter of
    // the largest disc inside it (0 without a distance image).
    static int Widest_Part_Window(QVCSampleMask& mask);
    // The last resort of an object whose parts are too small for any window on the lattice:
    // a window of `size` pixels (at least the smallest) centred on each enabled grid, kept
    // when at least 0.3 of it lies on the object. True when any was kept.
    static bool Windows_On_Splats(QVCDecalGCntr& grids, QVCWndGCntr& windows,
                                  QVCSampleMask& mask, int size);
    static bool Keep_Window(QVCWndGrid& window, QVCDecalGCntr& grids, QVCSampleMask& mask,
                            double min_object);
    // Visible, with a valid rectangle, a patch and a texture.
    static bool is_Qualified(QVCDecal& decal);

    // The state decals are drawn in: the projector's camera, textures replacing the colour,
    // blending by alpha, white clear colour. End_Decal_Drawing restores everything.
    static void Begin_Decal_Drawing();
    static void End_Decal_Drawing();
    static void Draw_Patch(QVCDecal& decal);
    // The patch textured only within `reach` (where its ink can be), then its depth alone
    // everywhere: the pixels and depths of one textured drawing.
    static void Draw_Ink_Then_Depth(QVCDecal& decal, const QVCInkBox::Box& reach);
    // The red channel of a window region, row 0 at the bottom.
    static cv::Mat Read_Red(int x, int y, int w, int h);
    // A decal drawn alone, as read back: the red channel of a window region, row 0 at the
    // bottom, whose pixel (0, 0) is window pixel (X, Y).
    struct Alone_Read {
        cv::Mat Red;
        int X = 0, Y = 0;
    };
    // Each decal drawn alone on white, in the order given, read over the part of its rectangle
    // where its splat can leave ink (Ink_Box); an empty read for a decal that is null or does
    // not qualify. Decals whose boxes are apart share a drawing and a read-back: each is drawn
    // clipped to its own box, so no other decal reaches the pixels read for it. Call between
    // Begin_ and End_Decal_Drawing.
    static std::vector<Alone_Read> Render_Alone(const std::vector<QVCDecal*>& decals,
                                                QVCInkBox& ink_box);
    // Every qualifying decal drawn together (later ones win on equal depth), read back over
    // the mask rectangle; a patch far larger than its ink's reach drawn textured only there
    // (Draw_Ink_Then_Depth). Call between Begin_ and End_Decal_Drawing, with the ink boxes
    // of the same decals' Render_Alone when there was one.
    static cv::Mat Render_Merged(std::vector<QVCDecal*>& decals, const QVCGrid& rect,
                                 QVCInkBox& ink_box);
    // Cuts the pure-black object pixels of the merged image into 4-connected blobs, one grid
    // each (blobs one pixel wide or high make none), with ink textures and outline flags
    // when Gen_Texture.
    static void Build_Merged_Grids(const cv::Mat& merged, QVCSampleMask& mask,
                                   QVCDecalGCntr* grids, const QVCDecalGParam& param);
    // Samples every layer from `source` into new window containers appended to `windows`;
    // a layer that fails is reported under `class_name` and skipped. When no layer finds a
    // window (an object of small parts far apart: its rectangle, which sizes the windows, is
    // far larger than any part), one layer of windows sized by its widest part instead; not
    // under the classic pipeline.
    void Sample_Layers(QVCDecalGCntr* source, std::vector<QVCWndGCntr*>& windows,
                       QVCSampleMask* mask, QVCDecalGParam* param, const char* class_name);
};

} // namespace ZarvicImage
