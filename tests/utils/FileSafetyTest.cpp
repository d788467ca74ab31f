/*
 * Checks how output files reach the disk and how bad file names are refused: temporaries beside a
 * target, the commit that puts them in place, writes through symbolic links, and clashes between
 * inputs and outputs. The tests plant real files and links in a scratch directory, make the call,
 * then judge it by its answer or by what the directory holds. Links and stale files have to be
 * there before the call that must react to them. The count of temporaries in progress belongs to
 * the whole process, so a test that takes one in this process also commits or removes it.
 */
#include "utils/QVAtomicFile.h"
#include "utils/QVFileRoles.h"
#include "utils/QVInputFile.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using QVUtils::QVCFileRole;

namespace {

// Counts direct entries only: a subdirectory is one entry whatever it holds, and a symbolic link
// counts as itself even when its target is missing. A directory that does not exist makes the
// iterator throw.
std::size_t Entries(const fs::path& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++n;
    return n;
}

// A process id that has just ended.
pid_t Dead_Pid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // The wait is what makes the id dead. Until it is reaped, an ended child stays in the process
    // table as a zombie, and a probe of its id would still find a process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST(Temporaries, RemovedWhenTheProcessIsInterruptedOrTerminated)
{
    // Each signal gets its own child and directory, because the child must really die of it and
    // the parent can only look at the remains.
    for (int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal_number);
        const fs::path dir = Scratch_Subdir("signal-" + std::to_string(signal_number));
        const pid_t child = ::fork();
        if (child == 0) {
            // A write in progress, then the signal a user or a supervisor sends.
            const std::string temporary = QVUtils::Temporary_Path_Beside((dir / "out.png").string());
            // The stream is a nameless object, closed at the end of the statement, so the full 1
            // MiB (1 << 20 bytes) has been handed to the system before the signal is raised.
            std::ofstream(temporary) << std::string(1 << 20, 'x');
            // A marker for the parent: with it present, an otherwise empty directory means the
            // temporary was removed, not that the child died before writing one.
            std::ofstream(dir / "ready") << "";
            ::raise(signal_number);
            ::_exit(3); // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Cleaning up must not swallow the signal. The child has to end by the signal itself, so
        // that whoever waits for it sees an interruption; reaching the _exit(3) would fail here.
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_TRUE(fs::exists(dir / "ready"));
        // The one entry allowed is "ready"; a second one would be the temporary.
        EXPECT_EQ(Entries(dir), 1u) << "the temporary file is left behind";
    }
}

TEST(Temporaries, StaleOnesOfADeadProcessAreRemovedOthersKept)
{
    const fs::path dir = Scratch_Subdir("stale");
    const std::string dead = std::to_string(Dead_Pid());
    // The parent of the test process stands in for another run still going: it is alive, and its
    // id differs from both this process and the dead child.
    const std::string alive = std::to_string(::getppid());
    const char* kept[] = {"out.png", ".other.png.tmp-" /* another target */, "notes.txt"};
    for (const char* name : kept)
        std::ofstream(dir / name) << "keep";
    // The names follow the pattern dot, target name, ".tmp-", process id, dash, number and an
    // optional extension. The four files vary the target and the owner, and only the two with
    // target out.png and a dead owner may go.
    std::ofstream(dir / (".other.png.tmp-" + dead + "-0")) << "other target";
    std::ofstream(dir / (".out.png.tmp-" + alive + "-0")) << "a run still going";
    std::ofstream(dir / (".out.png.tmp-" + dead + "-0")) << "killed";
    std::ofstream(dir / (".out.png.tmp-" + dead + "-4.bmp")) << "killed";

    // Asking for a new temporary is also what sweeps away the stale ones, so the files above must
    // exist before this call.
    const std::string temporary = QVUtils::Temporary_Path_Beside((dir / "out.png").string());
    EXPECT_FALSE(fs::exists(dir / (".out.png.tmp-" + dead + "-0")));
    EXPECT_FALSE(fs::exists(dir / (".out.png.tmp-" + dead + "-4.bmp")));
    EXPECT_TRUE(fs::exists(dir / (".out.png.tmp-" + alive + "-0")));
    EXPECT_TRUE(fs::exists(dir / (".other.png.tmp-" + dead + "-0")));
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    // Gives the name back, since a later test expects the process-wide count to be exactly zero.
    QVUtils::Remove_Temporary(temporary);
}

TEST(Temporaries, ForgottenOnceCommittedOrRemoved)
{
    const fs::path dir = Scratch_Subdir("forgotten");
    // Compared with a starting value, so that only the change made by this test counts.
    const std::size_t before = QVUtils::Temporaries_In_Progress();
    const std::string a = QVUtils::Temporary_Path_Beside((dir / "a.txt").string());
    // No file is ever written under this name. Removing it below must still take it off the count,
    // as a run may fail before its first byte.
    const std::string b = QVUtils::Temporary_Path_Beside((dir / "b.txt").string(), ".bmp");
    EXPECT_EQ(QVUtils::Temporaries_In_Progress(), before + 2);
    std::ofstream(a) << "a";
    EXPECT_TRUE(QVUtils::Commit_Temporary(a, (dir / "a.txt").string()));
    QVUtils::Remove_Temporary(b);
    EXPECT_EQ(QVUtils::Temporaries_In_Progress(), before);
    // The one-call form takes and commits its own temporary, so the count is unchanged once it
    // returns.
    EXPECT_TRUE(QVUtils::Write_File_Atomically((dir / "c.txt").string(), "c"));
    EXPECT_EQ(QVUtils::Temporaries_In_Progress(), before);
    // The two entries are a.txt and c.txt.
    EXPECT_EQ(Entries(dir), 2u);
}

TEST(FileRoles, OutputsMayNotNameAnInputOrEachOther)
{
    const fs::path dir = Scratch_Subdir("roles");
    std::ofstream(dir / "m.obj") << "v";
    // A hard link has no path text in common with the model and nothing to resolve, so a clash
    // through it shows only when the files themselves are compared.
    fs::create_hard_link(dir / "m.obj", dir / "hard.png");
    fs::create_symlink(dir / "m.obj", dir / "soft.png");
    // Links already at frame names: a frame would be written through them.
    fs::create_symlink(dir / "m.obj", dir / "l_7.png");
    // The padding matters: l_7.png is frame 7 of "l_%d.png", while h_007.png is frame 7 of
    // "h_%03d.png" and also of a prefix pattern, which has at least three digits.
    fs::create_hard_link(dir / "m.obj", dir / "h_007.png");
    std::ofstream(dir / "old.png") << "an earlier picture";
    fs::create_symlink(dir / "old.png", dir / "k_2.png");
    // A link to a file not made yet: written through, it makes that file.
    fs::create_symlink("later.png", dir / "dangling.png");
    const std::string d = dir.string() + "/";
    const std::vector<QVCFileRole> inputs = {{"model", d + "m.obj"}, {"camera file", ""}};
    // Patterns clash only if some frame gives both the same name. "f_%d" and "f_%03d" differ up to
    // 99 (f_99, f_099) and meet at 100, so the range 0 to 99 is fine and 0 to 100 is not. With
    // "f%-3d|" and "f%d  |" frame 0 gives "f0  |" twice. The prefixes "f_" and "f_1" meet as well:
    // frame 1001 of the first is frame 001 of the second, while f_12 has too few digits to be a
    // frame.
    struct Case {
        std::vector<QVCFileRole> outputs;
        const char* problem; // null: fine
    } cases[] = {
        {{{"-o", d + "out.png"}, {"--mask", d + "mask.png"}}, nullptr},
        {{{"-o", d + "out.png"}, {"--mask", d + "m.obj"}}, "--mask '"},
        {{{"-o", d + "x/../m.obj"}}, "would overwrite the model"},
        {{{"-o", d + "hard.png"}}, "would overwrite the model"},
        {{{"-o", d + "soft.png"}}, "would overwrite the model"},
        {{{"-o", d + "out.png"}, {"--mask", d + "./out.png"}}, "name the same file"},
        {{{"-o", d + "later.png"}, {"--mask", d + "dangling.png"}}, "name the same file"},
        {{{"-o", "relative-out.png"}, {"--mask", fs::absolute("relative-out.png").string()}},
         "name the same file"},
        // Frame patterns: prefix + at least three digits + extension.
        {{QVCFileRole::Frames("frames", d + "m", ".obj")}, nullptr},
        {{QVCFileRole::Frames("frames", d + "f_", ".eps"), {"--mask", d + "f_0012.eps"}},
         "name the same file"},
        {{QVCFileRole::Frames("frames", d + "f_", ".eps"), {"--mask", d + "f_12.eps"}}, nullptr},
        {{QVCFileRole::Frames("frames", d + "f_", ".eps"),
          QVCFileRole::Frames("scene", d + "f_1", ".eps")},
         "name the same file"},
        {{QVCFileRole::Frames("frames", d + "f_", ".eps"),
          QVCFileRole::Frames("scene", d + "scn_f_", ".eps")},
         nullptr},
        // printf patterns over a frame range: names agree only inside the range.
        {{QVCFileRole::Numbered("-o", d + "f_%d.png", 0, 99),
          QVCFileRole::Numbered("--mask", d + "f_%03d.png", 0, 99)},
         nullptr},
        {{QVCFileRole::Numbered("-o", d + "f_%d.png", 0, 100),
          QVCFileRole::Numbered("--mask", d + "f_%03d.png", 0, 100)},
         "(frame 100) and -o"},
        {{QVCFileRole::Numbered("-o", d + "f%-3d|.png", 0, 20),
          QVCFileRole::Numbered("--mask", d + "f%d  |.png", 0, 20)},
         "|.png' (frame 0) and -o"},
        {{QVCFileRole::Numbered("-o", d + "f%+d.png", 5, 9),
          QVCFileRole::Numbered("--mask", d + "f+%d.png", 0, 4)},
         nullptr},
        {{QVCFileRole::Numbered("-o", d + "%%d_%d.png", 0, 9), {"--mask", d + "%d_4.png"}},
         "(frame 4) name the same file"},
        {{QVCFileRole::Numbered("-o", d + "m%d.obj", 0, 9)}, nullptr},
        {{QVCFileRole::Numbered("-o", d + "hard%d.png", 0, 0)}, nullptr},
        {{QVCFileRole::Numbered("-o", d + "l_%d.png", 0, 9)}, "(frame 7) would overwrite the model"},
        {{QVCFileRole::Numbered("-o", d + "l_%d.png", 0, 6)}, nullptr},
        {{QVCFileRole::Numbered("-o", d + "h_%03d.png", 0, 9)},
         "(frame 7) would overwrite the model"},
        {{QVCFileRole::Frames("frames", d + "h_", ".png")}, "would overwrite the model"},
        {{{"-o", d + "old.png"}, QVCFileRole::Numbered("--mask", d + "k_%d.png", 0, 9)},
         "(frame 2) and -o"},
    };
    for (const Case& c : cases) {
        const std::string problem = QVUtils::Check_File_Roles(inputs, c.outputs);
        // Names the failing case by its last output, so the list of outputs may not be empty.
        SCOPED_TRACE(c.outputs.back().Path + " -> " + problem);
        if (c.problem)
            EXPECT_TRUE(Contains(problem, c.problem));
        else
            EXPECT_EQ(problem, "");
    }
    // A frame pattern that would write over a model named like a frame.
    std::ofstream(dir / "f_001.eps") << "input";
    // The clash lies between a pattern and an input whose own name fits it, here frame 1 written
    // as 001, with no link involved.
    EXPECT_TRUE(Contains(QVUtils::Check_File_Roles({{"model", d + "f_001.eps"}},
                                                   {QVCFileRole::Frames("frames", d + "f_", ".eps")}),
                         "would overwrite the model"));
}

TEST(InputFile, ReasonTheUserCanActOn)
{
    const fs::path dir = Scratch_Subdir("input-file");
    std::ofstream(dir / "m.obj") << "v";
    std::ofstream(dir / "locked.obj") << "v";
    // With no permission bits left the file still exists and is a regular file, so only an attempt
    // to read it, or an access check, tells it from m.obj.
    fs::permissions(dir / "locked.obj", fs::perms::none);
    struct Case {
        fs::path path;
        std::string problem;
    };
    // The third path treats a regular file as a folder. The system reports that differently from a
    // missing name, but the user gets the same answer for both.
    std::vector<Case> cases = {
        {dir / "m.obj", ""},
        {dir / "missing.obj", "no such file"},
        {dir / "m.obj" / "x.obj", "no such file"},
        {dir, "is a directory"},
        {"/dev/null", "not a regular file (a device, pipe or socket)"},
    };
    if (::geteuid() != 0) // root reads any file
        cases.push_back({dir / "locked.obj", "permission denied"});
    for (const Case& c : cases)
        EXPECT_EQ(QVUtils::Input_File_Problem(c.path.string()), c.problem) << c.path;
}

// Writing to a symbolic link writes the file it leads to and keeps the link: a rename onto the
// link itself would have put a plain file in its place, detaching the user's link.
TEST(Temporaries, WritingThroughALinkKeepsTheLinkAndReplacesItsTarget)
{
    const fs::path dir = Scratch_Subdir("through-links");
    fs::create_directories(dir / "real");
    std::ofstream(dir / "real" / "old.txt") << "old";
    struct Case {
        const char* link;
        fs::path points_to; // as written in the link
        fs::path target;    // the file that must hold the new bytes
    } cases[] = {
        {"relative.txt", "real/old.txt", dir / "real" / "old.txt"},
        {"absolute.txt", dir / "real" / "abs.txt", dir / "real" / "abs.txt"},
        {"chain.txt", "relative.txt", dir / "real" / "old.txt"},
        {"dangling.txt", "real/new.txt", dir / "real" / "new.txt"}, // made by the write
    };
    // The order of the cases counts: chain.txt leads to relative.txt, which the first round makes.
    // Both end at old.txt, and since each write stores its own link's name, the second write
    // cannot be mistaken for the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        fs::create_symlink(c.points_to, dir / c.link);
        std::string error;
        ASSERT_TRUE(QVUtils::Write_File_Atomically((dir / c.link).string(), c.link, &error))
            << error;
        ASSERT_TRUE(fs::is_symlink(dir / c.link));
        // The text of the link must be unchanged too: a relative link stays relative and is not
        // rewritten to the path it resolved to.
        EXPECT_EQ(fs::read_symlink(dir / c.link), c.points_to);
        EXPECT_EQ(Read_Whole_File(c.target.string()), c.link);
    }
    // Nothing but the links and the files they lead to: no temporary file left anywhere.
    EXPECT_EQ(Entries(dir), 1u + 4u);
    // The three are old.txt, abs.txt and new.txt, the last two made by writing through links that
    // led nowhere. A temporary left beside a target would show up here.
    EXPECT_EQ(Entries(dir / "real"), 3u);
    EXPECT_EQ(QVUtils::Temporaries_In_Progress(), 0u);

    // A link whose file cannot be written is refused before any work, saying where it leads.
    fs::create_symlink("gone/x.txt", dir / "nowhere.txt");
    // Two links that name each other have no final target, so following them needs a stop of its
    // own. They are made after the entry counts above, which they would upset.
    fs::create_symlink("loop_b.txt", dir / "loop_a.txt");
    fs::create_symlink("loop_a.txt", dir / "loop_b.txt");
    // The relative target is resolved against the folder holding the link, not the working
    // directory, and the message names both the target and the folder that is missing.
    EXPECT_EQ(QVUtils::Write_Problem((dir / "nowhere.txt").string()),
              "it links to '" + (dir / "gone/x.txt").string() + "': no such folder '" +
                  (dir / "gone").string() + "'");
    EXPECT_EQ(QVUtils::Write_Problem((dir / "loop_a.txt").string()),
              "the links from it go round in a circle");
}
