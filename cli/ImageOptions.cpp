/*
 * Turns the value options of one picture into fields of a job's options, and writes report figures
 * as JSON. A caller first asks whether a name takes a value, fetches that value, then hands both
 * to the parser. The parser tries the options shared with video before its own. A refused value is
 * reported through Usage_Error, and the caller only sees false.
 */
#include "cli/ImageOptions.h"

#include "cli/CliArgs.h"

#include <utility>

namespace ZarvicCli {

namespace {

using ZarvicImage::QVCImageJob;
using ZarvicImage::QVEnumZarvicMode;

// The match is exact and case-sensitive, so "Scene" is refused; on refusal the mode in the options
// stays as it was.
bool Parse_Mode(const std::string& text, QVCImageJob::Options& o)
{
    static const std::pair<const char*, QVEnumZarvicMode> names[] = {
        {"zarvic", QVEnumZarvicMode::Zarvic},
        {"develop", QVEnumZarvicMode::Develop},
        {"scene", QVEnumZarvicMode::Scene},
        {"shaded", QVEnumZarvicMode::Shaded}};
    for (const auto& [name, value] : names)
        if (text == name) {
            o.Mode = value;
            return true;
        }
    Usage_Error("--mode expects zarvic, develop, scene or shaded, got '" + text + "'");
    return false;
}

} // namespace

bool Is_Image_Value_Option(const std::string& option)
{
    // Keep in step with Parse_Image_Option and Parse_Shared_Option: a name missing here is refused
    // by image as unknown, however well it is parsed there.
    static const char* const options[] = {"-o",     "--view",       "--light",
                                          "--mask", "--set",        "--size",
                                          "--difficulty", "--mode", "--seed",
                                          "--yaw",  "--pitch"};
    for (const char* name : options)
        if (option == name)
            return true;
    return false;
}

bool Parse_Image_Option(const std::string& option, const std::string& value,
                        QVCImageJob::Options& o)
{
    bool ok = true;
    // The return value says whether the name was a shared one, and ok whether its value was good.
    // For "--seed abc" the call returns true with ok false, so the result here is false.
    if (Parse_Shared_Option(option, value, o, ok))
        return ok;
    if (option == "--mask")
        o.Mask_File = value;
    else if (option == "--size")
        // Smaller views leave the sampler's object mask without room to work.
        return Parse_Size(option, value, o.Width, o.Height, 64);
    else if (option == "--mode")
        return Parse_Mode(value, o);
    else if (option == "--yaw")
        return Parse_Double(option, value, o.Yaw);
    else if (option == "--pitch")
        return Parse_Double(option, value, o.Pitch);
    // Reached after --mask, but also by a name no branch knows, so ask Is_Image_Value_Option
    // beforehand.
    return true;
}

void Json_Report(ZarvicImage::JsonWriter& json, const ZarvicImage::QVCEmergenceReport::Figures& f)
{
    json.Key("report").Begin_Object()
        .Field("ink_inside", f.Ink_Inside)
        .Field("ink_around", f.Ink_Around)
        .Field("density_ratio", f.Density_Ratio)
        .Field("window", f.Window)
        .Field("windows_inside", f.Windows_Inside)
        .Field("windows_around", f.Windows_Around)
        .Key("auc").Begin_Object()
        .Field("ink_share", f.Auc_Ink_Share)
        .Field("blob_count", f.Auc_Blob_Count)
        .Field("blob_area", f.Auc_Blob_Area)
        .End_Object()
        .Field("auc_best", f.Auc_Best)
        .Field("auc_orientation", f.Auc_Orientation)
        .Field("shading_r", f.Shading_R)
        .Field("outline_covered", f.Outline_Covered)
        .End_Object();
}

} // namespace ZarvicCli
