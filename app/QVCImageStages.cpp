/*
 * Fills the stage tables for an image run and for a video frame from the shared singletons, so
 * separate calls return separate tables that point to the same stage objects. The two tables
 * differ in their samplers and their analyzer and agree on the rest.
 */
#include "app/QVCImageStages.h"

#include "decal/QVCGEMap.h"
#include "decal/QVCRandomTexturer.h"
#include "sampling/QVCMotionSampler.h"
#include "sampling/QVCQuasiSampler.h"
#include "sampling/QVCRandomSampler.h"
#include "sampling/QVCStencilMask.h"
#include "stamp/QVCAnalyzerZI.h"
#include "stamp/QVCAnalyzerZV.h"
#include "stamp/QVCStamperCPP.h"

namespace ZarvicImage {

QVCImageStages Default_Image_Stages()
{
    QVCImageStages stages;
    stages.New_Mask = [] { return new QVCStencilMask(); };
    stages.Sampler = QVCQuasiSampler::InstancePtr();
    stages.Parameterizer = QVCGEMap::InstancePtr();
    // The flag is set when the hook is called, not when the table is built. The map is shared, so
    // the setting stays on it after the run.
    stages.Prepare_Parameterizer = [] { QVCGEMap::InstancePtr()->Trick() = true; };
    stages.Texturer = QVCRandomTexturer::InstancePtr();
    stages.Analyzer = QVCAnalyzerZI::InstancePtr();
    stages.Stamper = QVCStamperCPP::InstancePtr();
    return stages;
}

QVCVideoStages Default_Video_Stages()
{
    QVCVideoStages stages;
    stages.New_Mask = [] { return new QVCStencilMask(); };
    stages.First_Sampler = QVCRandomSampler::InstancePtr();
    stages.Motion_Sampler = QVCMotionSampler::InstancePtr();
    stages.Parameterizer = QVCGEMap::InstancePtr();
    stages.Prepare_Parameterizer = [] { QVCGEMap::InstancePtr()->Trick() = true; };
    stages.Texturer = QVCRandomTexturer::InstancePtr();
    stages.Analyzer = QVCAnalyzerZV::InstancePtr();
    stages.Stamper = QVCStamperCPP::InstancePtr();
    return stages;
}

} // namespace ZarvicImage
