#include "app/QVCImageStages.h"

namespace ZarvicImage {

QVCImageStages Default_Image_Stages()
{
    QVCImageStages stages;
    return stages;
}

} // namespace ZarvicImage
