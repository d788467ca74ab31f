/*
 * Holds the raster file code to OpenCV's behaviour in both directions: encoded PNG and BMP files
 * must match OpenCV's byte for byte, and PNG files must read back as the same pixels and type.
 * Test pictures are generated from a fixed seed, so each run sees the same data. Colour types that
 * the OpenCV route does not produce here are written directly with libpng. The last test feeds in
 * unsupported images and damaged files, which must fail with a message rather than return a
 * picture.
 */
#include "image/QVCRasterFile.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

using namespace ZarvicImage;

namespace {

namespace fs = std::filesystem;

// Noise with a few flat runs, so both the filter and the run-length matching are exercised.
cv::Mat Picture(int rows, int cols, int type)
{
    cv::Mat m(rows, cols, type);
    // The seed depends only on size and type, so equal arguments give an equal picture.
    std::mt19937 rng(static_cast<unsigned>(rows * 131 + cols * 7 + type));
    const std::size_t bytes = m.total() * m.elemSize();
    // Of every 97 bytes the first 40 are 255 and the other 57 random. The fill goes byte by byte,
    // which also covers 16-bit samples, and relies on a newly created matrix having no gaps
    // between rows.
    for (std::size_t i = 0; i < bytes; ++i)
        m.data[i] = static_cast<unsigned char>(i % 97 < 40 ? 255 : rng() & 0xff);
    return m;
}

std::string OpenCV_Bytes(const cv::Mat& image, const std::string& ext)
{
    std::vector<unsigned char> bytes;
    // A fatal assertion cannot be used in a function that returns a value, so a failed encode is
    // recorded and the bytes are returned anyway.
    EXPECT_TRUE(cv::imencode(ext, image, bytes));
    return std::string(bytes.begin(), bytes.end());
}

fs::path Scratch(const std::string& name)
{
    // The folder is the same in every run and is not removed, so files from an earlier run are
    // overwritten by name.
    const fs::path dir = fs::temp_directory_path() / "zarvic-raster-test";
    fs::create_directories(dir);
    return dir / name;
}

void Write(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anyone reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Same(const cv::Mat& a, const cv::Mat& b)
{
    // Type and size are compared first because cv::norm throws when they differ. Viewing the
    // pixels as one channel makes every sample count, and a largest difference of 0 means all are
    // equal.
    return a.type() == b.type() && a.size() == b.size() &&
           cv::norm(a.reshape(1), b.reshape(1), cv::NORM_INF) == 0;
}

} // namespace

// Pictures saved before keep their bytes: the files equal OpenCV's, format by format, for odd
// widths (row padding), every channel count, a view into a larger picture and 16 bits.
TEST(RasterFileTest, BytesEqualOpenCVEncoders)
{
    // The view cut from this picture has rows of 21 * 3 = 63 bytes that lie 64 * 3 = 192 apart, so
    // an encoder must step by the row stride and not by the width.
    const cv::Mat wide = Picture(40, 64, CV_8UC3);
    struct Case {
        const char* name;
        cv::Mat image;
        bool bmp;
    };
    // BMP rows are padded to a multiple of 4 bytes: 31 grey pixels take 32, and 33 BGR pixels take
    // 100 instead of 99. The 16-bit pictures skip BMP, which refuses them.
    const Case cases[] = {
        {"grey 31x17", Picture(17, 31, CV_8UC1), true},
        {"BGR 33x20", Picture(20, 33, CV_8UC3), true},
        {"BGRA 7x9", Picture(9, 7, CV_8UC4), true},
        {"view of a wider picture", wide(cv::Rect(3, 5, 21, 30)), true},
        {"one pixel", Picture(1, 1, CV_8UC1), true},
        {"grey 16 bits", Picture(12, 13, CV_16UC1), false},
        {"BGR 16 bits", Picture(6, 5, CV_16UC3), false},
    };
    for (const Case& c : cases) {
        std::string bytes, error;
        ASSERT_TRUE(QVCRasterFile::Encode(c.image, ".png", bytes, error)) << c.name << error;
        // Comparing files and not pixels means that row filters and compression have to match as
        // well.
        EXPECT_EQ(bytes, OpenCV_Bytes(c.image, ".png")) << c.name;
        if (c.bmp) {
            // The upper-case extension checks that the format is chosen without regard to case.
            ASSERT_TRUE(QVCRasterFile::Encode(c.image, ".BMP", bytes, error)) << c.name;
            EXPECT_EQ(bytes, OpenCV_Bytes(c.image, ".bmp")) << c.name;
        }
    }
}

TEST(RasterFileTest, ReadsWhatOpenCVReadsUnchanged)
{
    const cv::Mat cases[] = {Picture(17, 31, CV_8UC1), Picture(20, 33, CV_8UC3),
                             Picture(9, 7, CV_8UC4), Picture(6, 5, CV_16UC3)};
    int n = 0;
    for (const cv::Mat& original : cases) {
        const fs::path path = Scratch("read" + std::to_string(n++) + ".png");
        ASSERT_TRUE(cv::imwrite(path.string(), original));
        std::string error;
        const cv::Mat read = QVCRasterFile::Read_Png(path.string(), error);
        EXPECT_TRUE(Same(read, original)) << path << " " << error;
        // Without the unchanged flag OpenCV would drop the alpha channel and reduce 16 bits to 8.
        EXPECT_TRUE(Same(read, cv::imread(path.string(), cv::IMREAD_UNCHANGED))) << path;
    }
}

namespace {

// A PNG of any colour type, written with libpng's defaults (errors abort the test program).
void Write_Raw_Png(const fs::path& path, int width, int height, int colour, int bits,
                   const std::vector<unsigned char>& pixels, const std::vector<png_color>& palette,
                   const std::vector<unsigned char>& alphas)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, bits, colour, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before the transparency, which refers to its entries, and both
    // before the header is written out.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!alphas.empty())
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    png_write_info(png, info);
    // The row size comes from the data and not from the width, since pixels may be packed: 10
    // pixels of 1 bit take 2 bytes. The data must hold exactly height equal rows.
    const std::size_t stride = pixels.size() / height;
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels.data() + stride * y);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // libpng does not close a file it was given, and until this call the last bytes may still be
    // buffered.
    std::fclose(f);
}

} // namespace

// What other programs save (palettes with and without transparency, grey with alpha, 1-bit
// grey) is read as OpenCV reads it: BGR, BGRA or 8-bit grey.
TEST(RasterFileTest, OtherColourTypesReadAsOpenCVReadsThem)
{
    // libpng's entries are in red, green, blue order, so the pure red one would expose a reader
    // that forgets to swap to BGR.
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 128, 0}, {10, 20, 250}};
    struct Case {
        const char* name;
        int colour, bits, width;
        std::vector<unsigned char> row;
        std::vector<unsigned char> alphas;
        int channels;
    };
    // Transparency turns a palette picture from 3 channels into 4, with one alpha per palette
    // entry. Grey with alpha also becomes 4, as there is no 2-channel result.
    const Case cases[] = {
        {"palette.png", PNG_COLOR_TYPE_PALETTE, 8, 5, {0, 1, 2, 1, 0}, {}, 3},
        {"palette-alpha.png", PNG_COLOR_TYPE_PALETTE, 8, 5, {0, 1, 2, 1, 0}, {255, 0, 90}, 4},
        {"grey-alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 3, {9, 255, 120, 0, 250, 77}, {}, 4},
        {"grey-1bit.png", PNG_COLOR_TYPE_GRAY, 1, 10, {0xa5, 0xc0}, {}, 1},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < 3; ++y)
            pixels.insert(pixels.end(), c.row.begin(), c.row.end());
        const fs::path path = Scratch(c.name);
        // The palette is passed for the palette type alone, because PNG does not allow one in grey
        // pictures.
        Write_Raw_Png(path, c.width, 3, c.colour, c.bits, pixels,
                      c.colour == PNG_COLOR_TYPE_PALETTE ? palette : std::vector<png_color>{},
                      c.alphas);
        std::string error;
        const cv::Mat read = QVCRasterFile::Read_Png(path.string(), error);
        EXPECT_EQ(read.channels(), c.channels) << c.name << " " << error;
        EXPECT_EQ(read.depth(), CV_8U) << c.name;
        EXPECT_TRUE(Same(read, cv::imread(path.string(), cv::IMREAD_UNCHANGED))) << c.name;
    }
}

TEST(RasterFileTest, RefusesWhatItCannotWriteOrRead)
{
    std::string bytes, error;
    EXPECT_FALSE(QVCRasterFile::Encode(Picture(4, 4, CV_8UC3), ".jpg", bytes, error));
    EXPECT_NE(error.find(".jpg"), std::string::npos);
    // An empty image, two channels and floating point samples are each refused by both encoders.
    const cv::Mat bad[] = {cv::Mat(), cv::Mat(4, 4, CV_8UC2), cv::Mat(4, 4, CV_32FC1)};
    for (const cv::Mat& image : bad) {
        // The message is emptied before each call, so that one left from an earlier failure cannot
        // satisfy the check.
        error.clear();
        EXPECT_FALSE(QVCRasterFile::Encode_Png(image, bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(QVCRasterFile::Encode_Bmp(image, bytes, error));
    }
    // Sixteen bits are a valid depth for PNG, so this refusal belongs to BMP alone.
    EXPECT_FALSE(QVCRasterFile::Encode_Bmp(Picture(4, 4, CV_16UC1), bytes, error));

    ASSERT_TRUE(QVCRasterFile::Encode_Png(Picture(30, 30, CV_8UC3), bytes, error));
    // The cut file has a good header but loses the rest of its data. In the other one, byte 30
    // lies in the header's checksum: 8 bytes of signature, 4 of length, 4 of type and 13 of
    // content put it at 29 to 32.
    const struct {
        const char* name;
        std::string contents;
    } files[] = {
        {"text.png", "not a picture at all"},
        {"empty.png", ""},
        {"cut.png", bytes.substr(0, bytes.size() / 2)},
        {"bad-crc.png", bytes.substr(0, 30) + "x" + bytes.substr(31)},
    };
    for (const auto& f : files) {
        const fs::path path = Scratch(f.name);
        Write(path, f.contents);
        error.clear();
        // Failure is signalled by an empty matrix, with the reason and the file's path in the
        // message.
        EXPECT_TRUE(QVCRasterFile::Read_Png(path.string(), error).empty()) << f.name;
        EXPECT_NE(error.find(path.string()), std::string::npos) << f.name << ": " << error;
    }
    error.clear();
    EXPECT_TRUE(QVCRasterFile::Read_Png("/no/such/file.png", error).empty());
    EXPECT_EQ(error, "cannot open /no/such/file.png");
}
