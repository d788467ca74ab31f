#pragma once

#include "stamp/QVCGridCntr.h"
#include "utils/MathTypes.h"

#include <vector>

namespace ZarvicImage {

// Owns window grids, which only refer to decal grids held by a decal-grid container; that
// container must outlive this one.
class QVCWndGCntr : public QVCGridCntr {
public:
    QVCWndGCntr() = default;
    ~QVCWndGCntr() override = default;

    // When Grid: the ink of the decal grids of every window (or the selected one), each
    // window moved by its own display transform and each decal grid by its own when Perturb.
    // The rectangle pass when Rectangle.
    void Render(QVCGCntrPropIT* prop) override;

    // The share of the object's inside covered by ink, which copies of these windows should
    // give the background; negative when unknown (the stamper then copies windows as they are).
    double& Object_Ink() { return m_ObjectInk; }
    double Object_Ink() const { return m_ObjectInk; }

    // Whether the windows gather the object's blobs whole (its merged drawing, as a video
    // frame's do) rather than its splats one by one. Blobs never touch one another on the
    // object, where splats may overlap.
    bool& Whole_Blobs() { return m_WholeBlobs; }
    bool Whole_Blobs() const { return m_WholeBlobs; }

    // Window places on the object that held no splat (corner and side). They are not copied,
    // but the object's ink is measured over them too: the splats of a sparse or thin object
    // are few and every kept window shows one, so measured over the kept windows alone the
    // background would be brought to its splats' ink and not to the object's.
    struct Bare_Window {
        QVUtils::Pnt2d corner;
        int side = 0;
    };
    std::vector<Bare_Window>& Bare_Windows() { return m_BareWindows; }
    const std::vector<Bare_Window>& Bare_Windows() const { return m_BareWindows; }

private:
    double m_ObjectInk = -1.0;
    bool m_WholeBlobs = false;
    std::vector<Bare_Window> m_BareWindows;
};

} // namespace ZarvicImage
