// The window statistics that judge a background against the object.
#include "image/QVCWindowStats.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace ZarvicImage;

TEST(WindowStats, RankAucOfTwoSamples)
{
    struct Case {
        std::vector<double> a, b;
        double auc;
        const char* what;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 0.5, "the same values"},
        {{1, 2}, {3, 4, 5}, 1.0, "all below"},
        {{3, 4, 5}, {1, 2}, 1.0, "all above: two-sided"},
        {{1, 3}, {2, 4}, 0.75, "one pair of four out of order"},
        {{2, 2}, {2, 3}, 0.75, "ties count half"},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(QVCWindowStats::Rank_AUC(c.a, c.b), c.auc) << c.what;
    EXPECT_TRUE(std::isnan(QVCWindowStats::Rank_AUC({}, {1, 2}))) << "an empty sample";
}

// Windows of 20 x 20 pixels over a 40 x 40 picture, laid every 10 pixels: nine in all, of
// which Windows_On keeps those lying on the white part of `where`.
TEST(WindowStats, EachWindowCountsItsInkItsBlobsAndTheirWholeArea)
{
    cv::Mat ink(40, 40, CV_8UC1, cv::Scalar(0));
    cv::rectangle(ink, cv::Rect(2, 2, 4, 4), cv::Scalar(255), cv::FILLED);   // 16 px
    cv::rectangle(ink, cv::Rect(12, 2, 2, 2), cv::Scalar(255), cv::FILLED);  // 4 px
    cv::rectangle(ink, cv::Rect(15, 30, 10, 2), cv::Scalar(255), cv::FILLED); // 20 px, two windows wide
    ink.at<unsigned char>(9, 9) = 255;                                        // a lone pixel
    cv::Mat where(40, 40, CV_8UC1, cv::Scalar(255));

    QVCWindowStats stats;
    stats.Label(ink);
    const QVCWindowStats::Features f = stats.Measure(QVCWindowStats::Windows_On(where, 20), 20);
    ASSERT_EQ(f.ink_share.size(), 9u);
    // Window 0 at (0, 0): the 4 x 4 square, the 2 x 2 one and the lone pixel.
    EXPECT_DOUBLE_EQ(f.ink_share[0], 21.0 / 400.0);
    EXPECT_EQ(f.blob_count[0], 3.0);
    EXPECT_DOUBLE_EQ(f.blob_area[0], 7.0);
    // Window 7 at (10, 20) holds the bar and its centre (19.5, 30.5); window 8 at (20, 20)
    // half the bar without its centre, and counts the bar's whole area.
    EXPECT_DOUBLE_EQ(f.ink_share[7], 20.0 / 400.0);
    EXPECT_EQ(f.blob_count[7], 1.0);
    EXPECT_DOUBLE_EQ(f.ink_share[8], 10.0 / 400.0);
    EXPECT_EQ(f.blob_count[8], 0.0);
    EXPECT_DOUBLE_EQ(f.blob_area[8], 20.0);
    // Window 4 at (10, 10) holds no ink.
    EXPECT_EQ(f.blob_count[4], 0.0);
    EXPECT_EQ(f.blob_area[4], 0.0);

    // Only windows lying (97 %) on `where` are measured.
    cv::rectangle(where, cv::Rect(0, 0, 40, 15), cv::Scalar(0), cv::FILLED);
    EXPECT_EQ(QVCWindowStats::Windows_On(where, 20).size(), 3u);
}

TEST(WindowStats, SeparationIsTheBestSingleFeature)
{
    QVCWindowStats::Features a, b;
    a.ink_share = {0.1, 0.2, 0.3};
    b.ink_share = {0.1, 0.2, 0.3};
    a.blob_count = {1, 2, 3};
    b.blob_count = {4, 5, 6}; // tells them apart fully
    a.blob_area = {5, 6, 7};
    b.blob_area = {5, 6, 7};
    EXPECT_DOUBLE_EQ(QVCWindowStats::Separation(a, b), 1.0);
    b.blob_count = a.blob_count;
    EXPECT_DOUBLE_EQ(QVCWindowStats::Separation(a, b), 0.5);
    EXPECT_DOUBLE_EQ(QVCWindowStats::Separation(a, QVCWindowStats::Features{}), 0.5);
}
