// zarvic image: one zarvic picture (or a develop or scene picture) of a model.
#include "app/JsonWriter.h"
#include "app/QVCImageJob.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"

#include <iostream>

namespace ZarvicCli {
namespace {

using ZarvicImage::QVCImageJob;
using ZarvicImage::QVEnumDifficulty;
using ZarvicImage::QVEnumZarvicMode;

bool Parse_Difficulty(const std::string& text, QVCImageJob::Options& o)
{
    static const std::pair<const char*, QVEnumDifficulty> names[] = {
        {"easy", QVEnumDifficulty::Easy},
        {"medium", QVEnumDifficulty::Medium},
        {"hard", QVEnumDifficulty::Hard}};
    for (const auto& [name, value] : names)
        if (text == name) {
            o.Has_Difficulty = true;
            o.Difficulty = value;
            return true;
        }
    Usage_Error("--difficulty expects easy, medium or hard, got '" + text + "'");
    return false;
}

bool Parse_Mode(const std::string& text, QVCImageJob::Options& o)
{
    static const std::pair<const char*, QVEnumZarvicMode> names[] = {
        {"zarvic", QVEnumZarvicMode::Zarvic},
        {"develop", QVEnumZarvicMode::Develop},
        {"scene", QVEnumZarvicMode::Scene}};
    for (const auto& [name, value] : names)
        if (text == name) {
            o.Mode = value;
            return true;
        }
    Usage_Error("--mode expects zarvic, develop or scene, got '" + text + "'");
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
    json.End_Object().End_Object();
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
    return EXIT_DONE;
}

const Command_Registration registration{
    {"image",
     "image MODEL -o OUT [--view F] [--light F] [--size WxH] [--difficulty easy|medium|hard]\n"
     "        [--mode zarvic|develop|scene] [--set PATH=VALUE]... [--seed N] [--mask FILE.png]\n"
     "        [--time] [--json]   one zarvic picture (.eps .svg .pdf traced, .png .bmp raster)",
     Run_Image}};

} // namespace
} // namespace ZarvicCli
