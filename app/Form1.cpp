#include "app/Form1.h"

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

} // namespace ZarvicImage
