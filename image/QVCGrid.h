#pragma once

#include "image/QVCXForm.h"
#include "utils/MathTypes.h"

#include <array>

namespace ZarvicImage {

// An axis-aligned rectangle of whole pixels in window coordinates (x right, y up, from the
// view's lower-left corner); it includes its first and last column and row. The rectangle
// type of the whole system, with the display perturbation (XForm) that drawing may apply.
class QVCGrid {
public:
    using Pnt2d = QVUtils::Pnt2d;

    QVCGrid() = default;
    QVCGrid(const Pnt2d& lb, double width, double height);
    // Copies the rectangle; the copy starts with a zero XForm.
    QVCGrid(const QVCGrid& other);
    // Copies the rectangle; the target keeps its XForm.
    QVCGrid& operator=(const QVCGrid& other);
    virtual ~QVCGrid() = default;

    // Empties the rectangle; the XForm is left as it is.
    virtual void Clear();

    void Create(const Pnt2d& lb, double width, double height);
    void Create(const Pnt2d& lb, const Pnt2d& rt);

    // At least 2 x 2 pixels with corner 0 below and left of corner 2.
    bool is_Valid() const;
    // Edges belong to the rectangle.
    bool Intersect(double x, double y) const;
    bool Intersect(const Pnt2d& p) const { return Intersect(p.x, p.y); }
    bool Intersect(const QVCGrid& other) const;
    bool Intersect(const Pnt2d& min, const Pnt2d& max) const;
    // Row-major index of the pixel (x, y) with row 0 at the bottom; -1 outside.
    int get_Index(double x, double y) const;
    double Area() const;
    Pnt2d Diagonal() const;

    double Width() const { return m_Width; }
    double Height() const { return m_Height; }
    Pnt2d& Center() { return m_Center; }
    const Pnt2d& Center() const { return m_Center; }
    std::array<Pnt2d, 4>& Corners() { return m_Corners; }
    const std::array<Pnt2d, 4>& Corners() const { return m_Corners; }
    QVCXForm& XForm() { return m_XForm; }
    const QVCXForm& XForm() const { return m_XForm; }

    // The display transform as a matrix: translate by (Center + translation), rotate by the
    // angle about the view axis, translate by -Center.
    QVUtils::Matrix4d Display_Transform() const;
    // Pushes the model-view matrix and multiplies the display transform onto it; the OpenGL
    // context must be current and the matrix mode MODELVIEW.
    // The point the display transform turns about.
    Pnt2d Turn_Centre() const;
    void Push_Display_Transform() const;
    static void Pop_Display_Transform();

protected:
    void Clear_Local() {}

private:
    double m_Width = 0.0;
    double m_Height = 0.0;
    Pnt2d m_Center{0.0, 0.0};
    std::array<Pnt2d, 4> m_Corners{}; // left-bottom, right-bottom, right-top, left-top
    QVCXForm m_XForm;
};

} // namespace ZarvicImage
