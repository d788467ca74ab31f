#pragma once

namespace QVUtils {

// Counts a draw and hands the drawing so far to the renderer after every `every` draws.
// Mesa's software renderer keeps a copy of the shader and texture state for each draw that
// changes it (about 12 KB) until the frame is flushed: thousands of textured quads, one
// texture each, held some 60 MB, and its raster threads idled until the read-back. Flushing
// changes no pixel, only when the work is done.
void Flush_Every(int& drawn, int every = 64);

} // namespace QVUtils
