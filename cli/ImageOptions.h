#pragma once

#include "app/JsonWriter.h"
#include "app/QVCImageJob.h"

#include <string>

namespace ZarvicCli {

// The options of one picture as `image` takes them on its command line; `batch` reads its
// rows through the same parser, so a row means exactly what the same command line means.

// Whether `option` (such as "--size") is one of image's options that take a value.
bool Is_Image_Value_Option(const std::string& option);

// Puts one option's value into the job's options; false after Usage_Error with the reason.
bool Parse_Image_Option(const std::string& option, const std::string& value,
                        ZarvicImage::QVCImageJob::Options& o);

// The figures of --report as a "report" member of the object being written.
void Json_Report(ZarvicImage::JsonWriter& json,
                 const ZarvicImage::QVCEmergenceReport::Figures& figures);

} // namespace ZarvicCli
