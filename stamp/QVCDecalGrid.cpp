/*
 * Holds an ink shape as a pixel list and turns it into an OpenGL texture on request. The pixel
 * list is shared between copied grids and split off at the first non-const access, while the
 * texture name is copied as it is, with m_ShareTexture deciding who deletes it. Create_Texture
 * fills a texel buffer from the list, drops the old texture, uploads the new one and sets texture
 * coordinates that cover just the grid's part of it.
 */
#include "stamp/QVCDecalGrid.h"
#include "utils/QVClassic.h"

#include <GL/glew.h>

namespace ZarvicImage {

namespace {

int Power_Of_Two_Size(int size)
{
    // Doubles from 2 until the size fits: 1 gives 2, 5 gives 8, and 8 stays 8.
    int n = 2;
    while (n < size)
        n *= 2;
    return n;
}

// Binds a texture and puts the previous binding and unpack state back when it goes.
class Texture_Upload_Scope {
public:
    explicit Texture_Upload_Scope(GLuint texture)
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_Previous);
        // The caller's unpack settings are saved before they are reset. A row length or skip left
        // over from another upload would make glTexImage2D read the texel buffer at the wrong
        // places.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
        glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    ~Texture_Upload_Scope()
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_Previous));
        glPopClientAttrib();
    }
    Texture_Upload_Scope(const Texture_Upload_Scope&) = delete;
    Texture_Upload_Scope& operator=(const Texture_Upload_Scope&) = delete;

private:
    GLint m_Previous = 0;
};

} // namespace

QVCDecalGrid::QVCDecalGrid(const QVCDecalGrid& other)
    : QVCGrid(other), m_TextureID(other.m_TextureID), m_TexCoords(other.m_TexCoords),
      m_Points(other.m_Points), m_ShareTexture(other.m_ShareTexture),
      m_StampFlag(other.m_StampFlag), m_BoundaryFlag(other.m_BoundaryFlag),
      m_Enabled(other.m_Enabled)
{
}

QVCDecalGrid::~QVCDecalGrid() { Release_Texture(); }

std::vector<QVUtils::Pnt2s>& QVCDecalGrid::Points()
{
    // Copies on write: while another grid holds the same list, this one takes its own before
    // handing out a reference that can change it.
    if (m_Points.use_count() > 1)
        m_Points = std::make_shared<std::vector<QVUtils::Pnt2s>>(*m_Points);
    return *m_Points;
}

void QVCDecalGrid::Clear()
{
    QVCGrid::Clear();
    Clear_Local();
}

void QVCDecalGrid::Clear_Local()
{
    m_TextureID = 0;
    m_TexCoords.clear();
    // A new list is made rather than the old one emptied, because copies of this grid may still
    // share the old one.
    m_Points = std::make_shared<std::vector<QVUtils::Pnt2s>>();
    m_ShareTexture = false;
    m_StampFlag = false;
    m_BoundaryFlag = false;
    m_Enabled = true;
}

void QVCDecalGrid::Release_Texture()
{
    if (m_TextureID != 0 && !m_ShareTexture)
        glDeleteTextures(1, &m_TextureID);
    m_TextureID = 0;
}

bool QVCDecalGrid::Ink_Is_Binary() { return !QVUtils::g_Classic; }

bool QVCDecalGrid::is_NPOT_Texture()
{
    if (ms_ForcePowerOfTwo)
        return false;
    return GLEW_VERSION_2_0 || (GLEW_VERSION_1_4 && GLEW_ARB_texture_non_power_of_two);
}

bool QVCDecalGrid::Create_Texture()
{
    const int width = static_cast<int>(Width());
    const int height = static_cast<int>(Height());
    if (width < 1 || height < 1)
        return false;
    const bool npot = is_NPOT_Texture();
    const int tw = npot ? width : Power_Of_Two_Size(width);
    const int th = npot ? height : Power_Of_Two_Size(height);

    std::vector<GLubyte> texels(static_cast<size_t>(tw) * th * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = texels[i + 1] = texels[i + 2] = 255;
        texels[i + 3] = 0;
    }
    for (const QVUtils::Pnt2s& p : *m_Points) {
        if (p.x < 0 || p.y < 0 || p.x >= tw || p.y >= th)
            continue;
        GLubyte* t = &texels[(static_cast<size_t>(p.y) * tw + p.x) * 4];
        t[0] = t[1] = t[2] = 0;
        t[3] = 255;
    }

    // The old texture goes before the new one is made, so a failure from here on leaves the grid
    // with no texture. A shared texture is only forgotten and stays usable by the other grids.
    Release_Texture();
    // Errors left by earlier calls are drained, so that the check after the upload answers for
    // this texture alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0)
        return false;
    {
        Texture_Upload_Scope scope(texture);
        const GLfloat border[4] = {1.0f, 1.0f, 1.0f, 0.0f};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // Ink is either there or not: a copy turned by a few degrees takes each pixel from
        // the nearest texel, so it keeps its ink instead of fading to grey at the edges and
        // losing thin strokes under the ink threshold.
        const GLint filter = Ink_Is_Binary() ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    // The upload scope has closed by now, so the caller's binding is already back when a failed
    // texture is deleted.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return false;
    }

    m_TextureID = texture;
    m_ShareTexture = false;
    // A grid 5 wide in a texture 8 wide gets s = 5 / 8 = 0.625, which leaves the padding texels
    // outside the quad. With a texture of the grid's own size s is 1.
    const double s = Width() / tw;
    const double t = Height() / th;
    m_TexCoords = {Pnt2d(0, 0), Pnt2d(s, 0), Pnt2d(s, t), Pnt2d(0, t)};
    return true;
}

} // namespace ZarvicImage
