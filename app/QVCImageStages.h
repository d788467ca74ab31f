#pragma once

#include <functional>

namespace ZarvicImage {

class QVCSampleMask;
class QVCSampler;
class QVCParameterizer;
class QVCTexturer;
class QVCAnalyzer;
class QVCStamper;

// The stage objects one zarvic-image run uses. Form1 takes them from here rather than naming
// the singletons in each stage function, so tests can run the driver with stages of their own.
struct QVCImageStages {
    std::function<QVCSampleMask*()> New_Mask; // a new, empty mask for each run
    QVCSampler* Sampler = nullptr;
    QVCParameterizer* Parameterizer = nullptr;
    std::function<void()> Prepare_Parameterizer; // called before every parameterisation
    QVCTexturer* Texturer = nullptr;
    QVCAnalyzer* Analyzer = nullptr;
    QVCStamper* Stamper = nullptr;
};

// The stage objects of one video frame: a sampler for the first frame (new splats) and one for
// the frames after it (the splats move with the surface).
struct QVCVideoStages {
    std::function<QVCSampleMask*()> New_Mask;
    QVCSampler* First_Sampler = nullptr;
    QVCSampler* Motion_Sampler = nullptr;
    QVCParameterizer* Parameterizer = nullptr;
    std::function<void()> Prepare_Parameterizer;
    QVCTexturer* Texturer = nullptr;
    QVCAnalyzer* Analyzer = nullptr;
    QVCStamper* Stamper = nullptr;
};

QVCVideoStages Default_Video_Stages();

// The stages of the product (the process-wide stage singletons). A stage not yet available in
// this build is left empty, and a run stops there with that stage's failure report.
QVCImageStages Default_Image_Stages();

} // namespace ZarvicImage
