#pragma once

namespace QVUtils {

// Asks for transparent huge pages under the main heap. A picture touches some 20 MB of fresh
// memory at once (the software renderer's buffers, the images of the analysis); faulted in
// 4 KB pages that is thousands of page faults, a fifth of a picture's time on a virtual
// machine. The heap is grown once by a margin that is marked for huge pages, it serves blocks
// of a few MB rather than mappings of their own, and it keeps freed memory between pictures.
// Call once, first thing in main. Changes where memory comes from, never what is computed.
// On a machine whose memory is too fragmented for huge pages, the kernel may stall a fault to
// make one: ZARVIC_HUGE_PAGES=0 in the environment leaves the heap as glibc sets it up.
void Prefer_Huge_Page_Heap();

// False when the environment says ZARVIC_HUGE_PAGES=0.
bool Huge_Page_Heap_Wanted();

} // namespace QVUtils
