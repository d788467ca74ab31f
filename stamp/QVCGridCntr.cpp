/*
 * Holds the drawing steps that the container kinds share. A pass runs Begin_Pixel_Space, then one
 * of the Set state functions, then a quad for each drawn grid, then End_Pixel_Space, which undoes
 * both the matrices and the attributes. The selection is clamped before a pass uses it, and
 * Drawn_Grids turns it into the list of grids to draw.
 */
#include "stamp/QVCGridCntr.h"

#include "image/QVCGrid.h"
#include "param/QVCGCntrPropIT.h"
#include "stamp/QVCDecalGrid.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVClassic.h"

#include <GL/glew.h>

namespace ZarvicImage {

QVCGridCntr::~QVCGridCntr() { QVUtils::Clear_Ptr_Vector(m_Grids); }

void QVCGridCntr::Clear()
{
    QVUtils::Clear_Ptr_Vector(m_Grids);
    Clear_Local();
}

void QVCGridCntr::Render(QVCGCntrPropIT* prop)
{
    if (!prop)
        return;
    // Clamping comes before the option test, so the options get a valid selection back even when
    // no rectangle is drawn.
    int selected = Clamp_Selected(prop);
    if (prop->Rectangle())
        Render_Rect(prop, selected);
}

int QVCGridCntr::Clamp_Selected(QVCGCntrPropIT* prop) const
{
    int selected = prop->Selected();
    if (selected != -1) {
        const int count = static_cast<int>(m_Grids.size());
        // The lower bound is applied before the upper one: with three grids -4 becomes 0 and 7
        // becomes 2, while an empty container turns any selection into -1.
        if (selected < 0)
            selected = 0;
        if (selected >= count)
            selected = count - 1;
        prop->set_Selected(selected);
    }
    return selected;
}

std::vector<QVCGrid*> QVCGridCntr::Drawn_Grids(int selected) const
{
    // The returned vector is a copy of the pointers; the grids stay owned by the container.
    if (selected == -1)
        return m_Grids;
    if (selected >= 0 && selected < static_cast<int>(m_Grids.size()))
        return {m_Grids[selected]};
    return {};
}

void QVCGridCntr::Render_Helper(const QVCGrid* grid, bool xform)
{
    if (!grid)
        return;
    if (xform)
        grid->Push_Display_Transform();
    glBegin(GL_QUADS);
    for (const QVUtils::Pnt2d& c : grid->Corners())
        glVertex2d(c.x, c.y);
    glEnd();
    if (xform)
        QVCGrid::Pop_Display_Transform();
}

bool QVCGridCntr::Has_Ink_Texture(const QVCDecalGrid* grid)
{
    // Draw_Ink_Quad reads four texture coordinates without checking, so a shorter list counts as
    // having no texture.
    return grid && grid->TextureID() != 0 && grid->Tex_Coords().size() >= 4;
}

void QVCGridCntr::Render_Helper(const QVCDecalGrid* grid, bool xform)
{
    if (!Has_Ink_Texture(grid))
        return;
    glBindTexture(GL_TEXTURE_2D, grid->TextureID());
    Draw_Ink_Quad(*grid, xform);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void QVCGridCntr::Draw_Ink_Quad(const QVCDecalGrid& grid, bool xform)
{
    if (xform)
        grid.Push_Display_Transform();
    // The corners name the first and last pixel; a texel per pixel needs the quad to reach
    // the far edge of the last one. The classic pipeline squeezed the texture into one pixel
    // less, which thins every blob by a pixel.
    const double reach = QVUtils::g_Classic ? 0.0 : 1.0;
    // Says which corners lie on the far side in x and y. Corners at x = 10 and 14 name five
    // pixels; with a reach of 1 the quad runs from 10 to 15, one pixel for each of five texels.
    static const int kFar[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2d(grid.Tex_Coords()[i].x, grid.Tex_Coords()[i].y);
        glVertex2d(grid.Corners()[i].x + reach * kFar[i][0],
                   grid.Corners()[i].y + reach * kFar[i][1]);
    }
    glEnd();
    if (xform)
        QVCGrid::Pop_Display_Transform();
}

void QVCGridCntr::Render_Rect(QVCGCntrPropIT* prop, int selected) const
{
    if (!Begin_Pixel_Space())
        return;
    Set_Outline_State(1.0, 0.0, 0.0);
    const bool perturb = prop->Perturb();
    for (const QVCGrid* grid : Drawn_Grids(selected))
        Render_Helper(grid, perturb);
    End_Pixel_Space();
}

bool QVCGridCntr::Begin_Pixel_Space()
{
    const int* viewport = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
    // This test comes before any push, so a caller that gets false must return without calling
    // End_Pixel_Space.
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, counted from the viewport's lower left corner, so grid corners can be
    // passed as vertices unchanged.
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    return true;
}

void QVCGridCntr::End_Pixel_Space()
{
    // Pops the attributes pushed by Set_Outline_State or Set_Ink_State, so exactly one of them
    // must run between Begin_Pixel_Space and this call.
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void QVCGridCntr::Set_Outline_State(double r, double g, double b)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT |
                 GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Line mode is what makes the plain quads of Render_Helper come out as outlines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3d(r, g, b);
}

void QVCGridCntr::Set_Ink_State()
{
    glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT |
                 GL_POLYGON_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDepthFunc(GL_LEQUAL);
    // Ink is drawn flat over the view: the mesh's depth, left in the buffer by the stencil
    // pass, would otherwise hide ink wherever the surface is nearer than the ink's plane.
    // The classic pipeline keeps that loss so its pictures stay as they were.
    if (!QVUtils::g_Classic)
        glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // Texels are taken as they are, without the current colour. With the blending below, alpha 255
    // replaces the pixel and alpha 0 leaves it alone.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3d(1.0, 1.0, 1.0);
}

} // namespace ZarvicImage
