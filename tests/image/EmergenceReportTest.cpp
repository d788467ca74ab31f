#include "image/QVCEmergenceReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ZarvicImage;

namespace {

using Figures = QVCEmergenceReport::Figures;
using Pixel_Rule = std::function<bool(int y, int x)>;

// A 160 x 120 view with a 60 x 60 square object at columns 50..109, rows 30..89.
const int W = 160, H = 120;
bool In_Object(int y, int x) { return x >= 50 && x < 110 && y >= 30 && y < 90; }

cv::Mat Grey_Picture(const std::function<unsigned char(int y, int x)>& grey)
{
    cv::Mat m(H, W, CV_8UC1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            m.at<unsigned char>(y, x) = grey(y, x);
    return m;
}

cv::Mat Ink_Picture(const Pixel_Rule& ink)
{
    return Grey_Picture([&](int y, int x) -> unsigned char { return ink(y, x) ? 0 : 255; });
}

cv::Mat Mask() { return Ink_Picture(In_Object) == 0; } // 255 on the object

// Lit from the left: the object darkens from column 50 to 109, white elsewhere.
unsigned char Scene_Grey(int y, int x) { return In_Object(y, x) ? 250 - 4 * (x - 50) : 255; }

Figures Measure(const Pixel_Rule& ink)
{
    Figures f;
    std::string error;
    EXPECT_TRUE(QVCEmergenceReport::Compute(Ink_Picture(ink), Mask(), Grey_Picture(Scene_Grey),
                                            f, error))
        << error;
    return f;
}

bool Checker(int y, int x) { return (x + y) % 2 == 0; }

} // namespace

TEST(EmergenceReportTest, LocalFiguresOfTypicalFills)
{
    struct Case {
        const char* name;
        Pixel_Rule ink;
        double ratio;      // NaN: no ink around
        double auc_share, auc_count, auc_area; // NaN: not checked
    };
    const Case cases[] = {
        // The same texture everywhere: nothing tells the object from its surroundings.
        {"checker everywhere", Checker, 1.0, 0.5, 0.5, 0.5},
        // Ink exactly on the object: share and blob area separate perfectly (the one blob's
        // centroid lies in a single window, so its count hardly tells).
        {"solid object", In_Object, NAN, 1.0, NAN, 1.0},
        // Equal ink share, but 2 x 2 dots every 4 pixels inside and single dots every 2
        // pixels outside: only the blob features see the difference.
        {"same share, other blobs",
         [](int y, int x) {
             return In_Object(y, x) ? (x % 4 < 2 && y % 4 < 2) : (x % 2 == 0 && y % 2 == 0);
         },
         1.0, 0.5, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Figures f = Measure(c.ink);
        EXPECT_EQ(f.Window, 16);
        EXPECT_GT(f.Windows_Inside, 0);
        EXPECT_GT(f.Windows_Around, 0);
        if (std::isnan(c.ratio))
            EXPECT_TRUE(std::isnan(f.Density_Ratio));
        else
            EXPECT_NEAR(f.Density_Ratio, c.ratio, 0.005); // the grown box's cut corners
        EXPECT_DOUBLE_EQ(f.Auc_Ink_Share, c.auc_share);
        if (!std::isnan(c.auc_count)) {
            EXPECT_DOUBLE_EQ(f.Auc_Blob_Count, c.auc_count);
        }
        EXPECT_DOUBLE_EQ(f.Auc_Blob_Area, c.auc_area);
        EXPECT_DOUBLE_EQ(f.Auc_Best, std::max({c.auc_share, c.auc_area}));
    }
}

TEST(EmergenceReportTest, InkSharesCountTheErodedObjectAndTheGrownBoxAroundIt)
{
    // Ink on the object's outermost 4 pixel ring only: the eroded object has none of it; a
    // 2-pixel band just beyond the outline lies in the dilated mask, not in the surroundings.
    const Figures f = Measure([](int y, int x) {
        const bool ring = In_Object(y, x) && !(x >= 54 && x < 106 && y >= 34 && y < 86);
        const bool band = !In_Object(y, x) && x >= 48 && x < 112 && y >= 28 && y < 92;
        const bool far = x < 10; // beyond the grown box: does not count either
        return ring || band || far || (y == 5 && x == 80) || (y == 10 && x == 80);
    });
    EXPECT_DOUBLE_EQ(f.Ink_Inside, 0.0);
    // Surroundings: box columns 21..138, rows 1..118 less the mask dilated by 4 (L1 radius),
    // whose corners are cut; 2 ink pixels at rows 5 and 10 of column 80.
    const double around = 118.0 * 118.0 - (68.0 * 68.0 - 4 * 10);
    EXPECT_DOUBLE_EQ(f.Ink_Around, QVCEmergenceReport::Round_To(2.0 / around, 4));
}

TEST(EmergenceReportTest, ErosionTreatsThePictureBorderAsBackground)
{
    // An object filling the left half up to the border, ink on its four border columns: the
    // eroded object keeps away from the border, so no ink is inside.
    const int w = 40, h = 40;
    cv::Mat mask(h, w, CV_8UC1, cv::Scalar(0)), pic(h, w, CV_8UC1, cv::Scalar(255));
    mask(cv::Rect(0, 0, 20, h)).setTo(255);
    pic(cv::Rect(0, 0, 4, h)).setTo(0);
    Figures f;
    std::string error;
    ASSERT_TRUE(QVCEmergenceReport::Compute(pic, mask, mask, f, error)) << error;
    EXPECT_DOUBLE_EQ(f.Ink_Inside, 0.0);
}

TEST(EmergenceReportTest, ShadingCorrelationAndOutline)
{
    struct Case {
        const char* name;
        Pixel_Rule ink;
        double r_min, r_max, outline_min, outline_max;
    };
    // An ordered dither of a darkness: a pixel is ink when its threshold is below it.
    auto dither = [](int y, int x, int darkness) { return (x * 37 + y * 91) % 256 < darkness; };
    const Case cases[] = {
        // Ink density follows the scene's darkness.
        {"follows shading",
         [&](int y, int x) { return In_Object(y, x) && dither(y, x, 255 - Scene_Grey(y, x)); },
         0.9, 1.0, 0.5, 1.0},
        // Ink density changes across the shading, not along it.
        {"ignores shading",
         [&](int y, int x) { return In_Object(y, x) && dither(y, x, 4 * (y - 30)); },
         -0.2, 0.2, 0.5, 1.0},
        // Ink deep inside only: no contour.
        {"no outline", [](int y, int x) { return x >= 65 && x < 95 && y >= 45 && y < 75; },
         -1.0, 1.0, 0.0, 0.0},
        // A solid contour 2 pixels wide: every outline pixel is within reach.
        {"outline only",
         [](int y, int x) { return In_Object(y, x) && !(x >= 52 && x < 108 && y >= 32 && y < 88); },
         -1.0, 1.0, 1.0, 1.0},
        // Ink on the left half of the object reaches the left side and half of the top and
        // bottom sides (a little more, through the 4-pixel reach).
        {"left half", [](int y, int x) { return In_Object(y, x) && x < 80; },
         -1.0, 1.0, 0.5, 0.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Figures f = Measure(c.ink);
        EXPECT_GE(f.Shading_R, c.r_min);
        EXPECT_LE(f.Shading_R, c.r_max);
        EXPECT_GE(f.Outline_Covered, c.outline_min);
        EXPECT_LE(f.Outline_Covered, c.outline_max);
    }
}

TEST(EmergenceReportTest, RejectsMismatchedOrEmptyInput)
{
    Figures f;
    std::string error;
    const cv::Mat white(H, W, CV_8UC1, cv::Scalar(255)), black(H, W, CV_8UC1, cv::Scalar(0));
    EXPECT_FALSE(QVCEmergenceReport::Compute(white, black, white, f, error)); // no object
    EXPECT_NE(error.find("QVCEmergenceReport::Compute: "), std::string::npos);
    EXPECT_FALSE(QVCEmergenceReport::Compute(white, Mask(), cv::Mat(10, 10, CV_8UC1), f, error));
}

TEST(EmergenceReportTest, ColourPicturesTurnGreyLikeCommonReaders)
{
    // Blue-green-red input; (299 R + 587 G + 114 B) / 1000 rounded.
    cv::Mat colour(1, 3, CV_8UC3);
    colour.at<cv::Vec3b>(0, 0) = {0, 0, 255};   // red
    colour.at<cv::Vec3b>(0, 1) = {255, 0, 0};   // blue
    colour.at<cv::Vec3b>(0, 2) = {90, 90, 90};  // grey stays
    const cv::Mat grey = QVCEmergenceReport::Grey_Of(colour);
    EXPECT_EQ(grey.at<unsigned char>(0, 0), 76);
    EXPECT_EQ(grey.at<unsigned char>(0, 1), 29);
    EXPECT_EQ(grey.at<unsigned char>(0, 2), 90);
}

TEST(EmergenceReportTest, RoundsHalvesOnTheExactBinaryValue)
{
    EXPECT_DOUBLE_EQ(QVCEmergenceReport::Round_To(0.0625, 3), 0.062); // exact half: to even
    EXPECT_DOUBLE_EQ(QVCEmergenceReport::Round_To(2.675, 2), 2.67);   // stored below 2.675
    EXPECT_DOUBLE_EQ(QVCEmergenceReport::Round_To(0.12345678, 4), 0.1235);
    EXPECT_TRUE(std::isnan(QVCEmergenceReport::Round_To(NAN, 3)));
}

TEST(EmergenceReportTest, OrientationTellsDashesLyingAcrossThoseOfTheObject)
{
    // Dashes 3 pixels long, one in every 4 x 2 cell: the same ink, blob count and blob area in
    // every window, lying along x on the object and, in one case, along y around it.
    const auto along_x = [](int y, int x) { return y % 2 == 0 && x % 4 < 3; };
    const auto along_y = [](int y, int x) { return x % 2 == 0 && y % 4 < 3; };
    struct Case {
        const char* name;
        Pixel_Rule around;
        double orientation;
    };
    const Case cases[] = {{"dashes alike", along_x, 0.5}, {"dashes crossing", along_y, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Figures f = Measure([&](int y, int x) {
            return In_Object(y, x) ? along_x(y, x) : c.around(y, x);
        });
        EXPECT_DOUBLE_EQ(f.Auc_Orientation, c.orientation);
        EXPECT_LE(f.Auc_Best, 0.6);
    }
    // Single pixels have no slant.
    EXPECT_DOUBLE_EQ(Measure(Checker).Auc_Orientation, 0.5);
}
