#pragma once

#include "sampling/QVCMaskSums.h"
#include "sampling/QVCSampleMask.h"

#include <vector>

namespace ZarvicImage {

// A sample mask whose object pixels are those the mesh covers when drawn into the stencil
// buffer with the projector's camera.
class QVCStencilMask : public QVCSampleMask {
public:
    bool Create_Specific(QVCAppMesh* mesh, int flags) override;
    bool Intersect_Mask(double x, double y) override;
    void Count_Inside(double x0, double y0, double x1, double y1, std::size_t& inside,
                      std::size_t& all) override;
    // Stencil value of the pixel at window position (x, y).
    bool get_Stencil(double x, double y, unsigned int& value) const;

    const std::vector<unsigned int>& Stencil_Map() const { return m_StencilMap; }

private:
    void Draw_Into_Stencil(QVCAppMesh* mesh);
    // Reads a buffer over the whole rectangle, rows from the bottom.
    template <class T>
    void Read_Rectangle(std::vector<T>& out, unsigned int format, unsigned int type) const;

    std::vector<unsigned int> m_StencilMap; // per rectangle pixel
    QVCMaskSums m_Sums;                     // of m_StencilMap
};

} // namespace ZarvicImage
