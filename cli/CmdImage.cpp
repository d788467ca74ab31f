// zarvic image: one zarvic picture (or a develop or scene picture) of a model.
#include "app/JsonWriter.h"
#include "app/QVCImageJob.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/ImageOptions.h"

#include <cmath>
#include <iostream>

namespace ZarvicCli {
namespace {

using ZarvicImage::QVCImageJob;

// Registered below as the command's synopsis, so it has to begin with the command's own name: main
// puts "usage: zarvic " in front of it for --help. The later lines carry their own indentation
// because the text is printed as it stands.
const char* Usage()
{
    return "image MODEL -o OUT [--view F] [--light F] [--size WxH] [--difficulty easy|medium|hard]\n"
           "        [--mode zarvic|develop|scene|shaded] [--set PATH=VALUE]... [--seed N]\n"
           "        [--yaw D] [--pitch D] [--mask FILE.png] [--report] [--time] [--json]\n"
           "        one zarvic picture (.eps .svg .pdf traced, .png .bmp raster)";
}

// One "name: value" line per figure; "none" for a figure that could not be computed.
void Print_Report(const ZarvicImage::QVCEmergenceReport::Figures& f)
{
    // The figure goes out at std::cout's current precision; NaN is tested first so that the word
    // "none" stands in the value's place.
    auto line = [](const char* name, double value) {
        std::cout << name << ": ";
        if (std::isnan(value))
            std::cout << "none";
        else
            std::cout << value;
        std::cout << "\n";
    };
    line("ink_inside", f.Ink_Inside);
    line("ink_around", f.Ink_Around);
    line("density_ratio", f.Density_Ratio);
    line("window", f.Window);
    line("windows_inside", f.Windows_Inside);
    line("windows_around", f.Windows_Around);
    line("auc_ink_share", f.Auc_Ink_Share);
    line("auc_blob_count", f.Auc_Blob_Count);
    line("auc_blob_area", f.Auc_Blob_Area);
    line("auc_best", f.Auc_Best);
    line("auc_orientation", f.Auc_Orientation);
    line("shading_r", f.Shading_R);
    line("outline_covered", f.Outline_Covered);
}

// Writes one object for a finished picture. Output, size and seed come from the options as parsed,
// while decals, timings and report come from the result, so call it only after the job returned
// DONE.
void Print_Json(const QVCImageJob::Options& o, const QVCImageJob::Result& r)
{
    ZarvicImage::JsonWriter json(std::cout);
    json.Begin_Object()
        .Field("output", o.Output)
        .Field("width", o.Width)
        .Field("height", o.Height)
        .Field("seed", o.Seed)
        .Field("decals", static_cast<unsigned long>(r.Decals));
    if (!o.Mask_File.empty())
        json.Field("mask", o.Mask_File);
    // Written even when no timings were recorded, as an empty object, so a reader can count on the
    // key. Mask and report, in contrast, are left out when absent.
    json.Key("seconds").Begin_Object();
    for (const auto& [label, seconds] : r.Seconds)
        json.Field(label, seconds);
    json.End_Object();
    if (r.Has_Report)
        Json_Report(json, r.Report);
    json.End_Object();
    std::cout << "\n";
}

int Run_Image(const Args& args)
{
    QVCImageJob::Options o;
    bool json = false;
    Arg_Cursor cursor(args, Arg_Cursor::With_Operands);
    while (!cursor.Done()) {
        const std::string option = cursor.Take();
        // Must come before the option names are compared: after a "--" the cursor calls everything
        // a file name, so in "image -o a.png -- --json" the last word is the model.
        if (cursor.Is_Operand(option)) {
            if (!o.Model.empty())
                return Usage_Error("image: more than one model ('" + option + "')");
            o.Model = option;
        } else if (option == "--json") {
            json = true;
        } else if (option == "--time") {
            o.Show_Timing = true;
        } else if (option == "--report") {
            o.Report = true;
        } else if (Is_Image_Value_Option(option)) {
            auto value = cursor.Next_Value(option);
            // No message is added here, since both calls have already given their reason through
            // Usage_Error.
            if (!value || !Parse_Image_Option(option, *value, o))
                return EXIT_USAGE;
        } else {
            return Usage_Error("image: unknown option '" + option + "'");
        }
    }
    if (o.Model.empty())
        return Usage_Error("image: missing MODEL");

    const QVCImageJob::Result r = QVCImageJob::Run(o);
    if (r.Code != QVCImageJob::DONE) {
        std::cerr << "zarvic: image: " << r.Message << "\n";
        // Bad input shares status 2 with a mistyped command line; any other code that is not DONE
        // gives 1.
        return r.Code == QVCImageJob::BAD_INPUT ? EXIT_USAGE : EXIT_FAILED;
    }
    // --json wins over the plain listing and carries the report inside its object. With neither
    // --json nor a report, nothing is printed here on success.
    if (json)
        Print_Json(o, r);
    else if (r.Has_Report)
        Print_Report(r.Report);
    return EXIT_DONE;
}

// Constructed before main runs, which is how main finds the command in the registry without naming
// it.
const Command_Registration registration{{"image", Usage(), Run_Image}};

} // namespace
} // namespace ZarvicCli
