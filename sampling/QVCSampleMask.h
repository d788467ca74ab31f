#pragma once

#include "image/QVCCntrData.h"
#include "image/QVCCvData.h"
#include "image/QVCGrid.h"

#include <cstddef>
#include <vector>

namespace ZarvicImage {

class QVCAppMesh;
class QVCSampleMaskProp;

// Where the object lies in the current view, in window pixels: its bounding rectangle, a mask
// of its pixels and their number, its outline, the distance of every pixel to the outline
// (inside the rectangle) and to the object (over the whole view), and per-pixel depth.
// The base bounds the object from the mesh's box and derives the distance images; a subclass
// decides which pixels belong to the object. Every image has row 0 at the bottom, as OpenGL
// reads pixels back.
class QVCSampleMask {
public:
    QVCSampleMask();
    QVCSampleMask(const QVCSampleMask&) = delete;
    QVCSampleMask& operator=(const QVCSampleMask&) = delete;
    virtual ~QVCSampleMask();

    virtual bool Intersect_Mask(double x, double y) = 0;
    virtual bool Create_Specific(QVCAppMesh* mesh, int flags) = 0;

    // Builds the mask of a mesh seen by the projector's camera; flags 2 also captures depth.
    // The OpenGL context of the view must be current, with depth and stencil buffers.
    bool Create(QVCAppMesh* mesh, int flags);
    // First guess of the rectangle: the projected bounding box, clamped to the viewport.
    bool Create_Rect(QVCAppMesh* mesh, int flags);
    // The inside distances from Mask_Image; the view's distances (Object_Distances) are made
    // when first asked for, with the viewport of this call.
    bool Create_Aux();

    void Clear();
    bool is_Valid() const { return m_Rectangle.is_Valid(); }
    // Inside the rectangle and on the object.
    bool Intersect(double x, double y);
    // Of the points (x0 + i, y0 + j), i and j = 0, 1, ... while x <= x1 and y <= y1: how many
    // there are (`all`) and how many Intersect (`inside`).
    virtual void Count_Inside(double x0, double y0, double x1, double y1, std::size_t& inside,
                              std::size_t& all);
    // Window depth (0 near, 1 far) of the pixel at window position (x, y).
    bool get_Depth(double x, double y, float& depth) const;

    QVCGrid& Rectangle() { return m_Rectangle; }
    const QVCGrid& Rectangle() const { return m_Rectangle; }
    unsigned int Area() const { return m_Area; }
    QVCCvData& Mask_Image() { return m_MaskImage; }
    QVCCvData& Dist_Image() { return m_DistImage; }
    // The diameter of the largest disc inside the object, in pixels: twice the largest value
    // of Dist_Image (0 without it).
    double Widest_Part();
    // The store of the view's distances to the object: empty until Object_Distances fills it
    // (or a caller sets it).
    QVCCvData& Dist2_Image() { return m_Dist2Image; }
    // Float, viewport-sized, pixel (0, 0) at the viewport's origin: every view pixel's
    // distance to the nearest object pixel. Made on first use (only the classic stamping
    // filter reads it); null without a mask.
    const cv::Mat* Object_Distances();
    QVCCvData& Silho_Image() { return m_SilhoImage; }
    QVCCntrData& Contour() { return m_Contour; }
    const std::vector<float>& Depth_Map() const { return m_DepthMap; }

    // Inspection overlays in window pixels; null draws nothing.
    void Render(const QVCSampleMaskProp* prop);

protected:
    QVCGrid m_Rectangle;
    std::vector<float> m_DepthMap; // per rectangle pixel; empty unless captured
    unsigned int m_Area = 0;
    QVCCvData m_MaskImage;   // 8-bit, 255 on the object; given as an image
    QVCCvData m_DistImage;   // float, distance to the nearest pixel off the object
    QVCCvData m_Dist2Image;  // float, view-sized, distance to the nearest object pixel
    QVCCvData m_SilhoImage;  // 8-bit band along the outline, stored by the importance sampler
    QVCCntrData m_Contour;   // points relative to corner 0 of the rectangle
    int m_AuxViewport[4] = {0, 0, 0, 0}; // the viewport of Create_Aux
    bool m_HasAuxViewport = false;

private:
    cv::Mat Inside_Distances(const cv::Mat& mask, const int* viewport) const;
    void Make_Object_Distances();
    void Render_Mask();
    void Render_Rectangle();
    void Render_Contour();
    void Render_Break();
};

} // namespace ZarvicImage
