/*
 * Describes the properties of a mesh item and creates the nested objects behind them. The
 * description is built once and reads or writes an object through the accessors named in it, so an
 * accessor and its entry must change together.
 */
#include "param/QVCMeshProp.h"

#include "param/QVCClassBuilder.h"

namespace ZarvicImage {

const QVCClassInfo& QVCMeshProp::Static_Class_Info()
{
    using T = QVCMeshProp;
    // Read_Only marks a property for the grid. QVCPropertyInfo::Set does not test that mark, so a
    // caller that must respect it has to ask is_Read_Only.
    static const QVCClassInfo info =
        QVCClassBuilder<T>("QVCMeshProp", "Mesh Properties")
            .Property("Name", &T::Name, &T::set_Name).In("Mesh Info").Read_Only()
            .Property("File", &T::File, &T::set_File).In("Mesh Info").Read_Only()
            .Property("Edge_Number", &T::Edge_Number, &T::set_Edge_Number).In("Mesh Info").Read_Only()
            .Property("Vertex_Number", &T::Vertex_Number, &T::set_Vertex_Number).In("Mesh Info").Read_Only()
            .Property("Face_Number", &T::Face_Number, &T::set_Face_Number).In("Mesh Info").Read_Only()
            .Object("Render_Color", &T::Render_Color).In("Render Options")
            .Object("Render_Mode", &T::Render_Mode).In("Render Options")
            .Property("Select_Mode", &T::Select_Mode, &T::set_Select_Mode).In("Select Options")
            .Object("Sample_Mask", &T::Sample_Mask).In("Sample Mask")
            .Object("Decal_Cntr", &T::Decal_Cntr).In("Container - Decal")
            .Object("DecalGrid_Cntr", &T::DecalGrid_Cntr).In("Container - Decal Grid")
            .Object("WindowGrid_Cntr", &T::WindowGrid_Cntr).In("Container - Window Grid")
            .Build();
    return info;
}

// Every nested object exists from construction on, because the accessors dereference their
// pointers without a null check.
QVCMeshProp::QVCMeshProp()
    : mp_RenderColor(std::make_unique<QVCRenderColorProp>()),
      mp_RenderMode(std::make_unique<QVCRenderModeProp>()),
      mp_SampleMask(std::make_unique<QVCSampleMaskProp>()),
      mp_DecalCntr(std::make_unique<QVCDecalCntrProp>()),
      mp_DecalGridCntr(std::make_unique<QVCDecalGCntrProp>()),
      mp_WindowGridCntr(std::make_unique<QVCWndGCntrProp>())
{
}

QVCMeshProp::~QVCMeshProp() = default;

} // namespace ZarvicImage
