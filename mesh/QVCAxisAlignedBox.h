#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <vector>

namespace QVMesh {

// An axis-aligned box with its eight corners kept up to date. A new box is the unit cube
// about the origin and is marked null until one of the setters gives it real extents.
template <class T>
class QVCAxisAlignedBox {
public:
    typedef OpenMesh::VectorT<T, 3> Point;

    QVCAxisAlignedBox() : m_Min(-0.5, -0.5, -0.5), m_Max(0.5, 0.5, 0.5), m_Corners(8)
    {
        Update_Corners();
    }
    virtual ~QVCAxisAlignedBox() = default;

    void MinPoint(T x, T y, T z) { m_Min = Point(x, y, z); Touch(); }
    void MaxPoint(T x, T y, T z) { m_Max = Point(x, y, z); Touch(); }
    void Extents(const Point& min, const Point& max) { m_Min = min; m_Max = max; Touch(); }

    const Point& MinPoint() const { return m_Min; }
    const Point& MaxPoint() const { return m_Max; }
    const std::vector<Point>& Corners() const { return m_Corners; }
    bool is_Null() const { return m_Null; }
    Point Center() const { return (m_Min + m_Max) * T(0.5); }
    Point Diagonal() const { return m_Max - m_Min; }

    // Corner order: the bottom face (z = min) counter-clockwise from (min, min), then the top
    // face (z = max) starting above corner 2; renderers draw edges by these numbers.
    void Update_Corners()
    {
        const Point& a = m_Min;
        const Point& b = m_Max;
        m_Corners[0] = Point(a[0], a[1], a[2]);
        m_Corners[1] = Point(a[0], b[1], a[2]);
        m_Corners[2] = Point(b[0], b[1], a[2]);
        m_Corners[3] = Point(b[0], a[1], a[2]);
        m_Corners[4] = Point(b[0], b[1], b[2]);
        m_Corners[5] = Point(a[0], b[1], b[2]);
        m_Corners[6] = Point(a[0], a[1], b[2]);
        m_Corners[7] = Point(b[0], a[1], b[2]);
    }

private:
    void Touch()
    {
        m_Null = false;
        Update_Corners();
    }

    Point m_Min;
    Point m_Max;
    std::vector<Point> m_Corners;
    bool m_Null = true;
};

} // namespace QVMesh
