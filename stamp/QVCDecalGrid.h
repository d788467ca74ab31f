#pragma once

#include "image/QVCGrid.h"

#include <memory>
#include <vector>

namespace ZarvicImage {

// A black ink shape over its rectangle, held as the list of its ink pixels and as an RGBA
// texture. Owns the texture unless Share_Texture is set.
class QVCDecalGrid : public QVCGrid {
public:
    QVCDecalGrid() = default;
    QVCDecalGrid(const Pnt2d& lb, double width, double height) : QVCGrid(lb, width, height) {}
    // Copies every field, texture name and flags included; the XForm starts at zero. The copy
    // must set Share_Texture unless it is to own the texture in place of the original.
    QVCDecalGrid(const QVCDecalGrid& other);
    QVCDecalGrid& operator=(const QVCDecalGrid&) = delete;
    // Deletes the texture when it is its own.
    ~QVCDecalGrid() override;

    // Forgets the texture name without deleting the texture.
    void Clear() override;

    // Makes the ink texture from Points: RGBA8, opaque black on the points, transparent white
    // elsewhere, row 0 at the bottom, clamped, nearest (linear in the classic pipeline),
    // border (1, 1, 1, 0); sized like the grid
    // when the driver takes non-power-of-two textures, else in powers of two, with Tex_Coords
    // to match. Replaces a texture of its own. Needs a current OpenGL context; false when the
    // grid is empty or OpenGL refuses.
    bool Create_Texture();
    // Deletes the texture when it is its own and forgets its name.
    void Release_Texture();

    // Whether every pixel an ink texture gives is either opaque black or fully transparent:
    // nearest texels, not blends of neighbours. Drawn with alpha blending, such quads then
    // leave the same pixels in any order.
    static bool Ink_Is_Binary();

    // Whether ink textures are made in the grid's own size: OpenGL 2.0, or 1.4 with
    // ARB_texture_non_power_of_two, and power-of-two sizes not forced.
    static bool is_NPOT_Texture();
    // Makes every later ink texture use power-of-two sizes whatever the driver offers.
    static void Force_Power_Of_Two(bool on) { ms_ForcePowerOfTwo = on; }

    // The number of ink pixels.
    int Texture_Area() const { return static_cast<int>(m_Points->size()); }

    unsigned int& TextureID() { return m_TextureID; }
    unsigned int TextureID() const { return m_TextureID; }
    // Texture coordinates of corners 0-3.
    std::vector<Pnt2d>& Tex_Coords() { return m_TexCoords; }
    const std::vector<Pnt2d>& Tex_Coords() const { return m_TexCoords; }
    // The ink pixels as (column, row) offsets from corner 0. Copies of a grid share them
    // until one is changed (the non-const form gives the grid a list of its own).
    std::vector<QVUtils::Pnt2s>& Points();
    const std::vector<QVUtils::Pnt2s>& Points() const { return *m_Points; }
    bool& Share_Texture() { return m_ShareTexture; }
    bool Share_Texture() const { return m_ShareTexture; }
    // A stamp-grid container draws the grid only when set.
    bool& Stamp_Flag() { return m_StampFlag; }
    bool Stamp_Flag() const { return m_StampFlag; }
    // The grid lies near the object's outline.
    bool& Boundary_Flag() { return m_BoundaryFlag; }
    bool Boundary_Flag() const { return m_BoundaryFlag; }
    // Displayed by its container and gathered by windows; cleared by the area filter.
    bool& Enabled() { return m_Enabled; }
    bool Enabled() const { return m_Enabled; }

protected:
    void Clear_Local();

private:
    static inline bool ms_ForcePowerOfTwo = false;

    unsigned int m_TextureID = 0;
    std::vector<Pnt2d> m_TexCoords;
    std::shared_ptr<std::vector<QVUtils::Pnt2s>> m_Points =
        std::make_shared<std::vector<QVUtils::Pnt2s>>();
    bool m_ShareTexture = false;
    bool m_StampFlag = false;
    bool m_BoundaryFlag = false;
    bool m_Enabled = true;
};

} // namespace ZarvicImage
