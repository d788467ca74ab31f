// zarvic image: one zarvic picture (or a develop or scene picture) of a model.
#include "app/JsonWriter.h"
#include "app/QVCImageJob.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"

#include <cmath>
#include <iostream>

namespace ZarvicCli {
namespace {

using ZarvicImage::QVCImageJob;
using ZarvicImage::QVEnumDifficulty;
using ZarvicImage::QVEnumZarvicMode;

const char* Usage()
{
    return "image MODEL -o OUT [--view F] [--light F] [--size WxH] [--difficulty easy|medium|hard]\n"
           "        [--mode zarvic|develop|scene|shaded] [--set PATH=VALUE]... [--seed N]\n"
           "        [--mask FILE.png] [--report] [--time] [--json]\n"
           "        one zarvic picture (.eps .svg .pdf traced, .png .bmp raster)";
}

bool Parse_Difficulty(const std::string& text, QVCImageJob::Options& o)
{
    o.Has_Difficulty = Parse_Difficulty_Name(text, o.Difficulty);
    return o.Has_Difficulty;
}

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

// Options that take a value, and where the value goes.
bool Parse_Option(const std::string& option, const std::string& value, QVCImageJob::Options& o)
{
    if (option == "-o")
        o.Output = value;
    else if (option == "--view")
        o.View_File = value;
    else if (option == "--light")
        o.Light_File = value;
    else if (option == "--mask")
        o.Mask_File = value;
    else if (option == "--set")
        o.Settings.push_back(value);
    else if (option == "--size")
        // Smaller views leave the sampler's object mask without room to work.
        return Parse_Size(option, value, o.Width, o.Height, 64);
    else if (option == "--difficulty")
        return Parse_Difficulty(value, o);
    else if (option == "--mode")
        return Parse_Mode(value, o);
    else if (option == "--seed") {
        long seed = 0;
        if (!Parse_Int(option, value, 0, 4294967295L, seed))
            return false;
        o.Seed = static_cast<unsigned int>(seed);
    }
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
        .Field("shading_r", f.Shading_R)
        .Field("outline_covered", f.Outline_Covered)
        .End_Object();
}

// One "name: value" line per figure; "none" for a figure that could not be computed.
void Print_Report(const ZarvicImage::QVCEmergenceReport::Figures& f)
{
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
    line("shading_r", f.Shading_R);
    line("outline_covered", f.Outline_Covered);
}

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
    Arg_Cursor cursor(args);
    while (!cursor.Done()) {
        const std::string option = cursor.Take();
        if (option == "--json") {
            json = true;
        } else if (option == "--time") {
            o.Show_Timing = true;
        } else if (option == "--report") {
            o.Report = true;
        } else if (option == "--help" || option == "-h") {
            std::cout << "usage: zarvic " << Usage() << "\n";
            return EXIT_DONE;
        } else if (option == "-o" || option == "--view" || option == "--light" ||
                   option == "--mask" || option == "--set" || option == "--size" ||
                   option == "--difficulty" || option == "--mode" || option == "--seed") {
            auto value = cursor.Next_Value(option);
            if (!value || !Parse_Option(option, *value, o))
                return EXIT_USAGE;
        } else if (!option.empty() && option[0] == '-') {
            return Usage_Error("image: unknown option '" + option + "'");
        } else if (o.Model.empty()) {
            o.Model = option;
        } else {
            return Usage_Error("image: more than one model ('" + option + "')");
        }
    }
    if (o.Model.empty())
        return Usage_Error("image: missing MODEL");

    const QVCImageJob::Result r = QVCImageJob::Run(o);
    if (r.Code != QVCImageJob::DONE) {
        std::cerr << "zarvic: image: " << r.Message << "\n";
        return r.Code == QVCImageJob::BAD_INPUT ? EXIT_USAGE : EXIT_FAILED;
    }
    if (json)
        Print_Json(o, r);
    else if (r.Has_Report)
        Print_Report(r.Report);
    return EXIT_DONE;
}

const Command_Registration registration{{"image", Usage(), Run_Image}};

} // namespace
} // namespace ZarvicCli
