#pragma once

#include "sampling/QVCSampleMask.h"
#include "utils/QVCOGLProjector.h"

#include <opencv2/core.hpp>

namespace StampTest {

// Sets the projector's viewport, which the mask's view distances and the stamper read.
inline void Set_Viewport(int x, int y, int w, int h)
{
    int* vp = QVUtils::QVCOGLProjector::InstancePtr()->Viewport();
    vp[0] = x;
    vp[1] = y;
    vp[2] = w;
    vp[3] = h;
}

// A mask filled by hand: the rectangle at (x0, y0) of the object image's size, the object
// image (255 on the object, row 0 at the bottom) and, from them, the area and both distance
// images for the current viewport. The outline band and the contour stay empty unless a test
// sets them.
class HandMask : public ZarvicImage::QVCSampleMask {
public:
    HandMask(double x0, double y0, const cv::Mat& object) { Set(x0, y0, object); }

    void Set(double x0, double y0, const cv::Mat& object)
    {
        m_Rectangle.Create(QVUtils::Pnt2d(x0, y0), object.cols, object.rows);
        m_MaskImage.Clear();
        m_MaskImage.Image(object.clone(), true);
        m_Area = static_cast<unsigned int>(cv::countNonZero(object));
        Create_Aux();
    }
    unsigned int& Area_Value() { return m_Area; }

    bool Intersect_Mask(double x, double y) override
    {
        const cv::Mat* m = m_MaskImage.Matrix();
        const int col = static_cast<int>(x) - static_cast<int>(m_Rectangle.Corners()[0].x);
        const int row = static_cast<int>(y) - static_cast<int>(m_Rectangle.Corners()[0].y);
        return m && col >= 0 && row >= 0 && col < m->cols && row < m->rows &&
               m->at<unsigned char>(row, col) == 255;
    }
    bool Create_Specific(ZarvicImage::QVCAppMesh*, int) override { return true; }
};

// An object image of w x h pixels, all on the object.
inline cv::Mat Full_Object(int w, int h) { return cv::Mat(h, w, CV_8UC1, cv::Scalar(255)); }

} // namespace StampTest
