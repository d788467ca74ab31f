/*
 * Sets up and tears down the main window's logic and copies parameters between the user-level sets
 * and the current item. The constructor hooks the paint handlers to the panels, and the destructor
 * ends the background reading before the item goes.
 */
#include "app/Form1.h"

#include "app/QVCParamMapper.h"

namespace ZarvicImage {

Form1::Form1(QVOGLPanel::QVOGLPanelControl* panel, QVOGLPanel::QVOGLPanelControl* light_panel,
             QVIToolkit* toolkit)
    : m_OGLPanel(panel),
      m_OGLLightTrack(light_panel),
      m_Toolkit(toolkit),
      mp_ZIParam(std::make_unique<QVCZIParam>()),
      mp_ZVParam(std::make_unique<QVCZVParam>()),
      m_ImageStages(Default_Image_Stages()),
      m_VideoStages(Default_Video_Stages()),
      mp_IOProp(std::make_unique<QVCIOProp>()),
      mp_AIOProp(std::make_unique<QVCAIOProp>())
{
    if (m_OGLPanel)
        m_OGLPanel->Paint = [this] { OGLPanel_Paint(); };
    if (m_OGLLightTrack) {
        // The handler is in place before the light is loaded, and both come after all members are
        // initialized.
        m_OGLLightTrack->Paint = [this] { OGLLightTrack_Paint(); };
        OGLLightTrack_Load();
    }
}

Form1::~Form1()
{
    // The keyframe reader works on the application item, so it has to finish before the item is
    // destroyed.
    Wait_Animation();
    // Textures belong to the main view's context.
    if (mp_AppItem && m_OGLPanel)
        m_OGLPanel->Make_Current();
    mp_AppItem.reset();
}

// Carries the user-level sets into the item's parameter tree; Param_App2Sys is the way back.
void Form1::Param_Sys2App(QVCAppItem* app_item)
{
    if (!app_item || !app_item->CurMeshItem())
        return;
    QVCParamMapper::Param_Sys2App(*mp_ZIParam, *mp_ZVParam, app_item->AppProp(),
                                  app_item->AppParam(), app_item->CurMeshItem()->MeshParam());
}

void Form1::Param_App2Sys(QVCAppItem* app_item)
{
    if (!app_item || !app_item->CurMeshItem())
        return;
    QVCParamMapper::Param_App2Sys(app_item->AppProp(), app_item->AppParam(),
                                  app_item->CurMeshItem()->MeshParam(), *mp_ZIParam,
                                  *mp_ZVParam);
}

} // namespace ZarvicImage
