/*
 * Checks that a large block lands in the process heap, marked for huge pages, and that an
 * environment variable can turn this off. The evidence is the kernel's own listing of the mapping
 * that holds the block. The heap has to be prepared before the block is allocated, since a block
 * stays where it was placed.
 */
#include "utils/QVHugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The name and the VmFlags of the mapping holding `address`, from /proc/self/smaps.
struct Mapping {
    std::string name;
    std::string flags;
};

Mapping Mapping_Of(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    Mapping found;
    while (std::getline(smaps, line)) {
        std::uintptr_t lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        // Only a mapping's first line parses as two hexadecimal numbers joined by a dash; field
        // lines such as "Size:" fail and keep the current mapping. The upper address is exclusive.
        if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
            inside = lo <= at && at < hi;
            if (inside) {
                const std::size_t slash = line.find_first_of("/[");
                found.name = slash == std::string::npos ? "" : line.substr(slash);
            }
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            // Skips the 8 characters of "VmFlags:" but keeps the space after it, so that the
            // search for " hg" matches the start of a flag.
            found.flags = line.substr(8);
            return found;
        }
    }
    return found;
}

} // namespace

TEST(HugePageHeap, ViewSizedBlocksComeFromTheHeapMarkedForHugePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer brings its own allocator";
#endif
    QVUtils::Prefer_Huge_Page_Heap();
    // 2 << 20 is 2 MiB, a size that malloc would by default serve from a separate mapping.
    std::vector<unsigned char> block(2 << 20, 1); // a view-sized image
    const Mapping mapping = Mapping_Of(block.data());
    EXPECT_EQ(mapping.name, "[heap]") << "not a mapping of its own";
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "the kernel has no transparent huge pages";
    EXPECT_NE(mapping.flags.find(" hg"), std::string::npos) << mapping.flags;
}

TEST(HugePageHeap, ZeroInTheEnvironmentTurnsItOff)
{
    struct Case {
        const char* value; // nullptr: not set
        bool wanted;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"1", true}, Case{"", true}, Case{"0", false}}) {
        if (c.value)
            ::setenv("ZARVIC_HUGE_PAGES", c.value, 1);
        else
            ::unsetenv("ZARVIC_HUGE_PAGES");
        EXPECT_EQ(QVUtils::Huge_Page_Heap_Wanted(), c.wanted) << (c.value ? c.value : "unset");
    }
    ::unsetenv("ZARVIC_HUGE_PAGES");
}
