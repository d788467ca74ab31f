/*
 * Stores the drawing settings of a mesh as independent plain values. A setter changes its own
 * field and nothing else, so a drawer has to read the values again to notice an edit. Reading and
 * editing by name goes through the description that Class_Info returns.
 */
#pragma once

#include "param/QVCPropertyObject.h"
#include "param/QVEnums.h"

namespace ZarvicImage {

// How a mesh is drawn: sizes, lighting, bounding box, render mode and vertex colouring.
class QVCRenderModeProp : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    // Lets code that holds only a QVCPropertyObject reach the same description that
    // Static_Class_Info gives without an object.
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    float Line_Width() const { return m_LineWidth; }
    // Takes any float, zero and negative included, since neither this setter nor the class
    // description sets a limit; the same holds for Point_Size.
    void set_Line_Width(float value) { m_LineWidth = value; }
    float Point_Size() const { return m_PointSize; }
    void set_Point_Size(float value) { m_PointSize = value; }
    bool AABB() const { return m_AABB; }
    void set_AABB(bool value) { m_AABB = value; }
    bool Light() const { return m_Light; }
    void set_Light(bool value) { m_Light = value; }
    // The three ring switches are kept for the grid; nothing draws rings.
    bool Ring_Vertex() const { return m_RingVertex; }
    void set_Ring_Vertex(bool value) { m_RingVertex = value; }
    bool Ring_Face() const { return m_RingFace; }
    void set_Ring_Face(bool value) { m_RingFace = value; }
    bool Ring_Edge() const { return m_RingEdge; }
    void set_Ring_Edge(bool value) { m_RingEdge = value; }
    QVEnumRenderMode Render_Mode() const { return m_RenderMode; }
    void set_Render_Mode(QVEnumRenderMode value) { m_RenderMode = value; }
    QVEnumVColorMode VtxColor_Mode() const { return m_VtxColorMode; }
    void set_VtxColor_Mode(QVEnumVColorMode value) { m_VtxColorMode = value; }

private:
    float m_LineWidth = 1.0f;
    float m_PointSize = 1.0f;
    bool m_AABB = false;
    bool m_Light = true;
    bool m_RingVertex = true;
    bool m_RingFace = true;
    bool m_RingEdge = true;
    // A new object starts with solid drawing, lighting on, and no vertex colouring or bounding
    // box.
    QVEnumRenderMode m_RenderMode = QVEnumRenderMode::Solid;
    QVEnumVColorMode m_VtxColorMode = QVEnumVColorMode::None;
};

} // namespace ZarvicImage
