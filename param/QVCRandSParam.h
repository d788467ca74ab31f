#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// What the random and motion samplers read. Cur_Ratio, the fraction of vertices that become
// decals, follows Density and Vertex_Ratio through their setters.
class QVCRandSParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    int Density() const { return m_Density; }
    // Clamps to 0..100, then updates Cur_Ratio.
    void set_Density(int value);
    double Vertex_Ratio() const { return m_VertexRatio; }
    // Updates Cur_Ratio.
    void set_Vertex_Ratio(double value);
    // Density x Vertex_Ratio x 0.01.
    double Cur_Ratio() const { return m_CurRatio; }

    double Radius_Ratio() const { return m_RadiusRatio; }
    void set_Radius_Ratio(double value) { m_RadiusRatio = value; }
    double Depth_Ratio() const { return m_DepthRatio; }
    void set_Depth_Ratio(double value) { m_DepthRatio = value; }
    int Ring_Size() const { return m_RingSize; }
    void set_Ring_Size(int value) { m_RingSize = value; }
    // Video frames after the first: on, every decal stays on its vertex with its radius and
    // only its visibility is redrawn, so the splats move exactly with the surface; surface
    // that comes into view uncovered gets new decals at the sampling density. Off, every
    // decal takes a random walk of 1 .. Ring_Size rings and a new radius each frame.
    bool Ride_Surface() const { return m_RideSurface; }
    void set_Ride_Surface(bool value) { m_RideSurface = value; }
    // Decals are kept at least this many decal radii apart (besides Radius_Ratio average
    // edges), so their ink covers a share of the surface whatever the splat size; 0 keeps
    // only the edge-length distance, under which splats five edges wide overlap into an
    // almost black object. The classic pipeline ignores it.
    double Spacing_Radii() const { return m_SpacingRadii; }
    void set_Spacing_Radii(double value) { m_SpacingRadii = value; }
    // On, video splats are sized by the view as a still picture's are (Importance.View's
    // Radius of the object's larger side on screen, at least its Min_Pixels, times the
    // user-level Splat_Size / 5) once, on the first frame, and every vertex is a candidate,
    // kept Spacing_Radii radii apart (over the square root of Density / 100). Off, radii and
    // distances follow the mesh's average edge (Radius_Ratio, Vertex_Ratio), so a coarse
    // mesh got splats a tenth of its size. The classic pipeline ignores it.
    bool View_Sized() const { return m_ViewSized; }
    void set_View_Sized(bool value) { m_ViewSized = value; }

private:
    void Update_Cur_Ratio();

    int m_Density = 100;
    double m_VertexRatio = 0.1;
    double m_CurRatio = 0.1;
    double m_RadiusRatio = 3.0;
    double m_DepthRatio = 0.01;
    int m_RingSize = 3;
    bool m_RideSurface = true;
    double m_SpacingRadii = 1.3;
    bool m_ViewSized = true;
};

} // namespace ZarvicImage
