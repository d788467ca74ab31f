#pragma once

#include <vector>

namespace ZarvicImage {

class QVCGrid;
class QVCDecalGrid;
class QVCGCntrPropIT;

// Owns grids of one kind and draws them with OpenGL in window pixels. The kinds
// (QVCDecalGCntr, QVCWndGCntr, QVCStampGCntr) add no fields and override Render.
class QVCGridCntr {
public:
    QVCGridCntr() = default;
    QVCGridCntr(const QVCGridCntr&) = delete;
    QVCGridCntr& operator=(const QVCGridCntr&) = delete;
    virtual ~QVCGridCntr();

    // Deletes every grid.
    virtual void Clear();
    // Draws with the display options; a null options object draws nothing. Clamps the
    // options' Selected to the grids held and writes it back.
    virtual void Render(QVCGCntrPropIT* prop);

    // Owned.
    std::vector<QVCGrid*>& Grids() { return m_Grids; }
    const std::vector<QVCGrid*>& Grids() const { return m_Grids; }

protected:
    void Clear_Local() {}

    // Selected: -1 stays; a negative value becomes 0 and one past the last grid the last
    // (-1 on an empty container). Written back into the options; returns the clamped value.
    int Clamp_Selected(QVCGCntrPropIT* prop) const;
    // The grids a pass draws: every grid for -1, else the selected one.
    std::vector<QVCGrid*> Drawn_Grids(int selected) const;

    // One outline quad through corners 0-3, with the grid's display transform when xform.
    static void Render_Helper(const QVCGrid* grid, bool xform);
    // One textured quad with the grid's ink; nothing when it has no texture.
    static void Render_Helper(const QVCDecalGrid* grid, bool xform);
    // Whether the grid has an ink texture to draw.
    static bool Has_Ink_Texture(const QVCDecalGrid* grid);
    // The quad of Render_Helper with whatever texture is bound.
    static void Draw_Ink_Quad(const QVCDecalGrid& grid, bool xform);
    // The rectangle pass: red outlines of the drawn grids, perturbed when Perturb is set.
    void Render_Rect(QVCGCntrPropIT* prop, int selected) const;

    // Window-pixel projection over the projector's viewport; false (nothing pushed) when the
    // viewport is empty. End_Pixel_Space pops the attributes and both matrices.
    static bool Begin_Pixel_Space();
    static void End_Pixel_Space();
    // The pass states; each pushes attribute groups that End_Pixel_Space pops.
    static void Set_Outline_State(double r, double g, double b);
    static void Set_Ink_State();

private:
    std::vector<QVCGrid*> m_Grids;
};

} // namespace ZarvicImage
