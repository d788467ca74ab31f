// zarvic video: one zarvic picture per frame of a keyframed mesh, to files or a video.
#include "app/JsonWriter.h"
#include "app/QVCVideoJob.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/ProgressDisplay.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace ZarvicCli {
namespace {

using ZarvicImage::QVCVideoJob;

// "A-B" or a single frame "A".
bool Parse_Range(const std::string& text, QVCVideoJob::Options& o)
{
    // The text is split at the first dash: "12-40" gives 12 and 40, while "7" has no dash and
    // serves as both ends. With "3-" the second part is empty and goes to Parse_Int like that.
    const std::size_t dash = text.find('-');
    long first = 0, last = 0;
    const std::string a = text.substr(0, dash);
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    // The upper limit lies below 2147483647, the largest 32-bit int, so the casts further down
    // keep the value.
    if (!Parse_Int("--frames", a, 0, 1000000000L, first) ||
        !Parse_Int("--frames", b, 0, 1000000000L, last))
        return false;
    // Equal ends are allowed: "7-7" means the same as "7".
    if (last < first) {
        Usage_Error("--frames " + text + ": the last frame comes before the first");
        return false;
    }
    // The options are touched only once both numbers and their order have passed, so a refused
    // range leaves them as they were.
    o.Has_Range = true;
    o.First = static_cast<int>(first);
    o.Last = static_cast<int>(last);
    return true;
}

// The shared options get the first try, and their verdict comes back through ok. A name that no
// branch knows falls through to true, so the caller must filter the names beforehand, as Run_Video
// does with its list.
bool Parse_Option(const std::string& option, const std::string& value, QVCVideoJob::Options& o)
{
    bool ok = true;
    if (Parse_Shared_Option(option, value, o, ok))
        return ok;
    if (option == "--mask")
        o.Mask_Pattern = value;
    else if (option == "--scene")
        o.Scene_Pattern = value;
    else if (option == "--size")
        return Parse_Size(option, value, o.Width, o.Height);
    else if (option == "--frames")
        return Parse_Range(value, o);
    else if (option == "--yaw")
        return Parse_Double(option, value, o.Yaw);
    else if (option == "--pitch")
        return Parse_Double(option, value, o.Pitch);
    else if (option == "--fps") {
        if (!Parse_Double(option, value, o.Fps))
            return false;
        // Put as a negated range test so that NaN is refused too: comparisons with it are false,
        // and a plain "below or above" test would let it through.
        if (!(o.Fps > 0.0 && o.Fps <= 1000.0)) {
            Usage_Error("--fps expects a rate above 0 and up to 1000, got '" + value + "'");
            return false;
        }
    }
    return true;
}

// The output name, size and seed come from the options, the frame figures and timings from the
// result.
void Print_Json(const QVCVideoJob::Options& o, const QVCVideoJob::Result& r)
{
    ZarvicImage::JsonWriter json(std::cout);
    json.Begin_Object()
        .Field("output", o.Output)
        .Field("frames", r.Frames)
        .Field("first", r.First)
        .Field("last", r.Last)
        .Field("total_frames", r.Total_Frames)
        .Field("width", o.Width)
        .Field("height", o.Height)
        .Field("seed", o.Seed)
        .Field("fps", r.Fps)
        .Field("seconds", r.Seconds);
    // The medians form a nested object with one member per stage label, so the set of members
    // depends on the run. It has to be closed before the outer object.
    json.Key("stage_medians").Begin_Object();
    for (const auto& [label, seconds] : r.Stage_Medians)
        json.Field(label, seconds);
    json.End_Object().End_Object();
    std::cout << "\n";
}

int Run_Video(const Args& args)
{
    QVCVideoJob::Options o;
    bool json = false, quiet = false;
    Arg_Cursor cursor(args, Arg_Cursor::With_Operands);
    while (!cursor.Done()) {
        const std::string option = cursor.Take();
        // Operands may stand between options; they are kept in command-line order.
        if (cursor.Is_Operand(option)) {
            o.Inputs.push_back(option);
        } else if (option == "--json") {
            json = true;
        } else if (option == "--quiet") {
            quiet = true;
        } else if (option == "-o" || option == "--view" || option == "--light" ||
                   option == "--mask" || option == "--scene" || option == "--set" ||
                   option == "--size" || option == "--difficulty" || option == "--frames" ||
                   option == "--fps" || option == "--seed" || option == "--yaw" ||
                   option == "--pitch") {
            // An option with a value needs an entry in the list above as well as a branch in the
            // parser; without the entry it is answered as unknown. The missing-value test comes
            // first, so an empty result is never dereferenced.
            auto value = cursor.Next_Value(option);
            if (!value || !Parse_Option(option, *value, o))
                return EXIT_USAGE;
        } else {
            return Usage_Error("video: unknown option '" + option + "'");
        }
    }
    if (o.Inputs.empty())
        return Usage_Error("video: missing CONFIG.zv or keyframe models");

    const Progress_Display display(quiet, "frame", "frames/s");
    // The callback holds the display by reference, so the display has to outlive the run.
    const QVCVideoJob::Result r =
        QVCVideoJob::Run(o, [&display](int done, int total, double s) { display(done, total, s); });
    // Bad input gives the same status as a usage error, 2, and any other failure 1. Either way the
    // JSON is left out, so standard output gets no report of a run that did not finish.
    if (r.Code != QVCVideoJob::DONE) {
        std::cerr << "zarvic: video: " << r.Message << "\n";
        return r.Code == QVCVideoJob::BAD_INPUT ? EXIT_USAGE : EXIT_FAILED;
    }
    if (json)
        Print_Json(o, r);
    return EXIT_DONE;
}

const Command_Registration registration{
    {"video",
     "video CONFIG.zv | KEY0.obj KEY1.obj... -o OUT [--view F] [--light F] [--size WxH]\n"
     "        [--yaw D] [--pitch D] [--difficulty easy|medium|hard] [--set PATH=VALUE]...\n"
     "        [--seed N] [--mask PATTERN] [--scene PATTERN] [--frames A-B] [--fps F]\n"
     "        [--quiet] [--json]\n"
     "        every frame of a zarvic video (OUT: f_%03d.eps/.svg/.pdf/.png/.bmp, or .mp4, .gif)",
     Run_Video}};

} // namespace
} // namespace ZarvicCli
