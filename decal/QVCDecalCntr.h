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

private:
    void Render_Patches();
    void Render_Centres(double radius);
    void Render_Window_Centres();
    void Render_Rectangles(bool show_boundary);

    std::vector<QVCDecal*> m_Decals; // owned
};

} // namespace ZarvicImage
