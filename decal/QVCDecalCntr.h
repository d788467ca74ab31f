#pragma once

#include "decal/QVCDecal.h"

#include <vector>

namespace ZarvicImage {

class QVCAppMesh;
class QVCDecalCntrProp;

// Owns the decals of one mesh item, in the order the sampler appended them.
class QVCDecalCntr {
public:
    QVCDecalCntr() = default;
    QVCDecalCntr(const QVCDecalCntr&) = delete;
    QVCDecalCntr& operator=(const QVCDecalCntr&) = delete;
    virtual ~QVCDecalCntr();

    // Deletes every decal.
    virtual void Clear();
    // Inspection drawing of the visible decals: textured patches and centre spheres in the
    // current camera, window centres and rectangles in the projector's window pixels. A null
    // mesh or null options draw nothing.
    virtual void Render(QVCAppMesh* mesh, const QVCDecalCntrProp* prop);

    std::vector<QVCDecal*>& Decals() { return m_Decals; }
    // The world radius a video's first frame sized its splats by, from the view; the later
    // frames give the splats they add the same. 0 when the radii follow the edge length.
    double& Base_Radius() { return m_BaseRadius; }
    double Base_Radius() const { return m_BaseRadius; }

    // A point of the surface the first frame drew as a possible decal centre (a face and its
    // corners' weights); later frames put decals on those that the surface's stretching left
    // uncovered, so new splats appear at the same places of the surface on every run.
    struct Surface_Candidate {
        int face = -1;
        OpenMesh::Vec3d weights{0, 0, 0};
        bool placed = false;
    };
    std::vector<Surface_Candidate>& Surface_Candidates() { return m_SurfaceCandidates; }

private:
    void Render_Patches();
    void Render_Centres(double radius);
    void Render_Window_Centres();
    void Render_Rectangles(bool show_boundary);

    std::vector<QVCDecal*> m_Decals; // owned
    double m_BaseRadius = 0.0;
    std::vector<Surface_Candidate> m_SurfaceCandidates;
};

} // namespace ZarvicImage
