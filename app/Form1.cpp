#include "app/Form1.h"

#include "app/QVCParamMapper.h"

namespace ZarvicImage {

Form1::Form1(QVOGLPanel::QVOGLPanelControl* panel, QVIToolkit* toolkit)
    : m_OGLPanel(panel),
      m_Toolkit(toolkit),
      mp_ZIParam(std::make_unique<QVCZIParam>()),
      mp_ZVParam(std::make_unique<QVCZVParam>()),
      m_ImageStages(Default_Image_Stages())
{
}

Form1::~Form1() = default;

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
