/*
 * Runs the `points` command as a user would and judges it by exit status, printed text and the
 * files it leaves. Counts are held to a band around a tenth of the importance, while repeated runs
 * must agree exactly. Where points go to a file, Read_Points parses it back so that the reported
 * count can be checked against the lines really written. Failures are split by status: 2 for bad
 * arguments, 1 for an output that cannot be written.
 */
#include "RunZarvic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Points_File {
    std::vector<std::pair<double, double>> points;
    // One bad line clears this for the whole file; the points of the good lines are still
    // collected.
    bool wellFormed = true;
};

// Every line "x y", both written with 17 significant digits.
Points_File Read_Points(const std::string& path)
{
    Points_File f;
    std::istringstream in(Read_Whole_File(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string xs, ys, extra;
        fields >> xs >> ys;
        // Reaching the end of the line after y is no failure, as the stream tests false only when
        // a read fails. So "1 2" passes, while "1", "1 2 3" and a blank line do not.
        if (!fields || (fields >> extra)) {
            f.wellFormed = false;
            continue;
        }
        f.points.emplace_back(std::strtod(xs.c_str(), nullptr), std::strtod(ys.c_str(), nullptr));
    }
    return f;
}

} // namespace

TEST(CmdPoints, CountsAboutATenthOfTheImportance)
{
    Zarvic_Result r = Run_Zarvic("points --importance 25500 --size 100x100");
    ASSERT_EQ(r.status, 0) << r.err;
    const long count = std::stol(r.out);
    // 15% of 2550 is 382.5, so counts from 2168 to 2932 pass.
    EXPECT_NEAR(count, 2550, 0.15 * 2550);

    Zarvic_Result j = Run_Zarvic("points --importance 25500 --size 100x100 --json");
    ASSERT_EQ(j.status, 0) << j.err;
    // The second run must give the same count as the first. The comma ends the number, so 255
    // cannot match a printed 2550.
    EXPECT_NE(j.out.find("\"count\": " + std::to_string(count) + ","), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"width\": 100"), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"importance\": 25500"), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"level\": 10"), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"expected\": 2550"), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"output\": null"), std::string::npos) << j.out;

    Zarvic_Result zero = Run_Zarvic("points --importance 0 --size 300x200 --level 3");
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(zero.out, "0\n");
}

TEST(CmdPoints, WritesEveryPointInsideTheRegion)
{
    const fs::path dir = Scratch_Subdir("points-file");
    const fs::path file = dir / "pts.txt";
    Zarvic_Result r = Run_Zarvic("points --importance 4000 --size 120x80 --level 8 -o '" +
                                 file.string() + "' --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const Points_File f = Read_Points(file.string());
    EXPECT_TRUE(f.wellFormed);
    EXPECT_NE(r.out.find("\"count\": " + std::to_string(f.points.size()) + ","), std::string::npos)
        << r.out;
    // The tenth, 400, is scaled by the view's share of a square on its longer side: 9600 / 14400
    // gives about 266.7, so 227 to 306 points pass.
    EXPECT_NEAR(static_cast<double>(f.points.size()), 400 * (120.0 * 80) / (120.0 * 120), 40);
    for (const auto& [x, y] : f.points) {
        ASSERT_TRUE(x >= 0 && x < 120 && y >= 0 && y < 80) << x << " " << y;
    }
    // 17 significant digits: a second run writes the same text.
    const fs::path again = dir / "again.txt";
    ASSERT_EQ(Run_Zarvic("points --importance 4000 --size 120x80 --level 8 -o '" + again.string() + "'").status, 0);
    EXPECT_EQ(Read_Whole_File(file.string()), Read_Whole_File(again.string()));
    // Just the two outputs may remain, so a leftover temporary file would fail here.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    fs::remove_all(dir);
}

TEST(CmdPoints, BadUsageExitsTwoWithOneLine)
{
    // After the bare first row, each row has one thing wrong, so a failure points at one check.
    const char* cases[] = {
        "points",
        "points --size 10x10",
        "points --importance 10",
        "points --importance -1 --size 10x10",
        "points --importance abc --size 10x10",
        "points --importance 5702887 --size 10x10",
        "points --importance 10 --size 10",
        "points --importance 10 --size 0x10",
        "points --importance 10 --size 10x10 --level 15",
        "points --importance 10 --size 10x10 --level",
        "points --importance 10 --size 10x10 --bogus",
        "points --importance 10 --size 10x10 -o ''",
    };
    for (const char* args : cases) {
        Zarvic_Result r = Run_Zarvic(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

TEST(CmdPoints, UnwritableOutputExitsOneAndLeavesNoFile)
{
    const fs::path dir = Scratch_Subdir("points-unwritable");
    const fs::path missing = dir / "no-such-dir" / "pts.txt";
    Zarvic_Result r = Run_Zarvic("points --importance 100 --size 10x10 -o '" + missing.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    // A directory in the way: the rename fails and no temporary file stays behind.
    const fs::path blocked = dir / "blocked";
    fs::create_directories(blocked / "inside");
    r = Run_Zarvic("points --importance 100 --size 10x10 -o '" + blocked.string() + "'");
    EXPECT_EQ(r.status, 1);
    // The iterator doesn't descend, so the one entry is `blocked`; this also shows that the first
    // run did not create `no-such-dir`.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}
