/*
 * Holds the state of one mesh item as plain values and owned nested objects. The plain values are
 * copied in through setters, while the nested objects are created with this object and edited in
 * place through references. The description built in Static_Class_Info names these accessors, so
 * generic code can reach the same state without knowing this class.
 */
#pragma once

#include "param/QVCDecalCntrProp.h"
#include "param/QVCDecalGCntrProp.h"
#include "param/QVCRenderColorProp.h"
#include "param/QVCRenderModeProp.h"
#include "param/QVCSampleMaskProp.h"
#include "param/QVCWndGCntrProp.h"
#include "param/QVEnums.h"

#include <memory>
#include <string>

namespace ZarvicImage {

// The properties of one mesh item: what was read, how it is drawn and which stage results
// are shown. The information members are read-only in the grid; the item sets them.
class QVCMeshProp : public QVCPropertyObject {
public:
    static const QVCClassInfo& Static_Class_Info();
    // Virtual, so code that holds a QVCPropertyObject reference gets the description of the actual
    // class.
    const QVCClassInfo& Class_Info() const override { return Static_Class_Info(); }

    QVCMeshProp();
    ~QVCMeshProp() override;

    // The file name without its directory; a single space until a mesh is read.
    const std::string& Name() const { return m_Name; }
    void set_Name(const std::string& value) { m_Name = value; }
    const std::string& File() const { return m_File; }
    void set_File(const std::string& value) { m_File = value; }
    // The three counts are stored, not computed from a mesh, so they stay as they are until the
    // setters are called again.
    int Edge_Number() const { return m_EdgeNumber; }
    void set_Edge_Number(int value) { m_EdgeNumber = value; }
    int Vertex_Number() const { return m_VertexNumber; }
    void set_Vertex_Number(int value) { m_VertexNumber = value; }
    int Face_Number() const { return m_FaceNumber; }
    void set_Face_Number(int value) { m_FaceNumber = value; }

    // There is no setter for the nested objects: change their members through this reference,
    // which is valid as long as this object lives.
    QVCRenderColorProp& Render_Color() { return *mp_RenderColor; }
    const QVCRenderColorProp& Render_Color() const { return *mp_RenderColor; }
    QVCRenderModeProp& Render_Mode() { return *mp_RenderMode; }
    const QVCRenderModeProp& Render_Mode() const { return *mp_RenderMode; }
    QVEnumSelectMode Select_Mode() const { return m_SelectMode; }
    void set_Select_Mode(QVEnumSelectMode value) { m_SelectMode = value; }

    QVCSampleMaskProp& Sample_Mask() { return *mp_SampleMask; }
    const QVCSampleMaskProp& Sample_Mask() const { return *mp_SampleMask; }
    QVCDecalCntrProp& Decal_Cntr() { return *mp_DecalCntr; }
    const QVCDecalCntrProp& Decal_Cntr() const { return *mp_DecalCntr; }
    QVCDecalGCntrProp& DecalGrid_Cntr() { return *mp_DecalGridCntr; }
    const QVCDecalGCntrProp& DecalGrid_Cntr() const { return *mp_DecalGridCntr; }
    QVCWndGCntrProp& WindowGrid_Cntr() { return *mp_WindowGridCntr; }
    const QVCWndGCntrProp& WindowGrid_Cntr() const { return *mp_WindowGridCntr; }

private:
    // The single space stands for no mesh, so testing these strings with empty() does not detect
    // that state.
    std::string m_Name = " ";
    std::string m_File = " ";
    int m_EdgeNumber = 0;
    int m_VertexNumber = 0;
    int m_FaceNumber = 0;
    // Sole owner of its object, which also makes this class non-copyable.
    std::unique_ptr<QVCRenderColorProp> mp_RenderColor;
    std::unique_ptr<QVCRenderModeProp> mp_RenderMode;
    QVEnumSelectMode m_SelectMode = QVEnumSelectMode::None;
    std::unique_ptr<QVCSampleMaskProp> mp_SampleMask;
    std::unique_ptr<QVCDecalCntrProp> mp_DecalCntr;
    std::unique_ptr<QVCDecalGCntrProp> mp_DecalGridCntr;
    std::unique_ptr<QVCWndGCntrProp> mp_WindowGridCntr;
};

} // namespace ZarvicImage
