/*
 * Holds the line, point and mesh colours with one shared opacity, as plain values behind getters
 * and setters. The setters only store, so no field depends on another and they can be called in
 * any order.
 */
#pragma once

#include "param/QVCColor.h"
#include "param/QVCPropertyObject.h"

namespace ZarvicImage {

// The colours a mesh is drawn with; Alpha applies to all three.
class QVCRenderColorProp : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCColor Line_Color() const { return m_LineColor; }
    void set_Line_Color(QVCColor value) { m_LineColor = value; }
    QVCColor Point_Color() const { return m_PointColor; }
    void set_Point_Color(QVCColor value) { m_PointColor = value; }
    QVCColor Mesh_Color() const { return m_MeshColor; }
    void set_Mesh_Color(QVCColor value) { m_MeshColor = value; }
    unsigned int Alpha() const { return m_Alpha; }
    // Stores the value unclamped; callers that bypass the property description must keep to 0..255
    // themselves.
    void set_Alpha(unsigned int value) { m_Alpha = value; }

private:
    QVCColor m_LineColor = QVColors::Black;
    QVCColor m_PointColor = QVColors::Red;
    QVCColor m_MeshColor = QVColors::LightGray;
    // 255 is the top of the declared range, so the colours start fully opaque.
    unsigned int m_Alpha = 255;
};

} // namespace ZarvicImage
