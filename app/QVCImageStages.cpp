#include "app/QVCImageStages.h"

#include "decal/QVCGEMap.h"
#include "decal/QVCRandomTexturer.h"
#include "sampling/QVCQuasiSampler.h"
#include "sampling/QVCStencilMask.h"
#include "stamp/QVCAnalyzerZI.h"
#include "stamp/QVCStamperCPP.h"

namespace ZarvicImage {

QVCImageStages Default_Image_Stages()
{
    QVCImageStages stages;
    stages.New_Mask = [] { return new QVCStencilMask(); };
    stages.Sampler = QVCQuasiSampler::InstancePtr();
    stages.Parameterizer = QVCGEMap::InstancePtr();
    stages.Prepare_Parameterizer = [] { QVCGEMap::InstancePtr()->Trick() = true; };
    stages.Texturer = QVCRandomTexturer::InstancePtr();
    stages.Analyzer = QVCAnalyzerZI::InstancePtr();
    stages.Stamper = QVCStamperCPP::InstancePtr();
    return stages;
}

} // namespace ZarvicImage
