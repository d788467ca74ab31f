/*
 * Replaces a file by writing a hidden temporary in the same folder and renaming it over the
 * target, so a failed write leaves the old contents in place. Temporary_Path_Beside chooses the
 * name and records it in a fixed table of slots; the caller then writes the file and finishes with
 * Commit_Temporary or Remove_Temporary, which free the slot. A signal handler reads the same table
 * to delete unfinished files. Symbolic links are resolved first, so the linked file is replaced
 * and the link itself stays.
 */
#include "utils/QVAtomicFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace QVUtils {

namespace fs = std::filesystem;

namespace {

// Temporary files in progress, in fixed storage the signal handler can read without locks.
constexpr int kSlots = 32;
constexpr std::size_t kPathBytes = 4096;
// Path may be read only after Used has been seen true: Track fills it first and then sets Used
// with release order, which pairs with the acquire loads.
struct Slot {
    std::atomic<bool> Used{false};
    char Path[kPathBytes];
};
Slot g_Slots[kSlots];

// Runs inside a signal, so it takes no lock and allocates nothing. Restoring the default action
// and raising the signal again lets the process still die of that signal, as its parent expects.
extern "C" void Remove_Temporaries_And_Die(int signal_number)
{
    for (Slot& slot : g_Slots)
        if (slot.Used.load(std::memory_order_acquire))
            ::unlink(slot.Path);
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void Install_Handlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction current {};
            // A handler the program set up itself stays in charge.
            if (::sigaction(signal_number, nullptr, &current) != 0 ||
                current.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = Remove_Temporaries_And_Die;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal_number, &action, nullptr);
        }
    });
}

// Keeps two threads from claiming the same slot. The signal handler does not take it, because the
// interrupted thread might be holding it.
std::mutex g_SlotsMutex;

// The record serves only the signal cleanup and the count of temporaries. A path of 4096 bytes or
// more, or one that finds all 32 slots taken, is left out, and writing it goes on as usual.
void Track(const std::string& path)
{
    if (path.size() >= kPathBytes)
        return;
    Install_Handlers();
    std::lock_guard<std::mutex> lock(g_SlotsMutex);
    for (Slot& slot : g_Slots)
        if (!slot.Used.load(std::memory_order_acquire)) {
            // The extra byte is the terminating null, which unlink needs.
            std::memcpy(slot.Path, path.c_str(), path.size() + 1);
            slot.Used.store(true, std::memory_order_release);
            return;
        }
}

void Untrack(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_SlotsMutex);
    for (Slot& slot : g_Slots)
        if (slot.Used.load(std::memory_order_acquire) && path == slot.Path)
            slot.Used.store(false, std::memory_order_release);
}

// Signal 0 delivers nothing and only tests whether the process exists. A process of another user
// fails with EPERM instead of ESRCH and so counts as alive.
bool Process_Gone(long pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// ".NAME.tmp-PID-N" with any suffix: the PID, when the name is one of ours, else -1.
long Temporary_Owner(const std::string& entry, const std::string& stem)
{
    // With the stem ".a.png.tmp-", the entry ".a.png.tmp-123-0.png" yields 123, while
    // ".a.png.tmp-123" yields -1 because no dash and counter follow. At most ten digits are read,
    // so a longer number fails at the dash test.
    if (entry.compare(0, stem.size(), stem) != 0)
        return -1;
    std::size_t i = stem.size();
    long pid = 0;
    const std::size_t digits = i;
    while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])) && i - digits < 10)
        pid = pid * 10 + (entry[i++] - '0');
    if (i == digits || i >= entry.size() || entry[i] != '-')
        return -1;
    const std::size_t counter = ++i;
    while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])))
        ++i;
    return i == counter ? -1 : pid;
}

// Leftovers of killed runs for the same target: regular files of this user whose process is
// gone.
void Remove_Stale(const fs::path& dir, const std::string& stem)
{
    // Errors end the scan quietly, since this cleanup must not stop the new file from being
    // written.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long pid = Temporary_Owner(name, stem);
        if (pid < 0 || pid == ::getpid() || !Process_Gone(pid))
            continue;
        // lstat looks at the entry itself, so a symbolic link with a matching name is not a
        // regular file and stays.
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::getuid())
            ::unlink(it->path().c_str());
    }
}

} // namespace

// Follows links one hop at a time, so the final name need not exist yet. A path that is no link
// comes back as it was; after 40 hops the result may still be a link, which Write_Problem reports.
std::string Write_Target(const std::string& path)
{
    // As many links as the system itself follows before it gives up (ELOOP).
    constexpr int kMostLinks = 40;
    fs::path at(path);
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)))
            break;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            break;
        // A relative link counts from the folder that holds it: /a/b pointing to c/d leads to
        // /a/c/d.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at.string();
}

// The temporary goes in the folder of the resolved target because rename cannot move a file across
// file systems. Only the name is chosen and recorded here; the caller creates the file.
std::string Temporary_Path_Beside(const std::string& target, const std::string& suffix)
{
    fs::path p(Write_Target(target));
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string prefix = "." + p.filename().string() + ".tmp-";
    Remove_Stale(dir, prefix);
    std::string stem = prefix + std::to_string(::getpid());
    // Shared by all threads, so each call tries a different number even for the same target.
    static std::atomic<unsigned> counter{0};
    for (;;) {
        fs::path candidate = dir / (stem + "-" + std::to_string(counter++) + suffix);
        std::error_code ec;
        if (!fs::exists(candidate, ec)) {
            Track(candidate.string());
            return candidate.string();
        }
    }
}

void Remove_Temporary(const std::string& temporary)
{
    // The file goes before its slot is freed, so a signal arriving in between still finds the
    // path.
    std::remove(temporary.c_str());
    Untrack(temporary);
}

std::size_t Temporaries_In_Progress()
{
    std::size_t count = 0;
    for (const Slot& slot : g_Slots)
        count += slot.Used.load(std::memory_order_acquire) ? 1 : 0;
    return count;
}

namespace {

// Write_Problem for a name that is no link.
std::string Folder_Problem(const std::string& target)
{
    const fs::path parent = fs::path(target).parent_path();
    const fs::path folder = parent.empty() ? fs::path(".") : parent;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status))
        return "no such folder '" + folder.string() + "'";
    if (!fs::is_directory(status))
        return "'" + folder.string() + "' is not a folder";
    // Creating the temporary and renaming it both change the folder, so its permissions are what
    // count, not those of an existing target.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "permission denied in '" + folder.string() + "'";
    // A folder at the name itself would take no file in its place.
    if (fs::is_directory(fs::status(target, ec)))
        return "'" + target + "' is a folder";
    return "";
}

} // namespace

std::string Write_Problem(const std::string& target)
{
    const std::string written = Write_Target(target);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(written, ec)))
        return "the links from it go round in a circle";
    if (written == target)
        return Folder_Problem(target);
    const std::string problem = Folder_Problem(written);
    return problem.empty() ? "" : "it links to '" + written + "': " + problem;
}

// Reports the first output that has a problem, or an empty string when there is none. Empty names
// are skipped.
std::string Unwritable_Output(const std::vector<std::string>& outputs)
{
    for (const std::string& out : outputs)
        if (const std::string problem = out.empty() ? "" : Write_Problem(out); !problem.empty())
            return "cannot write '" + out + "': " + problem;
    return "";
}

bool Commit_Temporary(const std::string& temporary, const std::string& target,
                      std::string* error)
{
    if (std::rename(temporary.c_str(), Write_Target(target).c_str()) != 0) {
        // The message is built before Remove_Temporary, whose own calls could overwrite errno.
        if (error)
            *error = "cannot write " + target + ": " + std::strerror(errno);
        Remove_Temporary(temporary);
        return false;
    }
    Untrack(temporary);
    return true;
}

bool Write_File_Atomically(const std::string& path, const std::string& contents,
                           std::string* error)
{
    const std::string temporary = Temporary_Path_Beside(path);
    {
        // The stream lives only in this block, so the file is closed before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error)
                *error = "cannot write " + path + ": " + std::strerror(errno);
            Untrack(temporary);
            return false;
        }
        out << contents;
        // Flushing brings out a write error, such as a full disk, while the target is still
        // untouched.
        out.flush();
        if (!out) {
            if (error)
                *error = "cannot write " + path;
            out.close();
            Remove_Temporary(temporary);
            return false;
        }
    }
    return Commit_Temporary(temporary, path, error);
}

} // namespace QVUtils
