/*
 * Encodes OpenCV pictures as PNG or BMP bytes in memory, and reads PNG files back into OpenCV's
 * blue-green-red layout. Encode picks the format by extension; the PNG paths go through libpng,
 * while the BMP is assembled byte by byte. Each PNG path has an outer method that owns the libpng
 * structures, the row pointers and the picture, and inner helpers that hold the jump points and
 * return false on a libpng error. The error text travels through the caller's string, which libpng
 * keeps as its error pointer.
 */
#include "image/QVCRasterFile.h"

#include "utils/QVLowerCase.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace ZarvicImage {

namespace {

// libpng reports errors through a callback that must not return; it leaves through the
// jump buffer of the caller's setjmp. The functions holding a setjmp keep only plain locals,
// so the jump skips no destructor.
void On_Png_Error(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Warnings are dropped, so a file that libpng merely complains about still counts as read.
void On_Png_Warning(png_structp, png_const_charp) {}

void Append_Png_Bytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                           length);
}

// A string needs no flushing, but the callback must exist: without one, libpng falls back on its
// own flush, which would take the string pointer for a FILE.
void Flush_Nothing(png_structp) {}

bool Supported_Channels(const cv::Mat& image)
{
    return image.channels() == 1 || image.channels() == 3 || image.channels() == 4;
}

std::vector<png_bytep> Row_Pointers(const cv::Mat& image)
{
    // The pointers serve both directions: the encoder only reads through them, which makes the
    // const_cast harmless there, and the decoder writes through them. They hold as long as the
    // picture keeps its buffer. Asking for each row separately respects any gap between rows, as
    // in a cropped view.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.rows));
    for (int y = 0; y < image.rows; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.ptr<png_byte>(y));
    return rows;
}

// Speed over size, as OpenCV's encoder chooses by default: the SUB filter on every row,
// zlib's fastest level and run-length matching.
bool Write_Png(png_structp png, png_infop info, const cv::Mat& image, png_bytepp rows)
{
    // An error in any libpng call below arrives here as a second, non-zero return of setjmp.
    // Freeing the structures is left to the caller on both outcomes.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_RLE);
    const int channels = image.channels();
    const int colour = channels == 1   ? PNG_COLOR_TYPE_GRAY
                       : channels == 3 ? PNG_COLOR_TYPE_RGB
                                       : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.cols),
                 static_cast<png_uint_32>(image.rows), image.depth() == CV_8U ? 8 : 16, colour,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    if (image.depth() == CV_16U)
        png_set_swap(png); // PNG stores big-endian samples; this host keeps little-endian
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// The layout after the transformations, not the one stored in the file: an opaque palette picture
// shows up with 8 bits and 3 channels.
struct Png_Header {
    png_uint_32 Width = 0, Height = 0;
    int Depth = 0, Channels = 0;
};

// Reads the header and sets the transformations that give OpenCV's layout: 8 or 16 bits,
// grey, BGR or BGRA.
bool Read_Png_Header(png_structp png, png_infop info, Png_Header& header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Read_Png has already consumed the eight signature bytes, so libpng must not look for them
    // again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const int colour = png_get_color_type(png, info);
    const int bits = png_get_bit_depth(png, info);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && bits < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // Grey with transparency would come out as two channels, so it is widened to colour. A 4-bit
    // grey picture with a transparent level becomes 8-bit, gains alpha and ends as four channels.
    if (colour == PNG_COLOR_TYPE_GRAY_ALPHA ||
        (colour == PNG_COLOR_TYPE_GRAY && png_get_valid(png, info, PNG_INFO_tRNS)))
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (bits == 16)
        png_set_swap(png);
    // Makes the getters below report the transformed layout; read before this call, they would
    // describe the stored one and the picture would be allocated wrongly.
    png_read_update_info(png, info);
    header.Width = png_get_image_width(png, info);
    header.Height = png_get_image_height(png, info);
    header.Depth = png_get_bit_depth(png, info);
    header.Channels = png_get_channels(png, info);
    return true;
}

bool Read_Png_Pixels(png_structp png, png_infop info, png_bytepp rows)
{
    // Needs a jump point of its own, because the one set in Read_Png_Header died when that
    // function returned.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    // Reads on to the end of the PNG, so damage after the last row also makes the read fail.
    png_read_end(png, info);
    return true;
}

void Put_U16(std::string& out, std::uint16_t v)
{
    // Low byte first whatever the host's order: 0x0436 goes out as 0x36, 0x04.
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void Put_U32(std::string& out, std::uint32_t v)
{
    Put_U16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put_U16(out, static_cast<std::uint16_t>(v >> 16));
}

struct File_Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool QVCRasterFile::Encode(const cv::Mat& image, const std::string& extension,
                           std::string& bytes, std::string& error)
{
    const std::string ext = QVUtils::Lower_Case(extension);
    if (ext == ".png")
        return Encode_Png(image, bytes, error);
    if (ext == ".bmp")
        return Encode_Bmp(image, bytes, error);
    error = "cannot write pictures of type '" + extension + "'";
    return false;
}

bool QVCRasterFile::Encode_Png(const cv::Mat& image, std::string& bytes, std::string& error)
{
    if (image.empty() || !Supported_Channels(image) ||
        (image.depth() != CV_8U && image.depth() != CV_16U)) {
        error = "cannot encode this picture as PNG (empty, or not 8 or 16 bits of 1, 3 or 4 "
                "channels)";
        return false;
    }
    // Handing over the address of error is what lets On_Png_Error leave its message there.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, On_Png_Error,
                                              On_Png_Warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Also covers a failed first call, since info is null whenever png is; the destroy call
    // accepts a null structure.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot start the PNG encoder";
        return false;
    }
    // Kept here and not in Write_Png, so that a jump out of libpng cannot skip the vector's
    // destructor.
    std::vector<png_bytep> rows = Row_Pointers(image);
    bytes.clear();
    png_set_write_fn(png, &bytes, Append_Png_Bytes, Flush_Nothing);
    const bool ok = Write_Png(png, info, image, rows.data());
    png_destroy_write_struct(&png, &info);
    // The bytes may hold the start of a PNG at this point, so they are of use only when the result
    // is true.
    if (!ok)
        error = "cannot encode PNG: " + error;
    return ok;
}

// The uncompressed BMP OpenCV writes: a 40-byte info header, a grey palette for one
// channel, rows bottom-up padded to four bytes.
bool QVCRasterFile::Encode_Bmp(const cv::Mat& image, std::string& bytes, std::string& error)
{
    if (image.empty() || !Supported_Channels(image) || image.depth() != CV_8U) {
        error = "cannot encode this picture as BMP (empty, or not 8 bits of 1, 3 or 4 channels)";
        return false;
    }
    const int channels = image.channels();
    const std::size_t row_bytes = static_cast<std::size_t>(image.cols) * channels;
    // Rounds up to a multiple of four: 5 colour pixels take 15 bytes and are stored in 16, while 4
    // pixels take 12 and need no padding.
    const std::size_t file_step = (row_bytes + 3) & ~std::size_t(3);
    const std::uint32_t info_size = 40, palette_size = channels == 1 ? 1024 : 0;
    // Where the pixels begin: 14 + 40 = 54 for colour, and 1078 for grey with its 256 palette
    // entries of four bytes.
    const std::uint32_t header_size = 14 + info_size + palette_size;
    const std::size_t file_size = file_step * image.rows + header_size;
    // Tested in the wide type before the size is narrowed to the 32-bit header field.
    if (file_size > 0x7fffffffu) {
        error = "picture too large for BMP";
        return false;
    }
    bytes.clear();
    bytes.reserve(file_size);
    bytes += "BM";
    Put_U32(bytes, static_cast<std::uint32_t>(file_size));
    Put_U32(bytes, 0);
    Put_U32(bytes, header_size);
    Put_U32(bytes, info_size);
    Put_U32(bytes, static_cast<std::uint32_t>(image.cols));
    // A positive height declares the rows bottom-up, which the last loop must match.
    Put_U32(bytes, static_cast<std::uint32_t>(image.rows));
    Put_U16(bytes, 1);
    Put_U16(bytes, static_cast<std::uint16_t>(channels * 8));
    for (int i = 0; i < 6; ++i) // no compression; size, resolution and colour counts left 0
        Put_U32(bytes, 0);
    // An 8-bit BMP stores palette indices, so entry i holds grey level i and the pixel bytes can
    // be written unchanged.
    if (channels == 1)
        for (int i = 0; i < 256; ++i) {
            const char level = static_cast<char>(i);
            bytes += {level, level, level, '\0'};
        }
    for (int y = image.rows - 1; y >= 0; --y) {
        bytes.append(image.ptr<char>(y), row_bytes);
        bytes.append(file_step - row_bytes, '\0');
    }
    return true;
}

cv::Mat QVCRasterFile::Read_Png(const std::string& path, std::string& error)
{
    std::unique_ptr<std::FILE, File_Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path;
        return {};
    }
    png_byte signature[8] = {};
    // A file shorter than eight bytes is refused here too.
    if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        error = path + " is not a PNG file";
        return {};
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, On_Png_Error,
                                             On_Png_Warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot start the PNG decoder";
        return {};
    }
    png_init_io(png, file.get());
    Png_Header header;
    cv::Mat image;
    // Two-channel data has no place in the layouts handled here; it leaves the picture empty and
    // ends in the error below.
    if (Read_Png_Header(png, info, header) && header.Channels != 2) {
        try {
            image.create(static_cast<int>(header.Height), static_cast<int>(header.Width),
                         CV_MAKETYPE(header.Depth == 16 ? CV_16U : CV_8U, header.Channels));
        } catch (const cv::Exception&) {
            error = "too large to read";
        }
        std::vector<png_bytep> rows = Row_Pointers(image);
        // A picture that failed part way is released, so the caller gets either all rows or an
        // empty Mat.
        if (!image.empty() && !Read_Png_Pixels(png, info, rows.data()))
            image.release();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (image.empty())
        error = path + ": " + (error.empty() ? "unreadable PNG" : error);
    return image;
}

} // namespace ZarvicImage
