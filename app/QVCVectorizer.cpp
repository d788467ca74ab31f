/*
 * Finds a potrace executable and runs it as a child process to turn a bitmap into a vector file.
 * The path that Find_Potrace returns is meant to be handed to Trace, which takes an empty one as
 * "not found". Trace blocks until the child has ended, then judges the run by its exit status and
 * by the presence of the output file. No state is kept between calls.
 */
#include "app/QVCVectorizer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

bool Is_Executable(const fs::path& path)
{
    // With an error code the check does not throw: a path that cannot be examined counts as not
    // executable. A directory can pass the X_OK test too, hence the regular file test.
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string QVCVectorizer::Find_Potrace(const std::string& app_path)
{
    std::vector<fs::path> candidates;
    if (!app_path.empty())
        candidates.push_back(fs::path(app_path) / "utils" / "potrace");
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        candidates.push_back(exe.parent_path() / "potrace");
    if (const char* path = std::getenv("PATH")) {
        std::stringstream dirs(path);
        std::string dir;
        while (std::getline(dirs, dir, ':'))
            if (!dir.empty())
                candidates.push_back(fs::path(dir) / "potrace");
    }
    for (const fs::path& c : candidates)
        if (Is_Executable(c))
            return c.string();
    return {};
}

bool QVCVectorizer::Trace(const std::string& potrace, const std::string& bitmap,
                          const std::string& output, int width_pt, int height_pt,
                          int speck_limit, const std::string& backend, std::string& error)
{
    if (potrace.empty()) {
        error = "potrace not found";
        return false;
    }
    // The "--" ends the options, so a bitmap name that starts with a dash is still read as a file
    // name.
    std::vector<std::string> args = {potrace,
                                     "-b", backend,
                                     "-o", output,
                                     "-W", std::to_string(width_pt) + "pt",
                                     "-H", std::to_string(height_pt) + "pt",
                                     "-t", std::to_string(speck_limit),
                                     "--", bitmap};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, potrace.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        // posix_spawn returns the error number itself, so errno is not consulted here.
        error = "cannot run " + potrace + ": " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while potrace is still running; only other errors give up.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "lost the potrace process";
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "potrace failed";
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(output, ec)) {
        error = "potrace wrote no output";
        return false;
    }
    return true;
}

} // namespace ZarvicImage
