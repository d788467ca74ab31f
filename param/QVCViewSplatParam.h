#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Splats sized and spaced in pixels of the view, in proportion to the object's size on the
// screen, so a coarse and a fine mesh of the same object, near or far, give the same picture.
// Read by the importance sampler unless the classic pipeline is chosen (AppParam.Classic), and
// by a video's first frame (Random.View_Sized).
class QVCViewSplatParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    // Splat radius as a share of the longer side of the object's rectangle on the screen, at
    // Decal.Radius_Ratio 5 (the radius follows Radius_Ratio / 5, so the user-level Splat_Size
    // keeps its meaning).
    double Radius() const { return m_Radius; }
    void set_Radius(double value) { m_Radius = value; }
    // The radius is never below this many pixels: smaller splats print as specks (the
    // tracer drops blobs of up to 10 pixels) and tell nothing of the surface.
    double Min_Pixels() const { return m_MinPixels; }
    void set_Min_Pixels(double value) { m_MinPixels = value; }
    // The radius in pixels for an object `side` pixels across at the user-level size
    // Decal.Radius_Ratio: Radius of the side, at least Min_Pixels, times Radius_Ratio / 5.
    double Splat_Pixels(double side, double radius_ratio) const
    {
        return (m_Radius * side > m_MinPixels ? m_Radius * side : m_MinPixels) *
               (radius_ratio > 0.0 ? radius_ratio / 5.0 : 0.0);
    }
    // Mean distance between splat centres where importance is full, in splat radii (at
    // Density 100; the spacing follows sqrt(100 / Density)).
    double Spacing() const { return m_Spacing; }
    void set_Spacing(double value) { m_Spacing = value; }
    // Importance of the most brightly lit surface (0..1): lit regions stay sparse, not empty.
    double Floor() const { return m_Floor; }
    void set_Floor(double value) { m_Floor = value; }
    // Stretch the darkness over the object's own range (2nd to 98th percentile), so an object
    // lit almost evenly still shows its shading.
    bool Stretch() const { return m_Stretch; }
    void set_Stretch(bool value) { m_Stretch = value; }
    // The narrowest range (greys of 255) the stretch starts from: a narrower one is widened
    // around its place in the full scale, so an evenly shaded object keeps the importance of
    // its own darkness instead of the full importance everywhere. 0: no floor.
    double Stretch_Range() const { return m_StretchRange; }
    void set_Stretch_Range(double value) { m_StretchRange = value; }
    // The most of the object the splats are expected to ink (0..1): where the importance
    // would ink more, the splats are spaced wider until they ink this much. A picture mostly
    // black hides nothing: its white gaps and the halo around the object draw the shape. 1:
    // no limit.
    double Most_Ink() const { return m_MostInk; }
    void set_Most_Ink(double value) { m_MostInk = value; }
    // Splat radius factor at the floor importance; full importance gives factor 1.
    double Size_Floor() const { return m_SizeFloor; }
    void set_Size_Floor(double value) { m_SizeFloor = value; }
    // Importance the band along the outline adds (0..1); 0 leaves the outline to the shading.
    double Band_Weight() const { return m_BandWeight; }
    void set_Band_Weight(double value) { m_BandWeight = value; }

private:
    double m_Radius = 0.025;
    double m_MinPixels = 6.0;
    double m_Spacing = 0.7;
    double m_Floor = 0.2;
    double m_SizeFloor = 0.7;
    bool m_Stretch = true;
    double m_StretchRange = 64.0;
    double m_MostInk = 0.5;
    double m_BandWeight = 0.0;
};

} // namespace ZarvicImage
