// zarvic batch: many pictures from a manifest, in worker processes that keep their OpenGL
// contexts from one picture to the next.
#include "app/JsonReader.h"
#include "app/JsonWriter.h"
#include "app/QVCImageJob.h"
#include "cli/BatchManifest.h"
#include "cli/BatchRunner.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/ImageOptions.h"
#include "cli/ProgressDisplay.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace ZarvicCli {
namespace {

namespace fs = std::filesystem;
using ZarvicImage::JsonWriter;
using ZarvicImage::QVCImageJob;
using Row = Batch_Manifest::Row;

const char* Usage()
{
    return "batch MANIFEST [--jobs N] [--shard I/N] [--force] [--quiet]\n"
           "        one picture per manifest line: a JSON object with image's options as keys\n"
           "        (model, out, view, light, size, difficulty, mode, set, seed, yaw, pitch, mask, report);\n"
           "        one JSON result line per row on stdout";
}

struct Batch_Options {
    std::string Manifest;
    int Jobs = 0; // 0: one per core
    long Shard = 0;
    long Shards = 1;
    bool Force = false;
    bool Quiet = false;
};

bool Parse_Shard(const std::string& text, Batch_Options& b)
{
    const auto slash = text.find('/');
    if (slash == std::string::npos) {
        Usage_Error("--shard expects I/N, got '" + text + "'");
        return false;
    }
    return Parse_Int("--shard N", text.substr(slash + 1), 1, 1000000, b.Shards) &&
           Parse_Int("--shard I", text.substr(0, slash), 0, b.Shards - 1, b.Shard);
}

int Parse_Command_Line(const Args& args, Batch_Options& b)
{
    Arg_Cursor cursor(args, Arg_Cursor::With_Operands);
    while (!cursor.Done()) {
        const std::string option = cursor.Take();
        if (cursor.Is_Operand(option)) {
            if (!b.Manifest.empty())
                return Usage_Error("batch: more than one manifest ('" + option + "')");
            b.Manifest = option;
        } else if (option == "--force") {
            b.Force = true;
        } else if (option == "--quiet") {
            b.Quiet = true;
        } else if (option == "--jobs") {
            auto value = cursor.Next_Value(option);
            long jobs = 0;
            if (!value || !Parse_Int(option, *value, 1, 1024, jobs))
                return EXIT_USAGE;
            b.Jobs = static_cast<int>(jobs);
        } else if (option == "--shard") {
            auto value = cursor.Next_Value(option);
            if (!value || !Parse_Shard(*value, b))
                return EXIT_USAGE;
        } else {
            return Usage_Error("batch: unknown option '" + option + "'");
        }
    }
    if (b.Manifest.empty())
        return Usage_Error("batch: missing MANIFEST");
    return -1; // go on
}

// The result line of a row: row, out, status, seconds, and the reason or the report.
std::string Result_Line(const Row& row, const char* status, double seconds,
                        const std::string& error, const QVCImageJob::Result* made = nullptr)
{
    std::ostringstream line;
    JsonWriter json(line, JsonWriter::One_Line);
    json.Begin_Object()
        .Field("row", row.Index)
        .Field("out", row.Options.Output)
        .Field("status", status)
        .Field("seconds", seconds);
    if (!error.empty())
        json.Field("error", error);
    if (made && made->Has_Report)
        Json_Report(json, made->Report);
    json.End_Object();
    std::string text = line.str();
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// What a worker does with a row: the same job `zarvic image` runs, with contexts kept.
std::string Make_Row(QVCImageJob& job, const Row& row)
{
    const auto start = std::chrono::steady_clock::now();
    const QVCImageJob::Result r = job.Make(row.Options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.Code != QVCImageJob::DONE)
        return Result_Line(row, "failed", seconds, r.Message);
    return Result_Line(row, "ok", seconds, "", &r);
}

// Every row's own check (formats, files, settings) before the rows are compared with each
// other, so a row that cannot be made claims no output.
void Check_Rows(std::vector<Row>& rows)
{
    for (Row& row : rows) {
        if (!row.Error.empty())
            continue;
        const QVCImageJob::Result checked = QVCImageJob::Check(row.Options);
        if (checked.Code != QVCImageJob::DONE)
            row.Error = checked.Message;
    }
    Batch_Manifest::Check_Across_Rows(rows);
}

// Whether a row is decided before any drawing: failed (it cannot be made) or skipped (its
// output exists). Empty when it is to be made.
std::string Decide_Before(const Row& row, bool force)
{
    if (!row.Error.empty())
        return Result_Line(row, "failed", 0.0, row.Error);
    std::error_code ec;
    if (!force && fs::exists(row.Options.Output, ec))
        return Result_Line(row, "skipped", 0.0, "");
    return "";
}

bool Is_Failed(const std::string& line)
{
    ZarvicImage::JsonValue value;
    std::string error;
    if (!ZarvicImage::JsonReader::Parse(line, value, error))
        return true;
    for (const auto& [key, member] : value.Members)
        if (key == "status")
            return member.Text == "failed";
    return true;
}

int Run_Batch(const Args& args)
{
    // Made before any row's settings are checked: checking a setting such as AppParam.
    // Fix_Rand writes the process-wide switch, and each picture starts from the switches
    // as they are now.
    QVCImageJob job;
    // Rows of one model read it once per worker.
    QVCImageJob::Keep_Last_Model(true);
    Batch_Options b;
    const int parsed = Parse_Command_Line(args, b);
    if (parsed >= 0)
        return parsed;

    std::vector<Row> rows;
    std::string error;
    if (!Batch_Manifest::Read(b.Manifest, rows, error))
        return Usage_Error("batch: " + error);
    Check_Rows(rows);

    bool any_failed = false;
    auto print = [&any_failed](const std::string& line) {
        any_failed = any_failed || Is_Failed(line);
        std::cout << line << "\n" << std::flush;
    };
    std::vector<const Row*> to_make;
    for (const Row& row : rows) {
        if (row.Index % b.Shards != b.Shard)
            continue;
        const std::string decided = Decide_Before(row, b.Force);
        if (decided.empty())
            to_make.push_back(&row);
        else
            print(decided);
    }

    const int total = static_cast<int>(to_make.size());
    const Progress_Display display(b.Quiet, "row", "pictures/s");
    const auto start = std::chrono::steady_clock::now();
    int done = 0;
    const int cores = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
    const int workers = std::min(b.Jobs > 0 ? b.Jobs : std::max(cores, 1), std::max(total, 1));
    Batch_Runner::Run(
        to_make.size(), workers,
        [&job, &to_make](std::size_t task) { return Make_Row(job, *to_make[task]); },
        [&to_make](std::size_t task, const std::string& reason) {
            return Result_Line(*to_make[task], "failed", 0.0, reason);
        },
        [&](std::size_t, const std::string& line) {
            print(line);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            display(++done, total, seconds);
        });
    return any_failed ? EXIT_FAILED : EXIT_DONE;
}

const Command_Registration registration{{"batch", Usage(), Run_Batch}};

} // namespace
} // namespace ZarvicCli
