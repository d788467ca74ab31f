#pragma once

namespace QVUtils {

// Counts a draw and waits for the renderer to finish the drawing so far after every `every`
// draws. Mesa's software renderer keeps a copy of the shader and texture state for each draw
// that changes it (about 12 KB) until that part of the frame is rasterised: thousands of
// textured quads, a texture each, held some 60 MB at once, and its raster threads idled until
// the read-back. Finishing early changes no pixel, only when the work is done.
void Finish_Every(int& drawn, int every = 16);

} // namespace QVUtils
