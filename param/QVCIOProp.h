#pragma once

#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// Options for reading a mesh.
class QVCIOProp : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    // Move the mesh to the origin.
    bool Centerize() const { return m_Centerize; }
    void set_Centerize(bool value) { m_Centerize = value; }
    // Scale the mesh to unit size.
    bool Normalize() const { return m_Normalize; }
    void set_Normalize(bool value) { m_Normalize = value; }
    // Build vertex buffers when the driver offers them.
    bool Use_VBO() const { return m_UseVBO; }
    void set_Use_VBO(bool value) { m_UseVBO = value; }
    // Rest the mesh on the ground plane after reading.
    bool Gravity() const { return m_Gravity; }
    void set_Gravity(bool value) { m_Gravity = value; }
    // Turn a surface that faces inward (a file inside out) to face outward.
    bool Orient_Outward() const { return m_OrientOutward; }
    void set_Orient_Outward(bool value) { m_OrientOutward = value; }
    // Join points at one position into one vertex, so a surface written as loose triangles
    // (each with its own corners) is read connected.
    bool Weld_Points() const { return m_WeldPoints; }
    void set_Weld_Points(bool value) { m_WeldPoints = value; }
    // Turn faces wound against their neighbours to wind as most of their surface does.
    bool Wind_Alike() const { return m_WindAlike; }
    void set_Wind_Alike(bool value) { m_WindAlike = value; }
    // Drop faces that repeat an earlier one (listed twice, or a double-sided surface's
    // reverse copies).
    bool Drop_Repeated_Faces() const { return m_DropRepeatedFaces; }
    void set_Drop_Repeated_Faces(bool value) { m_DropRepeatedFaces = value; }

private:
    bool m_Centerize = false;
    bool m_Normalize = false;
    bool m_UseVBO = true;
    bool m_Gravity = false;
    bool m_OrientOutward = true;
    bool m_WeldPoints = true;
    bool m_WindAlike = true;
    bool m_DropRepeatedFaces = true;
};

} // namespace ZarvicImage
