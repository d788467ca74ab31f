#pragma once

#include <opencv2/core.hpp>

namespace ZarvicImage {

// The owner of one OpenCV image. Its image and matrix views of the pixels are one cv::Mat;
// which views exist, and through which one the pixels were given, are still recorded, so a
// reader that asks for the matrix of an image given without one gets null.
// Instances are members of other objects and are never copied.
class QVCCvData {
public:
    QVCCvData() = default;
    QVCCvData(const QVCCvData&) = delete;
    QVCCvData& operator=(const QVCCvData&) = delete;
    ~QVCCvData() { Clear(); }

    // Releases the pixels; the matrix-owns flag keeps its value.
    void Clear();
    bool is_Empty() const { return !m_HasMatrix && !m_HasImage; }

    // The matrix view, null when absent. Every reader of the mask images works on it.
    cv::Mat* Matrix() { return m_HasMatrix ? &m_Mat : nullptr; }
    const cv::Mat* Matrix() const { return m_HasMatrix ? &m_Mat : nullptr; }
    // Takes the matrix as owner of the pixels (nothing when it is the one held). With
    // make_image the image view exists as well.
    void Matrix(const cv::Mat& matrix, bool make_image);
    // The image view of the held matrix, or null when there is no matrix.
    cv::Mat* Mat2Img();

    // The image view, null when absent.
    cv::Mat* Image() { return m_HasImage ? &m_Mat : nullptr; }
    const cv::Mat* Image() const { return m_HasImage ? &m_Mat : nullptr; }
    // Takes the image as owner of the pixels (nothing when it is the one held). With
    // make_matrix the matrix view exists as well.
    void Image(const cv::Mat& image, bool make_matrix);

    bool Matrix_Owns() const { return m_MatrixOwns; }

private:
    bool is_Held(const cv::Mat& m) const;

    cv::Mat m_Mat;
    bool m_HasImage = false;
    bool m_HasMatrix = false;
    bool m_MatrixOwns = false;
};

} // namespace ZarvicImage
