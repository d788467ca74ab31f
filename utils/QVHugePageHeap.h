#pragma once

namespace QVUtils {

// Asks for transparent huge pages under the main heap. A picture touches some 20 MB of fresh
// memory at once (the software renderer's buffers, the images of the analysis); faulted in
// 4 KB pages that is thousands of page faults, a fifth of a picture's time on a virtual
// machine. The heap is grown once by a margin that is marked for huge pages, it serves blocks
// of a few MB rather than mappings of their own, and it keeps freed memory between pictures.
// Call once, first thing in main. Changes where memory comes from, never what is computed.
void Prefer_Huge_Page_Heap();

} // namespace QVUtils
