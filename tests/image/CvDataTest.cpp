/*
 * Checks when QVCCvData offers its pixels as a matrix, as an image or as both. The setters take a
 * picture and a flag that asks for the other view too; the getters return null for a view that is
 * not there. Mat2Img() adds the image view later, and Clear() drops both.
 */
#include "image/QVCCvData.h"

#include <gtest/gtest.h>

using namespace ZarvicImage;

TEST(CvDataTest, StartsEmpty)
{
    QVCCvData d;
    EXPECT_TRUE(d.is_Empty());
    EXPECT_EQ(d.Matrix(), nullptr);
    EXPECT_EQ(d.Image(), nullptr);
    EXPECT_EQ(d.Mat2Img(), nullptr);
    EXPECT_FALSE(d.Matrix_Owns());
}

TEST(CvDataTest, MatrixWithImageViewSharesThePixels)
{
    QVCCvData d;
    cv::Mat m(4, 6, CV_32FC1, cv::Scalar(2.5f));
    d.Matrix(m, true);
    ASSERT_NE(d.Matrix(), nullptr);
    ASSERT_NE(d.Image(), nullptr);
    EXPECT_TRUE(d.Matrix_Owns());
    EXPECT_EQ(d.Matrix()->data, d.Image()->data);
    EXPECT_EQ(d.Matrix()->rows, 4);
    EXPECT_EQ(d.Matrix()->cols, 6);
    // Written through one view and read through the other, which works only if both use one
    // buffer.
    d.Matrix()->at<float>(1, 2) = 7.0f;
    EXPECT_FLOAT_EQ(d.Image()->at<float>(1, 2), 7.0f);
}

TEST(CvDataTest, MatrixWithoutImageHasNoImageViewUntilAsked)
{
    QVCCvData d;
    d.Matrix(cv::Mat(3, 3, CV_8UC1, cv::Scalar(0)), false);
    EXPECT_EQ(d.Image(), nullptr);
    EXPECT_NE(d.Mat2Img(), nullptr);
    EXPECT_NE(d.Image(), nullptr);
}

TEST(CvDataTest, ImageWithAndWithoutMatrix)
{
    QVCCvData d;
    d.Image(cv::Mat(2, 5, CV_8UC1, cv::Scalar(255)), false);
    EXPECT_NE(d.Image(), nullptr);
    EXPECT_EQ(d.Matrix(), nullptr) << "readers that need a matrix see none";
    // Holding just an image does not set the flag; taking a matrix does.
    EXPECT_FALSE(d.Matrix_Owns());

    d.Image(cv::Mat(2, 5, CV_8UC1, cv::Scalar(255)), true);
    ASSERT_NE(d.Matrix(), nullptr);
    EXPECT_EQ(d.Matrix()->at<unsigned char>(1, 4), 255);
}

TEST(CvDataTest, GivingTheHeldMatrixAgainChangesNothing)
{
    QVCCvData d;
    cv::Mat m(3, 3, CV_8UC1, cv::Scalar(9));
    d.Matrix(m, false);
    // Asks for an image view, but the call returns without making one because the argument is the
    // held matrix itself.
    d.Matrix(*d.Matrix(), true);
    EXPECT_EQ(d.Image(), nullptr) << "the held matrix is not taken again";
    EXPECT_EQ(d.Matrix()->data, m.data);
}

TEST(CvDataTest, ClearReleasesAndKeepsTheFlag)
{
    QVCCvData d;
    d.Matrix(cv::Mat(3, 3, CV_8UC1), true);
    d.Clear();
    EXPECT_TRUE(d.is_Empty());
    EXPECT_EQ(d.Matrix(), nullptr);
    EXPECT_EQ(d.Image(), nullptr);
    // The flag tells how the last picture was taken, not whether one is held, so it outlives the
    // data.
    EXPECT_TRUE(d.Matrix_Owns());
}

TEST(CvDataTest, TakingANewMatrixReplacesTheOld)
{
    QVCCvData d;
    d.Image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)), true);
    cv::Mat next(5, 5, CV_32FC1, cv::Scalar(0));
    d.Matrix(next, false);
    // The image view of the old picture must go as well, or readers would see 2 x 2 pixels beside
    // a 5 x 5 matrix.
    EXPECT_EQ(d.Image(), nullptr);
    ASSERT_NE(d.Matrix(), nullptr);
    EXPECT_EQ(d.Matrix()->rows, 5);
    EXPECT_TRUE(d.Matrix_Owns());
}
