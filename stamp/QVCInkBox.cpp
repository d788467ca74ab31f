/*
 * Bounds the window pixels a decal can ink by clipping the faces of its patch to the unit texture
 * square and projecting what remains. Of cuts the bound from Reach to a caller's rectangle, and
 * Reach hands the work to Find_Reach the first time it meets a decal. Answers are kept by decal
 * address and by texture name, so one object serves while the camera, the decals and their
 * textures stay as they are. The texture test needs a current OpenGL context.
 */
#include "stamp/QVCInkBox.h"

#include "decal/QVCDecal.h"
#include "utils/QVCOGLProjector.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZarvicImage {

namespace {

// A point of a face: texture coordinates and position.
struct Face_Point {
    double u, v;
    OpenMesh::Vec3d p;
};

// One t moves texture coordinates and position together, so a cut made in texture space still has
// its matching point on the face.
Face_Point Between(const Face_Point& a, const Face_Point& b, double t)
{
    return {a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t, a.p + (b.p - a.p) * t};
}

// Keeps the part of the polygon where side(point) >= 0 (side is linear along edges).
template <typename Side>
std::vector<Face_Point> Clip(const std::vector<Face_Point>& polygon, Side side)
{
    std::vector<Face_Point> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Face_Point& a = polygon[i];
        const Face_Point& b = polygon[(i + 1) % polygon.size()];
        const double sa = side(a), sb = side(b);
        if (sa >= 0.0)
            kept.push_back(a);
        // The edge crosses the side only when the signs differ, so sa - sb cannot be zero. With u
        // as the side, going from -0.5 to 1.5 gives t = -0.5 / -2 = 0.25 and a new point at u = 0.
        if ((sa >= 0.0) != (sb >= 0.0))
            kept.push_back(Between(a, b, sa / (sa - sb)));
    }
    return kept;
}

// The face's part with texture coordinates in the unit square.
std::vector<Face_Point> In_Unit_Square(std::vector<Face_Point> face)
{
    face = Clip(face, [](const Face_Point& q) { return q.u; });
    face = Clip(face, [](const Face_Point& q) { return 1.0 - q.u; });
    face = Clip(face, [](const Face_Point& q) { return q.v; });
    return Clip(face, [](const Face_Point& q) { return 1.0 - q.v; });
}

// True when all three corners of the face lie beyond one side of the unit square (or a
// corner is no vertex): none of the face can be inked.
bool Off_Square(const std::vector<OpenMesh::Vec2d>& tex, const std::vector<unsigned int>& corners,
                std::size_t f)
{
    // A bad index gives false here, which leaves the face to Find_Reach's own index test.
    for (std::size_t k = 0; k < 3; ++k)
        if (corners[f + k] >= tex.size())
            return false;
    const OpenMesh::Vec2d& a = tex[corners[f]];
    const OpenMesh::Vec2d& b = tex[corners[f + 1]];
    const OpenMesh::Vec2d& c = tex[corners[f + 2]];
    // Strict comparisons keep a face that only touches the square. One lying diagonally off a
    // corner can also pass; clipping then leaves it no points.
    return (a[0] < 0.0 && b[0] < 0.0 && c[0] < 0.0) || (a[0] > 1.0 && b[0] > 1.0 && c[0] > 1.0) ||
           (a[1] < 0.0 && b[1] < 0.0 && c[1] < 0.0) || (a[1] > 1.0 && b[1] > 1.0 && c[1] > 1.0);
}

// A repeating mode would bring the picture's inner texels back outside the square.
bool Clamped(GLint wrap)
{
    return wrap == GL_CLAMP || wrap == GL_CLAMP_TO_EDGE || wrap == GL_CLAMP_TO_BORDER;
}

bool Clear_Edges(int w, int h)
{
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    // The caller's pack settings could pad or offset the rows and make the read overrun the
    // buffer, which holds exactly w * h * 4 bytes.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPopClientAttrib();
    const auto alpha = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
    for (int x = 0; x < w; ++x)
        if (alpha(x, 0) != 0 || alpha(x, h - 1) != 0)
            return false;
    for (int y = 0; y < h; ++y)
        if (alpha(0, y) != 0 || alpha(w - 1, y) != 0)
            return false;
    return true;
}

} // namespace

QVCInkBox::Box QVCInkBox::Box::Intersected(const Box& o) const
{
    // Boxes apart give zero size, not a negative one: columns 0..9 against 12..16 give x0 = 12, x1
    // = 10 and width 0.
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool QVCInkBox::Clear_Outside(unsigned int texture)
{
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint wrap_s = 0, wrap_t = 0, min_filter = 0, w = 0, h = 0;
    // Starts opaque, so a border query that writes nothing counts as not clear.
    GLfloat border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // Mipmaps are refused because their coarser texels mix inner ink into the edge, and only level
    // 0 is examined. Clear_Edges comes last: it needs positive sizes, reads the texture still
    // bound here, and is the costly step.
    const bool clear = texture != 0 && Clamped(wrap_s) && Clamped(wrap_t) &&
                       (min_filter == GL_NEAREST || min_filter == GL_LINEAR) &&
                       border[3] == 0.0f && w > 0 && h > 0 && Clear_Edges(w, h);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return clear;
}

QVCInkBox::Box QVCInkBox::Of(const QVCDecal& decal, const Box& rect)
{
    Box reach;
    if (!Reach(decal, reach))
        return rect;
    return reach.Empty() ? Box{rect.x, rect.y, 0, 0} : reach.Intersected(rect);
}

bool QVCInkBox::Reach(const QVCDecal& decal, Box& reach)
{
    auto known = m_Reach.find(&decal);
    if (known == m_Reach.end()) {
        Box found;
        // Both outcomes are stored. When unbounded, the box stays at its empty default, so callers
        // must test the result before reading an empty box as no ink.
        const bool bounded = Find_Reach(decal, found);
        known = m_Reach.emplace(&decal, std::make_pair(bounded, found)).first;
    }
    reach = known->second.second;
    return known->second.first;
}

bool QVCInkBox::Find_Reach(const QVCDecal& decal, Box& reach)
{
    auto known = m_Clear.find(decal.TextureID());
    if (known == m_Clear.end())
        known = m_Clear.emplace(decal.TextureID(), Clear_Outside(decal.TextureID())).first;
    const std::vector<OpenMesh::Vec3d>& points = decal.VertexArray();
    const std::vector<OpenMesh::Vec2d>& tex = decal.TexCoordArray();
    const std::vector<unsigned int>& corners = decal.FaceArray();
    if (!known->second || tex.size() != points.size())
        return false;

    const QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
    // Window x, y of a point; false at or behind the eye.
    const auto window = [&](const OpenMesh::Vec3d& p, double& wx, double& wy) {
        if (!(projector->Clip_W(p[0], p[1], p[2]) > 0.0))
            return false;
        double wz = 0.0;
        projector->Project(p[0], p[1], p[2], wx, wy, wz);
        return std::isfinite(wx) && std::isfinite(wy);
    };

    double lo_x = HUGE_VAL, lo_y = HUGE_VAL, hi_x = -HUGE_VAL, hi_y = -HUGE_VAL;
    for (std::size_t f = 0; f + 2 < corners.size(); f += 3) {
        // Skipped before the eye test, so a face that cannot be inked never makes the whole decal
        // unbounded, even when it lies behind the eye.
        if (Off_Square(tex, corners, f))
            continue;
        std::vector<Face_Point> face;
        for (std::size_t k = 0; k < 3; ++k) {
            const unsigned int i = corners[f + k];
            if (i >= points.size() || !(projector->Clip_W(points[i][0], points[i][1], points[i][2]) > 0.0))
                return false; // a face reaching behind the eye may cover any pixel once clipped
            face.push_back({tex[i][0], tex[i][1], points[i]});
        }
        // Corners are enough: in front of the eye, projection keeps straight edges straight, so
        // the polygon's extremes fall on its corners.
        for (const Face_Point& q : In_Unit_Square(face)) {
            double wx = 0.0, wy = 0.0;
            if (!window(q.p, wx, wy))
                return false;
            lo_x = std::min(lo_x, wx), lo_y = std::min(lo_y, wy);
            hi_x = std::max(hi_x, wx), hi_y = std::max(hi_y, wy);
        }
    }
    // The limits start inverted and stay so when no face left a point in the square.
    if (!(lo_x <= hi_x && lo_y <= hi_y)) {
        reach = Box{};
        return true;
    }
    // Keeps the conversions to int in range, and the widths too: at most about 2 * 2^28, well
    // inside 32 bits.
    constexpr double kLimit = 1 << 28;
    if (std::max({std::fabs(lo_x), std::fabs(lo_y), std::fabs(hi_x), std::fabs(hi_y)}) > kLimit)
        return false;
    // Two spare pixels on each side: 10.3 to 14.7 gives x0 = 8 and width 14 + 3 - 8 = 9, columns 8
    // to 16.
    const int x0 = static_cast<int>(std::floor(lo_x)) - 2;
    const int y0 = static_cast<int>(std::floor(lo_y)) - 2;
    reach = Box{x0, y0, static_cast<int>(std::floor(hi_x)) + 3 - x0,
                static_cast<int>(std::floor(hi_y)) + 3 - y0};
    return true;
}

} // namespace ZarvicImage
