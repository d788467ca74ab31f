// `--set PATH=VALUE` parsing and application on a fresh parameter tree: one setting per line.
#include "param/QVCPropertyTree.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    ZarvicImage::QVCPropertyTree tree;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(bytes), size));
    std::string setting, error;
    while (std::getline(lines, setting)) {
        error.clear();
        if (!tree.Paths().Apply(setting, error) && error.empty())
            __builtin_trap(); // a refusal always says why
    }
    return 0;
}
