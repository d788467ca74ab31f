// Form1: drawing the application item in the main view, and the light panel.
#include "app/Form1.h"

#include "analysis/QVCShadeInput.h"
#include "app/QVCShadedRender.h"
#include "stamp/QVCDecalGrid.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVClassic.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace ZarvicImage {

namespace {

// A layer selection outside the list is brought into range and stays corrected in the
// options.
template <class Cntr, class Prop>
void Clamp_Layer(const std::vector<Cntr*>& layers, Prop& prop)
{
    if (layers.empty() || prop.Layer() == -1)
        return;
    const int last = static_cast<int>(layers.size()) - 1;
    prop.set_Layer(std::clamp(prop.Layer(), 0, last));
}

// Draws every container of a layered list, or only the one the options select.
template <class Cntr, class Prop>
void Render_Layers(std::vector<Cntr*>& layers, Prop& prop)
{
    if (layers.empty())
        return;
    Clamp_Layer(layers, prop);
    if (prop.Layer() == -1) {
        for (Cntr* layer : layers)
            layer->Render(&prop);
        return;
    }
    layers[static_cast<std::size_t>(prop.Layer())]->Render(&prop);
}

// Shading and importance follow the current light and creases before the mesh is drawn.
void Prepare_Mesh(QVCMeshItem& item)
{
    QVCAppMesh* mesh = item.Mesh();
    QVCImptSParam& importance = item.MeshParam().Sample().Importance();
    QVCShadeParam& shading = importance.Shading();
    mesh->set_Crease_Angle(shading.Crease_Angle());
    const QVCShadeInput shade = Make_Shade_Input(shading);
    if (shading.Enabled())
        mesh->Request_Shade(&shade);
    if (importance.Silhouette().Enabled() || shading.Enabled()) {
        mesh->Request_Importance(&shade);
        item.Update_VtxColor();
    }
}

void Prepare_And_Render_Mesh(QVCMeshItem& item)
{
    Prepare_Mesh(item);
    // Only the nearest surface may show: without the depth test the faces behind it, drawn
    // later, would paint over it.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    item.Mesh()->Render();
    glPopAttrib();
}

// A unit sphere as the main view sees it, shaded as the shaded drawing shades the model: the
// light panel then shows where the light comes from for the view the user looks at.
void Draw_Lit_Sphere(const QVUtils::Matrix4d& view, const QVUtils::Vec3d& light_vec)
{
    // The light's direction in the view's eye space (the modelview's rotation, without its
    // zoom scale, applied to the direction).
    const double* m = view.Data();
    QVUtils::Vec3d light(m[0] * light_vec.x + m[4] * light_vec.y + m[8] * light_vec.z,
                         m[1] * light_vec.x + m[5] * light_vec.y + m[9] * light_vec.z,
                         m[2] * light_vec.x + m[6] * light_vec.y + m[10] * light_vec.z);
    const double length = light.Length();
    if (length <= 0.0)
        return;
    light = QVUtils::Vec3d(light.x / length, light.y / length, light.z / length);

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1.05, 1.05, -1.05, 1.05, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    constexpr int Steps = 48;
    const auto vertex = [&](double x, double y) {
        const double r2 = x * x + y * y;
        // Points just outside the rim take the rim's normal.
        const double scale = r2 > 1.0 ? 1.0 / std::sqrt(r2) : 1.0;
        const double nx = x * scale, ny = y * scale;
        const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
        const double grey = std::max(0.0, -(light.x * nx + light.y * ny + light.z * nz));
        glColor3d(0.15 + 0.85 * grey, 0.15 + 0.85 * grey, 0.15 + 0.85 * grey);
        glVertex2d(nx, ny);
    };
    glBegin(GL_QUADS);
    for (int i = 0; i < Steps; ++i)
        for (int j = 0; j < Steps; ++j) {
            const double x0 = -1.0 + 2.0 * i / Steps, x1 = -1.0 + 2.0 * (i + 1) / Steps;
            const double y0 = -1.0 + 2.0 * j / Steps, y1 = -1.0 + 2.0 * (j + 1) / Steps;
            // Only cells that reach into the disc; their outer corners fold onto the rim.
            if (std::min(x0 * x0, x1 * x1) + std::min(y0 * y0, y1 * y1) >= 1.0)
                continue;
            vertex(x0, y0);
            vertex(x1, y0);
            vertex(x1, y1);
            vertex(x0, y1);
        }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

QVCStampGCntrProp& Stamp_Display(QVCAppItem& app_item)
{
    QVCStampGCntrProp& stamps = app_item.AppProp().StampGrid_Cntr();
    stamps.set_Perturb(app_item.AppParam().StampGrid().Perturb_SG().Enabled());
    stamps.set_Perturb_DG(app_item.AppParam().StampGrid().Perturb_DG().Enabled());
    return stamps;
}

void Render_Stamps(QVCAppItem& app_item)
{
    Render_Layers(app_item.StampGridCntrs(), Stamp_Display(app_item));
}

// The object's own splats, as the display settings say.
void Render_Splats(QVCAppItem& app_item)
{
    for (QVCMeshItem* item : app_item.Subjects())
        if (item->DecalGridCntr())
            item->DecalGridCntr()->Render(&item->MeshProp().DecalGrid_Cntr());
}

// Ink passes only where the stencil is 0, and leaves the stencil as it is.
void Stencil_Outside_Object()
{
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// The display settings a zarvic drawing uses: every stamp and every enabled merged grid, as
// ink, without outlines.
void Set_Zarvic_Display(QVCAppItem& app_item)
{
    if (!app_item.StampGridCntrs().empty()) {
        QVCStampGCntrProp& stamps = app_item.AppProp().StampGrid_Cntr();
        stamps.set_Grid(true);
        stamps.set_Rectangle(false);
        stamps.set_Selected(-1);
        Clamp_Layer(app_item.StampGridCntrs(), Stamp_Display(app_item));
    }
    for (QVCMeshItem* item : app_item.Subjects()) {
        if (!item->DecalGridCntr())
            continue;
        QVCDecalGCntrProp& grids = item->MeshProp().DecalGrid_Cntr();
        grids.set_Perturb(item->MeshParam().DecalGrid().Perturb().Enabled());
        grids.set_Grid(true);
        grids.set_Rectangle(false);
        grids.set_Boundary(false);
        grids.set_Selected(-1);
    }
}

} // namespace

void Form1::OGLPanel_Paint()
{
    QVUtils::QVCOGLProjector::InstancePtr()->Init_Project();
    Check_Picture_View();
    QVCAppItem* app_item = mp_AppItem.get();
    if (!app_item)
        return;
    QVEnumZarvicMode mode = app_item->AppProp().Zarvic_Mode();
    // The stamps belong to the camera they were made with: with another camera or view size
    // the view shows the model until the picture is made again.
    if (mode == QVEnumZarvicMode::Zarvic && m_PictureStale)
        mode = QVEnumZarvicMode::Scene;
    else if (mode == QVEnumZarvicMode::Zarvic && m_ShowKeptPicture)
        return Draw_Kept_Picture();
    // Nobody reads this repaint's pixels: the settings and the mesh's shading are left as
    // drawing leaves them, and pictures are drawn only where they are read.
    if (m_OGLPanel && !m_OGLPanel->Repaints_Read())
        return Prepare_Unread(app_item, mode);
    Render_In_Mode(app_item, mode);
}

void Form1::Prepare_Unread(QVCAppItem* app_item, QVEnumZarvicMode mode)
{
    if (mode == QVEnumZarvicMode::Zarvic)
        return Set_Zarvic_Display(*app_item);
    if (mode == QVEnumZarvicMode::Shaded)
        return;
    for (QVCMeshItem* item : app_item->Subjects())
        if (item->Mesh())
            Prepare_Mesh(*item);
}

void Form1::Render_In_Mode(QVCAppItem* app_item, QVEnumZarvicMode mode)
{
    switch (mode) {
    case QVEnumZarvicMode::Develop:
        Render_AppItem(app_item);
        break;
    case QVEnumZarvicMode::Zarvic:
        Render_Zarvic(app_item);
        break;
    case QVEnumZarvicMode::Scene:
        Render_Scene(app_item);
        break;
    case QVEnumZarvicMode::Shaded:
        Render_Shaded(app_item);
        break;
    }
}

void Form1::Render_AppItem(QVCAppItem* app_item)
{
    if (!app_item)
        return;
    for (QVCMeshItem* item : app_item->Subjects()) {
        QVCMeshProp& prop = item->MeshProp();
        if (item->Mesh())
            Prepare_And_Render_Mesh(*item);
        if (item->SampleMask())
            item->SampleMask()->Render(&prop.Sample_Mask());
        if (item->DecalCntr())
            item->DecalCntr()->Render(item->Mesh(), &prop.Decal_Cntr());
        QVCDecalGCntrProp& grids = prop.DecalGrid_Cntr();
        grids.set_Perturb(item->MeshParam().DecalGrid().Perturb().Enabled());
        if (item->DecalGridCntr() && grids.Merged())
            item->DecalGridCntr()->Render(&grids);
        if (item->DecalGridCntr2() && grids.Original())
            item->DecalGridCntr2()->Render(&grids);
        Render_Layers(item->WindowGridCntrs(), prop.WindowGrid_Cntr());
    }
    Render_Stamps(*app_item);
}

void Form1::Render_Scene(QVCAppItem* app_item)
{
    if (!app_item)
        return;
    for (QVCMeshItem* item : app_item->Subjects())
        if (item->Mesh())
            Prepare_And_Render_Mesh(*item);
}

void Form1::Render_Shaded(QVCAppItem* app_item)
{
    if (!app_item)
        return;
    for (QVCMeshItem* item : app_item->Subjects()) {
        if (!item->Mesh())
            continue;
        // The light and creases the shading uses, in the mesh's own coordinates.
        QVCShadeParam& shading = item->MeshParam().Sample().Importance().Shading();
        item->Mesh()->set_Crease_Angle(shading.Crease_Angle());
        const QVCShadeInput shade = Make_Shade_Input(shading);
        QVCShadedRender::Render(*item->Mesh(), shade.Light_Vec, shading.Two_Sided());
    }
}

void Form1::Render_Zarvic(QVCAppItem* app_item)
{
    if (!app_item)
        return;
    Set_Zarvic_Display(*app_item);
    const bool mask_object = !app_item->AppProp().See_Through();
    // Binary ink leaves the same pixels in any order. The object's splats are then drawn
    // first, under the stencil test of the stamps, which passes everywhere before the object
    // has written its stencil: splats and stamps share one set of renderer states, and the
    // renderer prepares its shaders for them once instead of twice.
    const bool splats_first = mask_object && QVCDecalGrid::Ink_Is_Binary();
    if (mask_object) {
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                     GL_LIGHTING_BIT | GL_ENABLE_BIT);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_STENCIL_TEST);
        if (splats_first) {
            Stencil_Outside_Object();
            Render_Splats(*app_item);
        }
        // The object writes stencil 1 and its depth, nothing else; stamps then show only
        // where the stencil is still 0.
        glEnable(GL_DEPTH_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (QVCMeshItem* item : app_item->Subjects())
            if (item->Mesh())
                item->Mesh()->Render();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        Stencil_Outside_Object();
    }
    if (!app_item->StampGridCntrs().empty())
        Render_Stamps(*app_item);
    if (mask_object) {
        glDisable(GL_STENCIL_TEST);
        glPopAttrib();
    }
    if (!splats_first)
        Render_Splats(*app_item);
}

void Form1::OGLLightTrack_Load() { Default_Light(); }

Form1::Light_Switches Form1::Current_Light_Switches()
{
    return {QVUtils::g_Classic, QVUtils::g_Light_Yaw, QVUtils::g_Light_Pitch};
}

void Form1::Default_Light(double yaw, double pitch)
{
    m_LightPlaced = Current_Light_Switches();
    if (!m_OGLLightTrack)
        return;
    const auto [classic, light_yaw, light_pitch] = m_LightPlaced;
    const bool turned = !classic && (light_yaw != 0.0 || light_pitch != 0.0);
    // A light turned from the eye follows the framing, so that a model seen from above is
    // lit from above the view as one seen from the front is; the light at the eye keeps the
    // place it always had.
    const QVOGLPanel::QVCCamera::View_Axes axes =
        turned ? m_FramedAxes : QVOGLPanel::QVCCamera::View_Axes{};
    m_OGLLightTrack->Look_At(axes.back.x, axes.back.y, axes.back.z, 0, 0, 0, axes.up.x, axes.up.y,
                             axes.up.z);
    QVOGLPanel::QVCCamera& light = m_OGLLightTrack->Camera();
    if (yaw != 0.0 || pitch != 0.0)
        light.Orbit(yaw, pitch);
    // Orbit turns about the light's own up and side: after the view's orbit these are the
    // orbited view's, so the light keeps its place relative to the view.
    if (turned)
        light.Orbit(light_yaw, light_pitch);
    m_PlacedLight = light;
}

void Form1::Light_For_View(bool framed, bool own_light, double yaw, double pitch)
{
    if (!framed)
        m_FramedAxes = {};
    if (!own_light)
        Default_Light(yaw, pitch);
    else if ((yaw != 0.0 || pitch != 0.0) && m_OGLLightTrack)
        m_OGLLightTrack->Camera().Orbit(yaw, pitch);
}

void Form1::OGLLightTrack_Paint()
{
    QVCAppItem* app_item = mp_AppItem.get();
    if (!app_item || !app_item->CurMeshItem() || !m_OGLLightTrack)
        return;
    m_OGLLightTrack->Make_Current();
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    QVUtils::QVCLight* light =
        app_item->CurMeshItem()->MeshParam().Sample().Importance().Shading().Light();
    // An unread panel only places the light: nobody sees its sphere.
    if (light) {
        light->Update(modelview);
        const bool seen = m_OGLLightTrack->Repaints_Read();
        if (seen && m_OGLPanel)
            Draw_Lit_Sphere(m_OGLPanel->Camera().Modelview_Matrix(), light->Light_Vec());
        else if (seen)
            light->Render();
    }
    if (m_OGLPanel) {
        m_OGLPanel->Make_Current();
        m_OGLPanel->Invalidate();
    }
}

} // namespace ZarvicImage
