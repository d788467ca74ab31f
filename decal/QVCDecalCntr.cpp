/*
 * Draws the decals of one mesh as an inspection overlay and releases them when the container is
 * cleared. Render runs in two stages: textured patches and centre spheres use the camera matrices
 * already loaded, then the matrices are swapped for a pixel-sized orthographic projection to draw
 * the window markers. The patch pass saves and restores its own GL state, while the marker passes
 * change state freely and rely on Render's surrounding push and pop.
 */
#include "decal/QVCDecalCntr.h"

#include "analysis/QVCAppMesh.h"
#include "param/QVCDecalCntrProp.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVCOGLProjector.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace ZarvicImage {

// During destruction this virtual call runs this class's Clear, not an override in a derived
// class.
QVCDecalCntr::~QVCDecalCntr() { Clear(); }

void QVCDecalCntr::Clear()
{
    QVUtils::Clear_Ptr_Vector(m_Decals);
    m_BaseRadius = 0.0;
    m_SurfaceCandidates.clear();
}

void QVCDecalCntr::Render(QVCAppMesh* mesh, const QVCDecalCntrProp* prop)
{
    if (!mesh || !prop)
        return;
    if (prop->Decal())
        Render_Patches();

    // Markers scale with the model so that they read the same on any mesh.
    const QVMesh::QVCMesh::AABB* box = mesh->get_AABBPtr();
    // A box diagonal of 200 gives spheres of radius 1; without a box the radius is 0.
    const double radius = box ? 0.005 * (box->MaxPoint() - box->MinPoint()).norm() : 0.0;
    // Saves what the marker passes change, including the viewport and the current matrix mode, so
    // the caller gets both back at the final pop.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT |
                 GL_POINT_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT |
                 GL_TRANSFORM_BIT);
    if (prop->Point3D())
        Render_Centres(radius);

    const int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit becomes one pixel with y pointing up: in an 800 by 600 viewport, (400, 300) lands
    // at the centre.
    gluOrtho2D(0.0, vp[2], 0.0, vp[3]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (prop->Point2D())
        Render_Window_Centres();
    if (prop->Rectangle())
        Render_Rectangles(prop->Boundary());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void QVCDecalCntr::Render_Patches()
{
    // Vertex array enables are client state, which glPushAttrib does not cover, so they need this
    // second stack.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT |
                 GL_POLYGON_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Pulled towards the eye so that the patches win against the mesh they lie on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    // Accepting equal depth lets a later decal in the list blend over an earlier one where their
    // patches coincide.
    glDepthFunc(GL_LEQUAL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor3ub(255, 255, 255);
    for (QVCDecal* d : m_Decals) {
        if (!d->Visible() || !d->is_Patch_Ready() || !d->is_Texture_Ready())
            continue;
        glBindTexture(GL_TEXTURE_2D, d->TextureID());
        d->Draw_Patch();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopAttrib();
    glPopClientAttrib();
}

void QVCDecalCntr::Render_Centres(double radius)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3ub(255, 246, 143);
    GLUquadric* quadric = gluNewQuadric();
    for (QVCDecal* d : m_Decals) {
        if (!d->Visible())
            continue;
        const OpenMesh::Vec3d& p = d->Point3D();
        // Isolates the translation, which would otherwise accumulate from one sphere to the next.
        glPushMatrix();
        glTranslated(p[0], p[1], p[2]);
        gluSphere(quadric, radius, 10, 10);
        glPopMatrix();
    }
    gluDeleteQuadric(quadric);
}

void QVCDecalCntr::Render_Window_Centres()
{
    // Keeps the points visible through the mesh; Render's glPopAttrib turns depth testing back on.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glPointSize(5.0f);
    glColor3ub(255, 0, 0);
    glBegin(GL_POINTS);
    for (QVCDecal* d : m_Decals)
        if (d->Visible())
            glVertex2d(d->Point2D()[0], d->Point2D()[1]);
    glEnd();
}

void QVCDecalCntr::Render_Rectangles(bool show_boundary)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // Culling also applies to outlined polygons, so a rectangle wound clockwise could vanish.
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (QVCDecal* d : m_Decals) {
        if (!d->Visible())
            continue;
        // Red needs both the option and the decal's own boundary flag; otherwise the outline is
        // blue.
        if (show_boundary && d->Boundary())
            glColor3d(1.0, 0.0, 0.0);
        else
            glColor3d(0.0, 0.0, 1.0);
        const auto& c = d->Rectangle().Corners();
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k)
            glVertex2d(c[k].x, c[k].y);
        glEnd();
    }
}

} // namespace ZarvicImage
