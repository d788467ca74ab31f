/*
 * Holds one cv::Mat, which shares its pixels with the caller's, and records which views of it
 * exist. Either setter first drops what was held, so view flags never carry over to new pixels.
 */
#include "image/QVCCvData.h"

namespace ZarvicImage {

void QVCCvData::Clear()
{
    m_Mat.release();
    m_Mat = cv::Mat();
    m_HasImage = false;
    m_HasMatrix = false;
}

bool QVCCvData::is_Held(const cv::Mat& m) const
{
    if (is_Empty())
        return m.empty();
    // The same buffer, shape, type and step mean the same pixels; setting them again changes no
    // flag, whichever setter is used.
    return !m.empty() && m.data == m_Mat.data && m.size == m_Mat.size &&
           m.type() == m_Mat.type() && m.step == m_Mat.step;
}

void QVCCvData::Matrix(const cv::Mat& matrix, bool make_image)
{
    if (is_Held(matrix))
        return;
    if (!is_Empty())
        Clear();
    m_Mat = matrix;
    m_MatrixOwns = true;
    m_HasMatrix = !matrix.empty();
    if (make_image)
        Mat2Img();
}

cv::Mat* QVCCvData::Mat2Img()
{
    if (!m_HasMatrix)
        return nullptr;
    m_HasImage = true;
    return &m_Mat;
}

void QVCCvData::Image(const cv::Mat& image, bool make_matrix)
{
    if (is_Held(image))
        return;
    if (!is_Empty())
        Clear();
    m_Mat = image;
    m_MatrixOwns = false;
    m_HasImage = !image.empty();
    if (make_matrix && !image.empty())
        m_HasMatrix = true;
}

} // namespace ZarvicImage
