// The decal rendering and merged-blob steps both analyzers share.
#include "stamp/QVCAnalyzer.h"

#include "decal/QVCDecal.h"
#include "param/QVCDecalGParam.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCInkBox.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVGLFinish.h"

#include <GL/glew.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <memory>

namespace ZarvicImage {

using QVUtils::Pnt2d;

// The common gate of Render_Alone and Render_Merged: a decal failing here is neither drawn alone
// nor merged.
bool QVCAnalyzer::is_Qualified(QVCDecal& decal)
{
    return decal.Visible() && decal.Rectangle().is_Valid() && decal.is_Patch_Ready() &&
           decal.is_Texture_Ready();
}

// Must be paired with End_Decal_Drawing, which pops the two attribute stacks and two matrix stacks
// pushed here. The rendering methods rely on the state set up in between.
void QVCAnalyzer::Begin_Decal_Drawing()
{
    QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
    const int* vp = projector->Viewport();
    glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT |
                 GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_LIGHTING_BIT |
                 GL_POLYGON_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT | GL_CLIENT_PIXEL_STORE_BIT);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glMatrixMode(GL_PROJECTION);
    // The attribute stack saves the matrix mode but not the matrices, so these are pushed
    // separately.
    glPushMatrix();
    glLoadMatrixd(projector->ProjectionMatrix());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(projector->ModelviewMatrix());

    // Whatever the scene left on (stencil, culling, alpha test) must not hide ink.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    // A scissor left on would confine glClear as well as drawing; Render_Alone turns it on again
    // for itself.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the write masks, so both must be open or old depth and colour would survive
    // the clears.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The texture alone decides the fragment's colour and alpha, whatever the current colour is.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Blended over the white clear colour, transparent texels stay white and a black texel of
    // alpha 0.5 ends near 128.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    // Rows are packed without padding, as in the matrix Read_Red fills. With the usual alignment
    // of 4, a row of 10 bytes would take 12 and run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
}

void QVCAnalyzer::End_Decal_Drawing()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // The attributes go last, so that the caller's matrix mode comes back after the mode switches
    // above.
    glPopClientAttrib();
    glPopAttrib();
}

void QVCAnalyzer::Draw_Patch(QVCDecal& decal)
{
    glBindTexture(GL_TEXTURE_2D, decal.TextureID());
    decal.Draw_Patch();
    glBindTexture(GL_TEXTURE_2D, 0);
}

cv::Mat QVCAnalyzer::Read_Red(int x, int y, int w, int h)
{
    // White means no ink, so a read that OpenGL rejects yields an empty picture. Row 0 is the
    // lowest row read, because OpenGL counts y upwards.
    cv::Mat red(h, w, CV_8UC1, cv::Scalar(255));
    glFinish();
    glReadPixels(x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, red.data);
    return red;
}

namespace {

using Pixel_Box = QVCInkBox::Box;

// A decal's rectangle in whole pixels.
Pixel_Box Box_Of(QVCDecal& decal)
{
    const QVCGrid& r = decal.Rectangle();
    return {static_cast<int>(r.Corners()[0].x), static_cast<int>(r.Corners()[0].y),
            static_cast<int>(r.Width()), static_cast<int>(r.Height())};
}

// Groups the decals (by index) into drawings of decals whose boxes are pairwise apart, each
// decal in the first drawing it fits.
std::vector<std::vector<std::size_t>> Group_Apart(const std::vector<Pixel_Box>& boxes,
                                                  const std::vector<std::size_t>& order)
{
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i : order) {
        auto fits = [&](const std::vector<std::size_t>& group) {
            for (std::size_t j : group)
                if (boxes[i].Overlaps(boxes[j]))
                    return false;
            return true;
        };
        // First fit: if box 0 overlaps boxes 1 and 2, but those two are apart, the groups are {0}
        // and {1, 2}. Two drawings then serve three decals.
        auto group = std::find_if(groups.begin(), groups.end(), fits);
        if (group == groups.end())
            groups.emplace_back(1, i);
        else
            group->push_back(i);
    }
    return groups;
}

} // namespace

std::vector<QVCAnalyzer::Alone_Read> QVCAnalyzer::Render_Alone(const std::vector<QVCDecal*>& decals,
                                                           QVCInkBox& ink_box)
{
    std::vector<Alone_Read> reads(decals.size());
    std::vector<Pixel_Box> boxes(decals.size());
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < decals.size(); ++i)
        if (decals[i] && is_Qualified(*decals[i])) {
            const Pixel_Box rect = Box_Of(*decals[i]);
            boxes[i] = ink_box.Of(*decals[i], rect);
            // Nothing to ink: one pixel read shows it.
            if (boxes[i].Empty())
                boxes[i] = {rect.x, rect.y, 1, 1};
            drawn.push_back(i);
        }
    glPushAttrib(GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glEnable(GL_SCISSOR_TEST);
    // A group may hold hundreds of decals, and the renderer keeps every queued draw's vertices
    // and bins until it rasterises them (17 MB at the dragon's peak); finishing now and then
    // bounds that. The pixels are the same.
    int queued = 0;
    for (const std::vector<std::size_t>& group : Group_Apart(boxes, drawn)) {
        for (std::size_t i : group) {
            glScissor(boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            Draw_Patch(*decals[i]);
            QVUtils::Finish_Every(queued);
        }
        for (std::size_t i : group)
            reads[i] = {Read_Red(boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h), boxes[i].x,
                        boxes[i].y};
    }
    glPopAttrib();
    return reads;
}

namespace {

// Whether the decal's patch spans so much more than its ink can reach that shading all of
// it costs more than a second, depth-only drawing: faces that run far past their splat, as
// the slivers of a fan.
bool Ink_Far_Smaller(const Pixel_Box& patch, const Pixel_Box& reach)
{
    constexpr long long kFactor = 16;
    const Pixel_Box ink = reach.Intersected(patch);
    return static_cast<long long>(patch.w) * patch.h >
           kFactor * (ink.Empty() ? 0LL : static_cast<long long>(ink.w) * ink.h);
}

} // namespace

void QVCAnalyzer::Draw_Ink_Then_Depth(QVCDecal& decal, const QVCInkBox::Box& reach)
{
    // Within the reach the textured drawing is the one drawing of the patch, fragment for
    // fragment. Outside it every texel is clear, so there the patch only leaves its depth
    // (hiding what later decals draw behind it), and a depth-only drawing leaves the same
    // depths: inside the reach they equal the stored ones and change nothing.
    if (!reach.Empty()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(reach.x, reach.y, reach.w, reach.h);
        Draw_Patch(decal);
        glDisable(GL_SCISSOR_TEST);
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    decal.Draw_Patch();
    glEnable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

cv::Mat QVCAnalyzer::Render_Merged(std::vector<QVCDecal*>& decals, const QVCGrid& rect,
                                   QVCInkBox& ink_box)
{
    // Neighbouring patches lie on the same surface; the offset and less-or-equal let the
    // later decal win where their depths tie.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int drawn = 0;
    QVCInkBox::Box reach;
    for (QVCDecal* decal : decals)
        if (decal && is_Qualified(*decal)) {
            if (ink_box.Reach(*decal, reach) && Ink_Far_Smaller(Box_Of(*decal), reach))
                Draw_Ink_Then_Depth(*decal, reach);
            else
                Draw_Patch(*decal);
            QVUtils::Finish_Every(drawn);
        }
    return Read_Red(static_cast<int>(rect.Corners()[0].x), static_cast<int>(rect.Corners()[0].y),
                    static_cast<int>(rect.Width()), static_cast<int>(rect.Height()));
}

void QVCAnalyzer::Build_Merged_Grids(const cv::Mat& merged, QVCSampleMask& mask,
                                     QVCDecalGCntr* grids, const QVCDecalGParam& param)
{
    const cv::Mat* object = mask.Mask_Image().Matrix();
    const int W = merged.cols, H = merged.rows;
    // The mask image and the rendering are indexed alike, so a size mismatch ends the work without
    // adding grids.
    if (!object || object->cols != W || object->rows != H)
        return;
    const int X0 = static_cast<int>(mask.Rectangle().Corners()[0].x);
    const int Y0 = static_cast<int>(mask.Rectangle().Corners()[0].y);

    // Only object pixels can be filled: the fill mask is 0 exactly there.
    cv::Mat fill(H + 2, W + 2, CV_8UC1, cv::Scalar(255));
    // floodFill wants a mask one pixel larger on each side, hence the shift by 1 here and in the
    // lookups below.
    fill(cv::Rect(1, 1, W, H)).setTo(0, *object == 255);
    cv::Mat label;
    // Floats leave room for more than 256 labels, which the 8-bit picture could not hold.
    merged.convertTo(label, CV_32F);
    std::vector<int> table; // label -> index in the container, -1 for a blob too thin
    const std::size_t first = grids->Grids().size();

    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Only pure black counts as ink here; grey edge pixels belong to no blob.
            if (merged.at<unsigned char>(y, x) != 0)
                continue;
            if (fill.at<unsigned char>(y + 1, x + 1) == 0) {
                cv::Rect c;
                // Spreads to the 4 neighbours of value 0 on the object and writes the label over
                // them, so blobs touching at a corner stay apart. The first label is 0, the same
                // as ink, so it is the 255 left in the fill mask that marks pixels as visited.
                cv::floodFill(label, fill, cv::Point(x, y),
                              cv::Scalar(static_cast<double>(table.size())), &c, cv::Scalar(0),
                              cv::Scalar(0), 4 | cv::FLOODFILL_FIXED_RANGE | (255 << 8));
                if (c.width > 1 && c.height > 1) {
                    auto* grid = new QVCDecalGrid(Pnt2d(c.x + X0, c.y + Y0), c.width, c.height);
                    // The seed pixel is stored here; the scan adds the others when it reaches
                    // them.
                    grid->Points().emplace_back(x - c.x, y - c.y);
                    table.push_back(static_cast<int>(grids->Grids().size()));
                    grids->Grids().push_back(grid);
                } else {
                    // The entry is still needed, because the next label is the table's size.
                    table.push_back(-1);
                }
            } else if (object->at<unsigned char>(y, x) == 255) {
                // The label leads to the blob's grid. If the container already held 5 grids, label
                // 0 maps to index 5.
                const int index = table[static_cast<std::size_t>(label.at<float>(y, x))];
                if (index == -1)
                    continue;
                auto* grid = static_cast<QVCDecalGrid*>(grids->Grids()[index]);
                const int px = x + X0 - static_cast<int>(grid->Corners()[0].x);
                const int py = y + Y0 - static_cast<int>(grid->Corners()[0].y);
                if (px >= 0 && py >= 0 && px < grid->Width() && py < grid->Height())
                    grid->Points().emplace_back(px, py);
            }
        }

    // Without textures the Boundary flags are left untouched too.
    if (!param.Gen_Texture())
        return;
    const double bdist = Boundary_Distance(mask, param);
    // Starts at `first`, so grids already in the container are not processed again.
    for (std::size_t i = first; i < grids->Grids().size(); ++i) {
        auto* grid = static_cast<QVCDecalGrid*>(grids->Grids()[i]);
        grid->Create_Texture();
        const int gx = static_cast<int>(grid->Corners()[0].x) - X0;
        const int gy = static_cast<int>(grid->Corners()[0].y) - Y0;
        grid->Boundary_Flag() = false;
        // Points count from the grid's corner, so gx and gy bring them back to mask positions. One
        // pixel nearer the outline than bdist is enough to flag the blob.
        for (const QVUtils::Pnt2s& p : grid->Points())
            if (Inside_Distance(mask, gx + p.x, gy + p.y) < bdist) {
                grid->Boundary_Flag() = true;
                break;
            }
    }
}

} // namespace ZarvicImage
