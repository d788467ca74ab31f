/*
 * Loads a PNG into memory and turns it into an OpenGL texture on request. The constructor only
 * reads the picture and makes no GL calls, while the two XBGenTextures forms lead to
 * XBBindTextures, which needs a current GL context. That method checks the pixel layout, builds a
 * flipped copy, fits it to power-of-two sides and uploads it. The loaded picture is never altered,
 * so textures with other filters or wrapping can be made from it later.
 */
#include "app/XBTexture.h"

#include "image/QVCRasterFile.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <iostream>
#include <vector>

namespace XBImage {

// A failed read is reported but not thrown: the object stays usable with an empty bitmap, and
// later texture requests return 0.
XBTexture::XBTexture(const std::string& path, Message_Box message_box)
    : m_MessageBox(std::move(message_box))
{
    std::string error;
    m_Bitmap = ZarvicImage::QVCRasterFile::Read_Png(path, error);
    if (m_Bitmap.empty())
        Show("There was an error in " + path + ". \nCheck the path to the image file. (or Image Format)",
             "");
}

void XBTexture::Show(const std::string& text, const std::string& caption) const
{
    if (m_MessageBox)
        m_MessageBox(text, caption);
    else
        std::cerr << text << std::endl;
}

std::string XBTexture::Pixel_Format_Name() const
{
    const int depth = m_Bitmap.depth(), channels = m_Bitmap.channels();
    // elemSize1 is the byte size of one channel, so 16-bit data with three channels gives 2 * 8 *
    // 3 = 48 and the name Format48bppRgb.
    const int bits = static_cast<int>(m_Bitmap.elemSize1() * 8) * channels;
    if (depth == CV_8U && channels == 3)
        return "Format24bppRgb";
    if (depth == CV_8U && channels == 4)
        return "Format32bppArgb";
    if (channels == 1)
        return "Format" + std::to_string(bits) + "bppGrayScale";
    if (channels == 2)
        return "Format" + std::to_string(bits) + "bppGrayAlpha";
    if (channels == 3)
        return "Format" + std::to_string(bits) + "bppRgb";
    return "Format" + std::to_string(bits) + "bppArgb";
}

unsigned int XBTexture::XBGenTextures()
{
    return XBGenTextures(GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT);
}

unsigned int XBTexture::XBGenTextures(int min_filter, int mag_filter, int wrap_s, int wrap_t)
{
    return XBBindTextures(min_filter, mag_filter, wrap_s, wrap_t);
}

// Returns the new texture name, or 0 on failure. m_tID changes only on success, so a failed call
// leaves the earlier name in place.
unsigned int XBTexture::XBBindTextures(int min_filter, int mag_filter, int wrap_s, int wrap_t)
{
    if (m_Bitmap.empty())
        return 0;
    const bool supported = m_Bitmap.depth() == CV_8U &&
                           (m_Bitmap.channels() == 3 || m_Bitmap.channels() == 4);
    if (!supported) {
        std::cout << "Unsupport PixelFormat !" << std::endl;
        std::cout << "Pixel format: " << Pixel_Format_Name() << std::endl;
        Show("Unsupport PixelFormat !: " + Pixel_Format_Name() +
                 " \nCheck the Pixel format to this image file.",
             "");
        return 0;
    }
    m_AlphaChannel = m_Bitmap.channels() == 4;
    const int channels = m_Bitmap.channels();
    const int width = m_Bitmap.cols, height = m_Bitmap.rows;

    // Rows bottom-up (OpenGL's order), each padded to a multiple of 4 bytes as the default
    // unpack alignment expects, BGR(A) turned into RGB(A). The loaded picture stays as it is,
    // so every binding gives the same orientation.
    const std::size_t stride = (static_cast<std::size_t>(width) * channels + 3) & ~std::size_t(3);
    std::vector<unsigned char> pixels(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = m_Bitmap.ptr<unsigned char>(height - 1 - y);
        unsigned char* dst = pixels.data() + stride * y;
        for (int x = 0; x < width; ++x) {
            const unsigned char* s = src + x * channels;
            unsigned char* d = dst + x * channels;
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            if (channels == 4)
                d[3] = s[3];
        }
    }

    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap_s);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap_t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter);
    // The environment mode belongs to the texture unit, not to the texture object, so it stays in
    // force after the unbinding below.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // Saves the caller's pixel store settings until the pop. The pack values matter too, because
    // gluScaleImage writes its result by them.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Finds the smallest powers of two, from 2 up, that cover the picture. A 300 x 200 picture
    // gives 512 x 256, which is then halved to 256 x 128.
    int w2 = 2, h2 = 2;
    while (w2 < width)
        w2 *= 2;
    while (h2 < height)
        h2 *= 2;
    const unsigned char* upload = pixels.data();
    std::vector<unsigned char> scaled;
    if (w2 != width || h2 != height) {
        // Not a power of two in both directions: scale down to the next smaller powers.
        w2 /= 2;
        h2 /= 2;
        const std::size_t scaled_stride =
            (static_cast<std::size_t>(w2) * channels + 3) & ~std::size_t(3);
        scaled.assign(scaled_stride * h2, 0);
        gluScaleImage(format, width, height, GL_UNSIGNED_BYTE, pixels.data(), w2, h2,
                      GL_UNSIGNED_BYTE, scaled.data());
        upload = scaled.data();
    } else {
        w2 = width;
        h2 = height;
    }
    // The other minifying filters read mipmap levels, and without a full set of them the texture
    // would be incomplete.
    const bool plain_filter = min_filter == GL_LINEAR || min_filter == GL_NEAREST;
    if (plain_filter)
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w2, h2, 0, format,
                     GL_UNSIGNED_BYTE, upload);
    else
        gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), w2, h2, format,
                          GL_UNSIGNED_BYTE, upload);
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, 0);
    m_tID = name;
    return name;
}

} // namespace XBImage
