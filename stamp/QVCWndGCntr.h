#pragma once

#include "stamp/QVCGridCntr.h"
#include "utils/MathTypes.h"

#include <memory>
#include <vector>

namespace ZarvicImage {

struct QVCObjectLook;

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

    // The share of the object's splats that touch (share or border on) another's ink: how
    // often copies added to the background may touch ink already there. 0 for windows of the
    // object's blobs whole (a video frame's), which never touch one another; 1 when unknown.
    double& Touch_Share() { return m_TouchShare; }
    double Touch_Share() const { return m_TouchShare; }

    // How often a copy of the first tiling may touch ink of a neighbouring tile where tiles
    // meet: the object's Touch_Share for windows of splats; 1 (always) when unknown and for a
    // video frame's windows of whole blobs, whose background came out of smaller and more
    // blobs than the object's when their seams were kept apart.
    double& Seam_Touch_Share() { return m_SeamTouchShare; }
    double Seam_Touch_Share() const { return m_SeamTouchShare; }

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

    // Whether the windows gather the object's blobs whole (a video frame's), not its splats
    // one by one (a still picture's): copies of whole blobs take their own small turns.
    bool& Of_Whole_Blobs() { return m_OfWholeBlobs; }
    bool Of_Whole_Blobs() const { return m_OfWholeBlobs; }

    // The object's look window by window and where it lies, against which the stamper
    // judges the backgrounds it draws; none when not measured (the first drawing is kept).
    std::shared_ptr<const QVCObjectLook>& Look() { return m_Look; }
    const std::shared_ptr<const QVCObjectLook>& Look() const { return m_Look; }

private:
    double m_ObjectInk = -1.0;
    double m_TouchShare = 1.0;
    double m_SeamTouchShare = 1.0;
    bool m_OfWholeBlobs = false;
    std::vector<Bare_Window> m_BareWindows;
    std::shared_ptr<const QVCObjectLook> m_Look;
};

} // namespace ZarvicImage
