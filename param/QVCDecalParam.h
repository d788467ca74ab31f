#pragma once

#include "param/QVCRange.h"

#include <memory>

namespace ZarvicImage {

// Decal size and jitter, read by the samplers and the decal container.
class QVCDecalParam : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCDecalParam();
    ~QVCDecalParam() override;

    // The samplers store how many decals they made; the grid only shows it.
    int Number() const { return m_Number; }
    void set_Number(int value) { m_Number = value; }

    bool Use_Jitter() const { return m_UseJitter; }
    void set_Use_Jitter(bool value) { m_UseJitter = value; }
    QVCRange& Jitter_Range() { return *mp_JitterRange; }
    const QVCRange& Jitter_Range() const { return *mp_JitterRange; }
    // A new random size factor on every read: 1 -/+ a draw from Jitter_Range, or exactly 1
    // without jitter. Takes two draws from the process-wide generator.
    double Jitter_Scale() const;

    // Decal radius in units of the mesh's average edge length.
    double Radius_Ratio() const { return m_RadiusRatio; }
    void set_Radius_Ratio(double value) { m_RadiusRatio = value; }
    double Radius_Scale() const { return m_RadiusScale; }
    void set_Radius_Scale(double value) { m_RadiusScale = value; }
    double Texture_Scale() const { return m_TextureScale; }
    void set_Texture_Scale(double value) { m_TextureScale = value; }
    QVCRange& Imptn_Range() { return *mp_ImptnRange; }
    const QVCRange& Imptn_Range() const { return *mp_ImptnRange; }

    // Maps an importance in [0, 1] onto Imptn_Range.
    double Imptn_Scale(double importance) const;

    // A view-sized splat lies in the plane of the surface under its point; off, in the plane
    // fitted to every patch vertex near it, which on boxy, coarse or thin parts may stand
    // across the surface (the pictures of earlier versions).
    bool Surface_Plane() const { return m_SurfacePlane; }
    void set_Surface_Plane(bool value) { m_SurfacePlane = value; }
    // A view-sized splat grows its patch from a corner of the face it lies on when the vertex
    // nearest to its point has no face there (a separate part, a finer part passing near a
    // large face); off, from that nearest vertex always (the pictures of earlier versions,
    // where such splats could take no ink).
    bool Seen_Face() const { return m_SeenFace; }
    void set_Seen_Face(bool value) { m_SeenFace = value; }
    // A view-sized splat's patch keeps only the faces that come within Patch_Reach times its
    // radius of its point. On a coarse model the faces round the nearest corner include faces
    // behind the surface, which the splat's flat map lays over its own square: drawn alone,
    // the splat printed again on a tetrahedron's back faces, and its copies carried the
    // ghosts. 0: every face round the grown vertices (the pictures of earlier versions).
    double Patch_Reach() const { return m_PatchReach; }
    void set_Patch_Reach(double value) { m_PatchReach = value; }

private:
    int m_Number = 0;
    bool m_UseJitter = true;
    std::unique_ptr<QVCRange> mp_JitterRange;
    double m_RadiusRatio = 5.0;
    double m_RadiusScale = 1.0;
    double m_TextureScale = 1.0;
    std::unique_ptr<QVCRange> mp_ImptnRange;
    bool m_SurfacePlane = true;
    bool m_SeenFace = true;
    double m_PatchReach = 2.0;
};

} // namespace ZarvicImage
