/*
 * Runs the batch command on small JSON-lines manifests and checks its exit status, its result
 * lines and the files it leaves. Batch_Folder lays out a scratch folder holding a model copy and
 * rows.jsonl, Run_Zarvic runs the command on it, and Results turns the standard output into a map
 * keyed by row number. Tests then compare that map with the expected statuses and error texts. The
 * exit statuses under test are 0 when no row failed, 1 when some row failed, and 2 when the
 * command line or manifest could not be used.
 */
#include "RunZarvic.h"
#include "app/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Single quotes keep a path with spaces as one shell word. Nothing is escaped, so the path itself
// must hold no single quote.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// A key missing from the result line leaves its field empty, so a failed comparison on a field can
// also mean that the key was not printed.
struct Row_Result {
    std::string status;
    std::string out;
    std::string error;
};

// The result lines by row; a line that is not a JSON object fails the test.
std::map<int, Row_Result> Results(const std::string& out)
{
    std::map<int, Row_Result> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // Declared inside the loop so that no member of one line can carry over into the next.
        ZarvicImage::JsonValue value;
        std::string error;
        EXPECT_TRUE(ZarvicImage::JsonReader::Parse(line, value, error)) << line << ": " << error;
        // Stays -1 when a line has no "row" key; a second such line then trips the duplicate check
        // below.
        int row = -1;
        Row_Result r;
        for (const auto& [key, member] : value.Members) {
            if (key == "row")
                row = std::stoi(member.Text);
            else if (key == "status")
                r.status = member.Text;
            else if (key == "out")
                r.out = member.Text;
            else if (key == "error")
                r.error = member.Text;
        }
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a duplicate the later line replaces the earlier one.
        EXPECT_EQ(rows.count(row), 0u) << "row " << row << " reported twice";
        rows[row] = r;
    }
    return rows;
}

// A folder with a manifest beside a copy of the model, every path in it relative.
fs::path Batch_Folder(const std::string& name, const std::string& manifest)
{
    const fs::path dir = Scratch_Subdir(name);
    fs::create_directories(dir / "models");
    // copy_file throws if the target already exists, so a second call with the same name needs
    // Scratch_Subdir to hand back a folder without the earlier copy.
    fs::copy_file(Model_Path("bunny.obj"), dir / "models" / "bunny.obj");
    // The temporary stream closes at the end of this statement, so the manifest is complete on
    // disk before any command reads it.
    std::ofstream(dir / "rows.jsonl") << manifest;
    return dir;
}

} // namespace

// The comment line and the blank line in the manifest take no row number: the pictures are rows 0
// and 1, the unknown key is row 2 and the repeated output is row 3.
TEST(CmdBatch, RowsResumeShardAndMatchTheImageCommand)
{
    // Row 0 turns process-wide switches over and its camera and light: row 1, made after it
    // by the same worker, must still come out as from a fresh process.
    const fs::path dir = Batch_Folder("batch-rows",
        "# two pictures, a row with an unknown key and a row writing row 0's output\n"
        R"({"model": "models/bunny.obj", "out": "a.png", "size": "160x120", "seed": 3, "yaw": 150, "pitch": -20.5, "set": ["AppParam.Classic=true", "AppParam.Frame_Model=false", "AppParam.Light_Yaw=30"]})" "\n"
        R"({"model": "models/bunny.obj", "out": "b.png", "size": "160x120", "seed": "5", "difficulty": "hard"})" "\n"
        "\n"
        R"({"model": "models/bunny.obj", "out": "c.png", "colour": "red"})" "\n"
        R"({"model": "models/bunny.obj", "out": "./a.png", "seed": 4})" "\n");
    const std::string model = Quoted(dir / "models" / "bunny.obj");
    // The references come from separate processes, with each row's keys spelt as options. Row 1
    // gives its seed as the string "5", which must act like --seed 5.
    ASSERT_EQ(Run_Zarvic("image " + model + " -o " + Quoted(dir / "ref_a.png") +
                         " --size 160x120 --seed 3 --yaw 150 --pitch -20.5 --set AppParam.Classic=true"
                         " --set AppParam.Frame_Model=false --set AppParam.Light_Yaw=30").status, 0);
    ASSERT_EQ(Run_Zarvic("image " + model + " -o " + Quoted(dir / "ref_b.png") +
                         " --size 160x120 --seed 5 --difficulty hard").status, 0);
    const std::string ref_a = Read_Whole_File((dir / "ref_a.png").string());
    const std::string ref_b = Read_Whole_File((dir / "ref_b.png").string());
    ASSERT_FALSE(ref_a.empty());
    // If the two references were equal, a picture made with the other row's settings would go
    // unnoticed below.
    ASSERT_NE(ref_a, ref_b);

    const std::string manifest = Quoted(dir / "rows.jsonl");
    struct Case {
        std::string options;
        std::map<int, std::string> statuses;
    };
    // The cases share one folder and depend on their order: the first makes both pictures, so the
    // second finds them and skips those rows, and the later ones need --force to make them again.
    // Shard 1/2 takes rows 1 and 3, shard 0/2 rows 0 and 2. Row 3 must fail for clashing with row
    // 0 even in the shard that leaves row 0 out.
    const Case cases[] = {
        {"--jobs 1", {{0, "ok"}, {1, "ok"}, {2, "failed"}, {3, "failed"}}},
        {"--jobs 2", {{0, "skipped"}, {1, "skipped"}, {2, "failed"}, {3, "failed"}}},
        {"--force --shard 1/2", {{1, "ok"}, {3, "failed"}}},
        {"--force --shard 0/2 --jobs 2", {{0, "ok"}, {2, "failed"}}},
    };
    for (const Case& c : cases) {
        const Zarvic_Result r = Run_Zarvic("batch " + manifest + " --quiet " + c.options);
        // Each case includes row 2 or row 3, which fail, so the status is 1 even when the pictures
        // were made or skipped.
        EXPECT_EQ(r.status, 1) << c.options << "\n" << r.err;
        const std::map<int, Row_Result> rows = Results(r.out);
        std::map<int, std::string> statuses;
        for (const auto& [row, result] : rows)
            statuses[row] = result.status;
        // Whole maps are compared, so a row of the other shard that appears in the output fails
        // the case too.
        EXPECT_EQ(statuses, c.statuses) << c.options << "\n" << r.out;
        if (rows.count(2)) {
            EXPECT_NE(rows.at(2).error.find("unknown key \"colour\""), std::string::npos)
                << rows.at(2).error;
        }
        if (rows.count(3)) {
            EXPECT_NE(rows.at(3).error.find("is also the -o of row 0"), std::string::npos)
                << rows.at(3).error;
        }
        if (rows.count(0)) {
            // The manifest says "a.png", but the result names it inside the manifest's folder, for
            // a skipped row as well.
            EXPECT_EQ(rows.at(0).out, (dir / "a.png").string());
        }
        // Compared byte for byte after every case, so this also catches row 3 writing its seed 4
        // picture over row 0's.
        EXPECT_EQ(Read_Whole_File((dir / "a.png").string()), ref_a) << c.options;
        EXPECT_EQ(Read_Whole_File((dir / "b.png").string()), ref_b) << c.options;
        EXPECT_FALSE(fs::exists(dir / "c.png"));
    }
}

TEST(CmdBatch, BadRowsFailWithTheirReasonAndTheOthersAreMade)
{
    struct Case {
        const char* row;
        // Part of the expected error text; an empty string marks a row that must succeed.
        const char* reason;
    };
    const Case cases[] = {
        {R"({"model": "models/bunny.obj", "out": "a.png", "size": "160x120", "mode": "scene"})", ""},
        {R"({"model": "models/bunny.obj", "out": "b.png", "size": "10x10"})", "--size width"},
        {R"({"model": "models/bunny.obj", "out": "b.png", "seed": -1})", "--seed expects"},
        {R"({"model": "models/bunny.obj", "out": "b.png", "seed": 1.5})", "--seed expects"},
        {R"({"model": "models/bunny.obj", "out": "b.png", "mode": "sketch"})", "--mode expects"},
        {R"({"model": "models/bunny.obj", "out": "b.png", "report": "yes"})",
         "\"report\" expects true or false, got a string"},
        {R"({"model": "models/bunny.obj", "out": "b.png", "set": "A=1"})", "expects a list"},
        {R"({"model": "models/bunny.obj", "out": "b.png", "set": [1]})", "\"PATH=VALUE\" strings"},
        {R"({"model": "models/bunny.obj", "out": "b.png", "set": ["Bogus.Path=1"]})", "Bogus"},
        {R"({"model": "models/bunny.obj", "out": "b.jpg"})", "use .eps, .svg or .pdf"},
        {R"({"model": "models/missing.obj", "out": "b.png"})", "cannot read model"},
        {R"({"model": "models/bunny.obj", "out": "b.png", "view": "b.png"})",
         "would overwrite the camera file"},
        {R"({"model": "models/bunny.obj", "out": "b\u0000.png"})", "NUL character"},
        {R"({"model": "models/bunny.obj"})", "missing \"out\""},
        {R"({"out": "b.png"})", "missing \"model\""},
        {R"(["models/bunny.obj"])", "a row is a JSON object, got a list"},
        {R"({"model": "models/bunny.obj", "out": "b.png")", "not a JSON object: column"},
        {R"({"model": "models/bunny.obj", "out": "a.png", "mode": "scene"})", "is also the -o of row 0"},
        {R"({"model": "models/bunny.obj", "out": "c.png", "mask": "a.png"})",
         "is also the -o of row 0"},
    };
    std::string manifest;
    for (const Case& c : cases)
        manifest += std::string(c.row) + "\n";
    const fs::path dir = Batch_Folder("batch-bad-rows", manifest);
    // Run without --quiet, since the progress text is checked below. Its total is 1 although the
    // manifest has 19 rows: only the row that can be made is counted.
    const Zarvic_Result r = Run_Zarvic("batch " + Quoted(dir / "rows.jsonl"));
    EXPECT_EQ(r.status, 1) << r.err;
    const std::map<int, Row_Result> rows = Results(r.out);
    // Fatal, because rows.at(i) below would throw for a missing row.
    ASSERT_EQ(rows.size(), std::size(cases)) << r.out;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Row_Result& row = rows.at(i);
        if (*cases[i].reason == '\0') {
            EXPECT_EQ(row.status, "ok") << cases[i].row << ": " << row.error;
            continue;
        }
        EXPECT_EQ(row.status, "failed") << cases[i].row;
        EXPECT_NE(row.error.find(cases[i].reason), std::string::npos)
            << cases[i].row << " -> " << row.error;
    }
    // Progress lines on a stderr that is not a terminal, one per picture made.
    EXPECT_NE(r.err.find("row 1 of 1"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "a.png"));
    EXPECT_FALSE(fs::exists(dir / "b.png"));
}

// A row's outputs are named as for `image`: the extension picks the format in any case.
TEST(CmdBatch, OutputExtensionsAreMatchedInAnyCase)
{
    const fs::path dir = Batch_Folder(
        "batch-case", R"({"model": "models/bunny.obj", "out": "a.EPS", "mask": "m.PNG", )"
                      R"("size": "160x120"})" "\n");
    const Zarvic_Result r = Run_Zarvic("batch " + Quoted(dir / "rows.jsonl") + " --quiet");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::map<int, Row_Result> rows = Results(r.out);
    ASSERT_EQ(rows.size(), 1u) << r.out;
    EXPECT_EQ(rows.at(0).status, "ok") << rows.at(0).error;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(Read_Whole_File((dir / "a.EPS").string()).rfind("%!PS", 0), 0u);
    EXPECT_EQ(Read_Whole_File((dir / "m.PNG").string()).rfind("\x89PNG", 0), 0u);
}

// Windows editors start text with a byte-order mark; the first row is still a row (or a
// comment), not a JSON error.
TEST(CmdBatch, ByteOrderMarkBeforeTheFirstRowIsSkipped)
{
    // The mark stands directly before a row in the first text and before a comment in the second.
    // Both rows lack required keys, so a "missing" error proves that the row was parsed as an
    // object, without making a picture.
    for (const std::string first : {R"({"model": "models/bunny.obj"})", "# rows\n{}"}) {
        SCOPED_TRACE(first);
        const fs::path dir = Batch_Folder("batch-mark", "\xEF\xBB\xBF" + first + "\n");
        const Zarvic_Result r = Run_Zarvic("batch " + Quoted(dir / "rows.jsonl") + " --quiet");
        EXPECT_EQ(r.status, 1) << r.err;
        const std::map<int, Row_Result> rows = Results(r.out);
        // One result in both cases: a comment behind the mark must not be counted as a row.
        ASSERT_EQ(rows.size(), 1u) << r.out;
        EXPECT_EQ(rows.begin()->second.error.find("not a JSON object"), std::string::npos)
            << rows.begin()->second.error;
        EXPECT_TRUE(Contains(rows.begin()->second.error, "missing \""));
    }
}

TEST(CmdBatch, BadCommandLineOrUnreadableManifestExitTwo)
{
    // The manifest is empty, so no row can cause the failures below; they come from the arguments
    // alone.
    const fs::path dir = Batch_Folder("batch-usage", "");
    const std::string manifest = Quoted(dir / "rows.jsonl");
    // Shards count from 0, so 2/2 is out of range while 0/2 and 1/2 are valid. /dev/zero never
    // ends, so it has to be refused before it is read through.
    const std::string cases[] = {
        "batch",
        "batch " + Quoted(dir / "missing.jsonl"),
        "batch " + Quoted(dir),
        "batch /dev/zero",
        "batch " + manifest + " --jobs 0",
        "batch " + manifest + " --shard 2/2",
        "batch " + manifest + " --shard 1",
        "batch " + manifest + " --colour red",
        "batch " + manifest + " " + manifest,
    };
    for (const std::string& args : cases) {
        const Zarvic_Result r = Run_Zarvic(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("zarvic: ", 0), 0u) << args << "\n" << r.err;
        // Nothing may reach standard output, where a reader expects only result lines.
        EXPECT_TRUE(r.out.empty()) << args << "\n" << r.out;
    }
    // A manifest that cannot be read is named with the reason.
    const struct { std::string args, reason; } unreadable[] = {
        {"batch " + Quoted(dir / "missing.jsonl"), "missing.jsonl': no such file"},
        {"batch " + Quoted(dir), "': is a directory"},
        {"batch /dev/zero", "'/dev/zero': not a regular file"},
    };
    for (const auto& c : unreadable)
        EXPECT_TRUE(Contains(Run_Zarvic(c.args).err, c.reason)) << c.args;
    // An empty manifest is an empty batch.
    const Zarvic_Result empty = Run_Zarvic("batch " + manifest);
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_TRUE(empty.out.empty());
}
