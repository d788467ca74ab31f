#pragma once

#include <map>
#include <utility>

namespace ZarvicImage {

class QVCDecal;

// Where a decal drawn alone can leave ink. A splat picture that is clear outside its unit
// square (clamped, with clear edge texels and border) inks only the points of the patch whose
// texture coordinates lie in that square; for a patch of large faces that is a small part of
// the rectangle its vertices span, and reading just that part draws and reads far fewer
// pixels with the same result.
class QVCInkBox {
public:
    // A rectangle of whole window pixels: columns x .. x + w - 1, rows y .. y + h - 1.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
        bool Empty() const { return w <= 0 || h <= 0; }
        Box Intersected(const Box& o) const;
        bool Overlaps(const Box& o) const { return !Intersected(o).Empty(); }
    };

    // The pixels of `rect` the decal's ink can reach with the projector's camera: the faces
    // of its patch clipped to the unit texture square, projected, grown by two pixels
    // against rounding. `rect` itself when its texture may leave ink outside the square or a
    // face reaches behind the eye. May be empty: no ink.
    Box Of(const QVCDecal& decal, const Box& rect);
    // The same bound, not cut to any rectangle: false when the decal's ink may reach any
    // pixel (a texture not clear outside its square, a face behind the eye), true with
    // `reach` (empty: no ink) otherwise. Found once per decal: both drawings of the decals
    // ask for it.
    bool Reach(const QVCDecal& decal, Box& reach);

    // Whether sampling the texture outside its unit square gives clear texels: clamped
    // coordinates, a clear border colour and edge texels, no mipmaps. Binds the texture and
    // puts back the binding.
    static bool Clear_Outside(unsigned int texture);

private:
    bool Find_Reach(const QVCDecal& decal, Box& reach);

    std::map<unsigned int, bool> m_Clear; // by texture, for one drawing
    std::map<const QVCDecal*, std::pair<bool, Box>> m_Reach;
};

} // namespace ZarvicImage
