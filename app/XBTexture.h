#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <string>

namespace XBImage {

// A decal picture and the OpenGL texture made from it. Pictures are 24-bit RGB or 32-bit ARGB;
// rows are kept in the loader's layout (bottom row last, each row padded to 4 bytes).
class XBTexture {
public:
    // Shows a message box (text, caption); without one, messages go to the error stream.
    using Message_Box = std::function<void(const std::string&, const std::string&)>;

    explicit XBTexture(const std::string& path, Message_Box message_box = nullptr);
    virtual ~XBTexture() = default;

    bool is_Loaded() const { return !m_Bitmap.empty(); }
    unsigned int tID() const { return m_tID; }
    bool AlphaChannel() const { return m_AlphaChannel; }
    int Width() const { return m_Bitmap.cols; }
    int Height() const { return m_Bitmap.rows; }
    // The picture's pixel format, named the way the loader's formats are usually named.
    std::string Pixel_Format_Name() const;

    // Makes a texture from the picture; 0 on failure. The form without arguments uses
    // linear filters and repeat wrapping.
    unsigned int XBGenTextures();
    unsigned int XBGenTextures(int min_filter, int mag_filter, int wrap_s, int wrap_t);
    unsigned int XBBindTextures(int min_filter, int mag_filter, int wrap_s, int wrap_t);

private:
    void Show(const std::string& text, const std::string& caption) const;

    cv::Mat m_Bitmap; // as loaded: rows top-down, channels BGR(A)
    unsigned int m_tID = 0;
    bool m_AlphaChannel = false;
    Message_Box m_MessageBox;
};

} // namespace XBImage
