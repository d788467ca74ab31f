// Form1: drawing the application item in the main view, and the light panel.
#include "app/Form1.h"

#include "analysis/QVCShadeInput.h"
#include "app/QVCShadedRender.h"
#include "utils/QVCOGLProjector.h"

#include <GL/glew.h>

#include <algorithm>

namespace ZarvicImage {

namespace {

// Draws every container of a layered list, or only the one the options select. A selection
// outside the list is brought into range and stays corrected in the options.
template <class Cntr, class Prop>
void Render_Layers(std::vector<Cntr*>& layers, Prop& prop)
{
    if (layers.empty())
        return;
    if (prop.Layer() == -1) {
        for (Cntr* layer : layers)
            layer->Render(&prop);
        return;
    }
    const int last = static_cast<int>(layers.size()) - 1;
    prop.set_Layer(std::clamp(prop.Layer(), 0, last));
    layers[static_cast<std::size_t>(prop.Layer())]->Render(&prop);
}

// Shading and importance follow the current light before the mesh is drawn.
void Prepare_And_Render_Mesh(QVCMeshItem& item)
{
    QVCAppMesh* mesh = item.Mesh();
    QVCImptSParam& importance = item.MeshParam().Sample().Importance();
    QVCShadeParam& shading = importance.Shading();
    const QVCShadeInput shade = Make_Shade_Input(shading);
    if (shading.Enabled())
        mesh->Request_Shade(&shade);
    if (importance.Silhouette().Enabled() || shading.Enabled()) {
        mesh->Request_Importance(&shade);
        item.Update_VtxColor();
    }
    mesh->Render();
}

void Render_Stamps(QVCAppItem& app_item)
{
    QVCStampGCntrProp& stamps = app_item.AppProp().StampGrid_Cntr();
    stamps.set_Perturb(app_item.AppParam().StampGrid().Perturb_SG().Enabled());
    stamps.set_Perturb_DG(app_item.AppParam().StampGrid().Perturb_DG().Enabled());
    Render_Layers(app_item.StampGridCntrs(), stamps);
}

} // namespace

void Form1::OGLPanel_Paint()
{
    QVUtils::QVCOGLProjector::InstancePtr()->Init_Project();
    QVCAppItem* app_item = mp_AppItem.get();
    if (app_item)
        Render_In_Mode(app_item, app_item->AppProp().Zarvic_Mode());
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
        // The light the per-vertex shading uses, in the mesh's own coordinates.
        const QVCShadeInput shade =
            Make_Shade_Input(item->MeshParam().Sample().Importance().Shading());
        QVCShadedRender::Render(*item->Mesh(), shade.Light_Vec);
    }
}

void Form1::Render_Zarvic(QVCAppItem* app_item)
{
    if (!app_item)
        return;
    const bool mask_object = !app_item->AppProp().See_Through();
    if (mask_object) {
        // The object writes stencil 1 and its depth, nothing else; stamps then show only
        // where the stencil is still 0.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                     GL_LIGHTING_BIT | GL_ENABLE_BIT);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (QVCMeshItem* item : app_item->Subjects())
            if (item->Mesh())
                item->Mesh()->Render();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    if (!app_item->StampGridCntrs().empty()) {
        QVCStampGCntrProp& stamps = app_item->AppProp().StampGrid_Cntr();
        stamps.set_Grid(true);
        stamps.set_Rectangle(false);
        stamps.set_Selected(-1);
        Render_Stamps(*app_item);
    }
    if (mask_object) {
        glDisable(GL_STENCIL_TEST);
        glPopAttrib();
    }
    for (QVCMeshItem* item : app_item->Subjects()) {
        if (!item->DecalGridCntr())
            continue;
        QVCDecalGCntrProp& grids = item->MeshProp().DecalGrid_Cntr();
        grids.set_Perturb(item->MeshParam().DecalGrid().Perturb().Enabled());
        grids.set_Grid(true);
        grids.set_Rectangle(false);
        grids.set_Boundary(false);
        grids.set_Selected(-1);
        item->DecalGridCntr()->Render(&grids);
    }
}

void Form1::OGLLightTrack_Load()
{
    if (m_OGLLightTrack)
        m_OGLLightTrack->Look_At(0, 0, 1, 0, 0, 0, 0, 1, 0);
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
    if (light) {
        light->Update(modelview);
        light->Render();
    }
    if (m_OGLPanel) {
        m_OGLPanel->Make_Current();
        m_OGLPanel->Invalidate();
    }
}

} // namespace ZarvicImage
