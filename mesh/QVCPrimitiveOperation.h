#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <cmath>

namespace QVMesh {

class QVCMesh;

// Finds the primitive (vertex, face or edge) under a point; -1 when there is none.
class QVCPrimitiveOperation {
public:
    virtual ~QVCPrimitiveOperation() = default;
    virtual int Find(QVCMesh& mesh, const OpenMesh::Vec3d& point) = 0;
};

// Forwards to a component operation (not owned); -1 without one.
class QVCPrimitiveOperationDec : public QVCPrimitiveOperation {
public:
    explicit QVCPrimitiveOperationDec(QVCPrimitiveOperation* component = nullptr)
    {
        set_Component(component);
    }
    QVCPrimitiveOperation* set_Component(QVCPrimitiveOperation* component);
    QVCPrimitiveOperation* get_Component() const { return m_Component; }
    int Find(QVCMesh& mesh, const OpenMesh::Vec3d& point) override;

private:
    QVCPrimitiveOperation* m_Component = nullptr;
};

namespace Detail {
// A zero vector stays zero.
template <class V>
V Normalized(const V& v)
{
    const auto length = v.norm();
    return length > 0 ? V(v / length) : v;
}
} // namespace Detail

// True when P lies over triangle ABC (on the inner side of all three edges) and near its
// plane as seen from A: the direction from A to P leaves the plane by at most about 53 degrees.
template <class Point>
bool IfPointInFace(const Point& p, const Point& a, const Point& b, const Point& c)
{
    using Detail::Normalized;
    const Point n = Normalized(Point((b - a) % (c - a)));
    return ((p - a) | (n % (b - a))) >= 0 && ((p - b) | (n % (c - b))) >= 0 &&
           ((p - c) | (n % (a - c))) >= 0 && std::abs(Normalized(Point(p - a)) | n) <= 0.8;
}

// True when P lies between A and B within about 25.8 degrees of the edge direction seen from A.
template <class Point>
bool IfPointOnEdge(const Point& p, const Point& a, const Point& b)
{
    using Detail::Normalized;
    const Point u = Normalized(Point(b - a));
    const Point pa = Normalized(Point(p - a));
    const Point pb = Normalized(Point(p - b));
    const auto ba = pb | pa;
    const auto au = pa | u;
    return ba < 0 && au > 0 && ba + 1 <= 0.1 && 1 - au <= 0.1;
}

} // namespace QVMesh
