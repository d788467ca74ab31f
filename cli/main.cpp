#include "cli/Command.h"
#include "utils/QVHugePageHeap.h"

#include <opencv2/core/utility.hpp>
#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace ZarvicCli {

namespace {
std::vector<Command>& Registry()
{
    static std::vector<Command> commands;
    return commands;
}

Usage_Capture* g_Capture = nullptr;

void Print_Help(std::ostream& out)
{
    out << "usage: zarvic COMMAND [options]\n"
           "       zarvic --help | --version\n\n"
           "Turns a triangle mesh, seen from a camera and a light, into a zarvic image.\n\n"
           "commands:\n";
    std::vector<Command> sorted = Registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& c : sorted)
        out << "  " << c.synopsis << "\n";
    out << "\nExit status: 0 done, 1 the work or an output failed, 2 bad usage or input.\n";
}
// Whether --help (or -h) is among the options, before a `--` that ends them: every command
// then prints its usage and does nothing else, as GNU programs do.
bool Asks_For_Help(const Args& args)
{
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

// Mesa's software renderer hands every draw to raster threads by default. Our pictures are
// many small draws, each followed by a read-back, so the hand-offs cost more than the threads
// give, even for large pictures (docs/PERFORMANCE.md). Rasterize on the calling thread unless
// the user chose otherwise; the pixels are the same either way.
void Prefer_Single_Raster_Thread() { ::setenv("LP_NUM_THREADS", "0", 0); }

// OpenCV starts a pool of one thread per core at its first parallel call (a threshold in the
// object mask's contours). Our images are the size of the view, so the pool gains nothing,
// and on a machine of many cores its threads' stacks and heaps were 6 MiB of a picture's
// peak memory; a batch already runs a picture per core. The results are the same.
void Prefer_Serial_Image_Operations() { cv::setNumThreads(0); }

} // namespace

const std::vector<Command>& Commands() { return Registry(); }

Command_Registration::Command_Registration(Command command)
{
    Registry().push_back(std::move(command));
}

Usage_Capture::Usage_Capture() : m_Outer(g_Capture) { g_Capture = this; }

Usage_Capture::~Usage_Capture() { g_Capture = m_Outer; }

int Usage_Error(const std::string& message)
{
    if (g_Capture) {
        if (g_Capture->m_Message.empty())
            g_Capture->m_Message = message;
        return EXIT_USAGE;
    }
    std::cerr << "zarvic: " << message << "\n";
    return EXIT_USAGE;
}

} // namespace ZarvicCli

int main(int argc, char** argv)
{
    using namespace ZarvicCli;
    QVUtils::Prefer_Huge_Page_Heap();
    Prefer_Single_Raster_Thread();
    Prefer_Serial_Image_Operations();
    if (argc < 2)
        return Usage_Error("missing command (try 'zarvic --help')");
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        Print_Help(std::cout);
        return EXIT_DONE;
    }
    if (first == "--version") {
        std::cout << "zarvic " << ZARVIC_VERSION << "\n";
        return EXIT_DONE;
    }
    for (const Command& c : Commands()) {
        if (c.name != first)
            continue;
        const Args args(argv + 2, argv + argc);
        if (Asks_For_Help(args)) {
            std::cout << "usage: zarvic " << c.synopsis << "\n";
            return EXIT_DONE;
        }
        return c.run(args);
    }
    return Usage_Error("unknown command '" + first + "' (try 'zarvic --help')");
}
