#include "utils/QVHugePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// The end of the program's data, set by the linker: the heap starts above it.
extern char end;

namespace QVUtils {

bool Huge_Page_Heap_Wanted()
{
    const char* setting = std::getenv("ZARVIC_HUGE_PAGES");
    return !setting || std::string(setting) != "0";
}

void Prefer_Huge_Page_Heap()
{
    if (!Huge_Page_Heap_Wanted())
        return;
    constexpr std::size_t kMiB = 1 << 20;
    // What the heap grows by beyond a request, and keeps when freed memory could be returned.
    // Larger margins were faster on dense models but held more memory (docs/PERFORMANCE.md).
    ::mallopt(M_TOP_PAD, 64 * kMiB);
    ::mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
    // Blocks below this come from the heap even when it must grow for them: the view-sized
    // images and buffers of the default view (726 x 555 x 4 bytes is 1.6 MB) and well beyond.
    ::mallopt(M_MMAP_THRESHOLD, 4 * kMiB);

    // Asking for more than the heap has free makes it grow, by the margin as well.
    void* volatile grow = ::malloc(::mallinfo2().keepcost + kMiB);
    ::free(grow);
    // The heap lies between the program's data and the break; the gap below it is not mapped
    // and is left as it is. Without huge pages in the kernel this marks nothing.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(&end) + page - 1) / page * page;
    const auto to = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (page > 0 && to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace QVUtils
