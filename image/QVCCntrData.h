#pragma once

#include "image/QVCIdxSeg.h"
#include "image/QVCLineSeg.h"

#include <vector>

namespace ZarvicImage {

// The outline of a mask: closed pixel contours and, after breaking, one list of dashes per
// contour. Owns both.
class QVCCntrData {
public:
    QVCCntrData() = default;
    QVCCntrData(const QVCCntrData&) = delete;
    QVCCntrData& operator=(const QVCCntrData&) = delete;
    ~QVCCntrData() { Clear(); }

    // Deletes every contour and every dash.
    void Clear();
    // Deletes every dash and empties Segments.
    void Clear_Segments();

    // Owned.
    std::vector<QVCLineSeg*>& Contours() { return m_Contours; }
    const std::vector<QVCLineSeg*>& Contours() const { return m_Contours; }
    // True: keep every contour and bound them all; false: keep the longest contour only.
    bool& is_Multi() { return m_IsMulti; }
    bool is_Multi() const { return m_IsMulti; }
    // One owned dash list per contour, in the order of Contours.
    std::vector<std::vector<QVCIdxSeg*>>& Segments() { return m_Segments; }
    const std::vector<std::vector<QVCIdxSeg*>>& Segments() const { return m_Segments; }

private:
    std::vector<QVCLineSeg*> m_Contours;
    bool m_IsMulti = false;
    std::vector<std::vector<QVCIdxSeg*>> m_Segments;
};

} // namespace ZarvicImage
