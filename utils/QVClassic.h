#pragma once

namespace QVUtils {

// When on, the stages make pictures exactly as the first releases did: importance from the
// stepped shade with a full-strength outline band, splats sized by the mesh's edge length
// and snapped to vertices, cut lines across straight outline stretches, windows of at least
// 30 % ink and three independently stamped layers with a drop test near the object.
// Off (the default), splat size and spacing follow the view, lit regions keep a floor of
// importance, the outline is broken by gaps at every difficulty and the background is tiled
// once with copies of interior windows. AppParam.Classic shows and sets it.
extern bool g_Classic;

} // namespace QVUtils
