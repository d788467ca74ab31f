// Every described property of a freshly built application, in declared order, against the
// values, types, categories and marks the program must start with.
#include "param/QVCFilterParam.h"
#include "param/QVCLightParam.h"
#include "param/QVCPropertyTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace ZarvicImage;

namespace {

// Checks a newly built property tree row by row against a hand-written table of expected starting
// values. The test adds a row for each root and has the walk add the members below it, descending
// into nested objects, so the rows come out depth first in declared order. Both sides use the same
// row type, and its equality and printing serve the assertions. Rows hold only a pointer to their
// value text: the table's pointers lead to literals, the walk's to strings the walk owns, so the
// walk must live as long as its rows are read.
struct Row {
    std::string path;
    std::string type;
    // Null and an empty text are different values here. Null says that no text was asked for, as
    // in the MeshParam.Decal.Jitter_Scale row, while MeshProp.Name expects a text of exactly one
    // space.
    const char* value; // the grid's text; objects show their display text; null: no value
    std::string category;
    // The letters are compared as one string, so their order counts: a property that is both
    // read-only and computed must be written "rc", and "cr" would not match.
    std::string marks; // r read-only, h hidden, c computed

    // googletest's EXPECT_EQ needs this operator. It compares whole rows, so a change in any one
    // field, even just the category, makes the row differ.
    bool operator==(const Row& o) const
    {
        // The characters are compared, not the pointers, since a walked text and a table literal
        // lie at different addresses. Two nulls are equal and a null never equals a text. The null
        // checks come first because building a std::string from a null pointer is undefined.
        const bool same_value = (!value && !o.value) || (value && o.value && std::string(value) == o.value);
        return path == o.path && type == o.type && same_value && category == o.category &&
               marks == o.marks;
    }
};

// googletest finds this operator through the type's namespace and prints both rows with it when
// they differ. Without it a failure would show only raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& r)
{
    // A null value is printed as "(none)", since streaming a null char pointer is not allowed. A
    // hidden Light row reads "MeshParam.Sample.Importance.Shading.Light QVCLight = (none) [] h".
    return out << r.path << " " << r.type << " = " << (r.value ? r.value : "(none)") << " ["
               << r.category << "] " << r.marks;
}

// The texts are stored next to the rows so `value` can point into them.
struct Walk {
    std::vector<Row> rows;
    // Each string has its own heap allocation because the vector moves its elements when it grows.
    // Moving a unique_ptr leaves the string where it is, whereas a short text such as "true" held
    // directly in a vector of strings could move with its element, and the pointers already stored
    // in rows would dangle. The unique_ptr elements also keep a Walk from being copied.
    std::vector<std::unique_ptr<std::string>> texts;

    // Takes ownership of a text and returns a pointer that stays valid as long as this Walk lives
    // and the stored string is left unchanged. Nothing removes or edits an entry of texts, so
    // earlier pointers hold while later texts are added.
    const char* Keep(std::string text)
    {
        texts.push_back(std::make_unique<std::string>(std::move(text)));
        return texts.back()->c_str();
    }

    // Appends one row for each property of the object, and after an object-valued property the
    // rows of its members, by calling itself with the longer path. It adds no row for the object
    // it is given: the caller must have done that, either the loop below or the test for a root.
    // The recursion ends at objects without object-valued properties, so an object must not
    // contain itself.
    void Object(const QVCPropertyObject& object, const std::string& path)
    {
        for (const QVCPropertyInfo& p : object.Class_Info().Properties()) {
            // This is a local string and not a reference into rows, because the recursive call
            // below reads it as its path while rows grows and may reallocate. For path
            // "AppParam.StampGrid" and property "Filter" it gives "AppParam.StampGrid.Filter".
            const std::string member = path + "." + p.Name();
            std::string marks;
            // The three tests run in the fixed order r, h, c that the table's marks follow. They
            // are independent, so a property may collect several letters or none.
            if (p.is_Read_Only())
                marks += 'r';
            if (p.is_Hidden())
                marks += 'h';
            if (p.is_Computed())
                marks += 'c';
            // Computed and opaque properties get null, and Value_Text is not called for them.
            // Jitter_Scale is the computed case in the table; the two Light rows carry no c mark,
            // so they are null because of their kind. Such rows still check path, type, category
            // and marks, but tell nothing about the value itself.
            const bool has_value = !p.is_Computed() && p.Kind() != QVEnumPropKind::Opaque;
            // The row goes in before the recursion, so a parent stands directly ahead of its
            // members as in the table: Jitter_Range with "0,0.4" comes first, then
            // Jitter_Range.Minimum with "0" and Jitter_Range.Maximum with "0.4".
            rows.push_back({member, p.Type_Name(), has_value ? Keep(p.Value_Text(object)) : nullptr,
                            p.Category(), marks});
            // Only object-valued properties are entered. An opaque one stays a single row, which
            // is why no rows follow below Light. The result of Nested is dereferenced unchecked,
            // so it must not be null for a property of this kind.
            if (p.Kind() == QVEnumPropKind::Object)
                Object(*p.Nested(object), member);
        }
    }
};

// Row order is part of the expectation: rows are matched by position, not looked up by path, so a
// new property needs its row exactly where it is declared. Values must be spelled as the grid
// prints them, "1" and not "1.0" for a double. One class may start differently in each place it is
// used: QVCXFormParam has Rotate_Factor 360 in Perturb_SG, 36 in Perturb_DG and 5 in
// MeshParam.DecalGrid.Perturb, so every use is written out in full.
const Row kDefaults[] = {
    {"AppParam", "QVCAppParam", "Application Parameters", "", ""},
    {"AppParam.StampGrid", "QVCStampGParam", "Stamp Grid Parameters", "Stamp Grid", ""},
    {"AppParam.StampGrid.Base_Prob", "double", "1", "", ""},
    {"AppParam.StampGrid.Cur_Prob", "double", "1", "", "h"},
    {"AppParam.StampGrid.Perturb_SG", "QVCXFormParam", "Random Transform Parameters", "", ""},
    {"AppParam.StampGrid.Perturb_SG.Enabled", "bool", "true", "", ""},
    {"AppParam.StampGrid.Perturb_SG.Rotate_Factor", "double", "360", "", ""},
    {"AppParam.StampGrid.Perturb_SG.Move_Factor", "double", "0.75", "", ""},
    {"AppParam.StampGrid.Perturb_DG", "QVCXFormParam", "Random Transform Parameters", "", ""},
    {"AppParam.StampGrid.Perturb_DG.Enabled", "bool", "true", "", ""},
    {"AppParam.StampGrid.Perturb_DG.Rotate_Factor", "double", "36", "", ""},
    {"AppParam.StampGrid.Perturb_DG.Move_Factor", "double", "0.05", "", ""},
    {"AppParam.StampGrid.Filter", "QVCSGFilterParam", "Stamp Grid Filter Parameters", "", ""},
    {"AppParam.StampGrid.Filter.Enabled", "bool", "true", "", ""},
    {"AppParam.StampGrid.Filter.Distance_Ratio", "double", "0.1", "", ""},
    {"AppParam.StampGrid.Touch_As_Object", "bool", "true", "", ""},
    {"AppParam.StampGrid.Background_Trials", "int", "3", "", ""},
    {"AppParam.StampGrid.Turn_Splats", "bool", "false", "", ""},
    {"AppParam.StampGrid.Half_Turns", "bool", "true", "", ""},
    {"AppParam.Fix_Rand", "bool", "true", "Others", ""},
    {"AppParam.Classic", "bool", "false", "Others", ""},
    {"AppParam.Frame_Model", "bool", "true", "Others", ""},
    {"AppParam.Light_Yaw", "double", "-4", "Others", ""},
    {"AppParam.Light_Pitch", "double", "12", "Others", ""},
    {"AppParam.Square_Yaw", "double", "30", "Others", ""},
    {"AppParam.Square_Pitch", "double", "25", "Others", ""},
    {"AppParam.Eye_Pitch", "double", "10", "Others", ""},
    {"AppParam.Find_Up", "bool", "true", "Others", ""},
    {"AppParam.Mirror_Up", "bool", "true", "Others", ""},
    {"AppParam.Long_Side", "bool", "true", "Others", ""},
    {"AppProp", "QVCAppProp", "Application Properties", "", ""},
    {"AppProp.App_Mode", "QVEnumAppMode", "Zarvic_Image", "Information", "r"},
    {"AppProp.Zarvic_Mode", "QVEnumZarvicMode", "Develop", "Rendering", ""},
    {"AppProp.See_Through", "bool", "false", "Rendering", ""},
    {"AppProp.StampGrid_Cntr", "QVCStampGCntrProp", "Stamp Grid Container Info", "Container - Stamp Grid", ""},
    {"AppProp.StampGrid_Cntr.Grid", "bool", "true", "", ""},
    {"AppProp.StampGrid_Cntr.Rectangle", "bool", "false", "", ""},
    {"AppProp.StampGrid_Cntr.Perturb", "bool", "true", "", ""},
    {"AppProp.StampGrid_Cntr.Selected", "int", "-1", "", ""},
    {"AppProp.StampGrid_Cntr.Boundary", "bool", "false", "", "h"},
    {"AppProp.StampGrid_Cntr.Layer", "int", "-1", "", ""},
    {"AppProp.StampGrid_Cntr.Perturb_DG", "bool", "true", "", ""},
    {"MeshParam", "QVCMeshParam", "Mesh Parameters", "", ""},
    {"MeshParam.Sample", "QVCSampleParam", "Sampling Parameters", "Sample", ""},
    {"MeshParam.Sample.Importance", "QVCImptSParam", "Importance Sampling Parameters", "Importance Map", ""},
    {"MeshParam.Sample.Importance.Density", "int", "100", "", ""},
    {"MeshParam.Sample.Importance.Silhouette", "QVCSilhoParam", "Silhouette Parameters", "", ""},
    {"MeshParam.Sample.Importance.Silhouette.Light", "QVCLight", nullptr, "", "h"},
    {"MeshParam.Sample.Importance.Silhouette.Enabled", "bool", "true", "", ""},
    {"MeshParam.Sample.Importance.Silhouette.Ratio", "double", "0.14", "", ""},
    {"MeshParam.Sample.Importance.Shading", "QVCShadeParam", "Shading Parameters", "", ""},
    {"MeshParam.Sample.Importance.Shading.Light", "QVCLight", nullptr, "", "h"},
    {"MeshParam.Sample.Importance.Shading.Enabled", "bool", "true", "", ""},
    {"MeshParam.Sample.Importance.Shading.Dot_Range", "QVCRange", "0.33,0.76", "", ""},
    {"MeshParam.Sample.Importance.Shading.Dot_Range.Minimum", "double", "0.33", "", ""},
    {"MeshParam.Sample.Importance.Shading.Dot_Range.Maximum", "double", "0.76", "", ""},
    {"MeshParam.Sample.Importance.Shading.Dot_Value", "QVCRange", "0.43,0.76", "", ""},
    {"MeshParam.Sample.Importance.Shading.Dot_Value.Minimum", "double", "0.43", "", ""},
    {"MeshParam.Sample.Importance.Shading.Dot_Value.Maximum", "double", "0.76", "", ""},
    {"MeshParam.Sample.Importance.Shading.Crease_Angle", "double", "60", "", ""},
    {"MeshParam.Sample.Importance.Shading.Two_Sided", "bool", "true", "", ""},
    {"MeshParam.Sample.Importance.View", "QVCViewSplatParam", "View-Sized Splat Parameters", "", ""},
    {"MeshParam.Sample.Importance.View.Radius", "double", "0.025", "", ""},
    {"MeshParam.Sample.Importance.View.Min_Pixels", "double", "6", "", ""},
    {"MeshParam.Sample.Importance.View.Spacing", "double", "0.7", "", ""},
    {"MeshParam.Sample.Importance.View.Floor", "double", "0.2", "", ""},
    {"MeshParam.Sample.Importance.View.Stretch", "bool", "true", "", ""},
    {"MeshParam.Sample.Importance.View.Stretch_Range", "double", "64", "", ""},
    {"MeshParam.Sample.Importance.View.Most_Ink", "double", "0.5", "", ""},
    {"MeshParam.Sample.Importance.View.Size_Floor", "double", "0.7", "", ""},
    {"MeshParam.Sample.Importance.View.Band_Weight", "double", "0", "", ""},
    {"MeshParam.Sample.Random", "QVCRandSParam", "Random Sampling Parameters", "Random Sampling", ""},
    {"MeshParam.Sample.Random.Density", "int", "100", "", ""},
    {"MeshParam.Sample.Random.Vertex_Ratio", "double", "0.1", "", ""},
    {"MeshParam.Sample.Random.Cur_Ratio", "double", "0.1", "", "r"},
    {"MeshParam.Sample.Random.Radius_Ratio", "double", "3", "", ""},
    {"MeshParam.Sample.Random.Depth_Ratio", "double", "0.01", "", ""},
    {"MeshParam.Sample.Random.Ring_Size", "int", "3", "", ""},
    {"MeshParam.Sample.Random.Ride_Surface", "bool", "true", "", ""},
    {"MeshParam.Sample.Random.Spacing_Radii", "double", "1.3", "", ""},
    {"MeshParam.Sample.Random.View_Sized", "bool", "true", "", ""},
    {"MeshParam.Decal", "QVCDecalParam", "Decal Parameters", "Decal", ""},
    {"MeshParam.Decal.Number", "int", "0", "", "r"},
    {"MeshParam.Decal.Use_Jitter", "bool", "true", "Jitter", ""},
    {"MeshParam.Decal.Jitter_Range", "QVCRange", "0,0.4", "Jitter", ""},
    {"MeshParam.Decal.Jitter_Range.Minimum", "double", "0", "", ""},
    {"MeshParam.Decal.Jitter_Range.Maximum", "double", "0.4", "", ""},
    {"MeshParam.Decal.Jitter_Scale", "double", nullptr, "Jitter", "rc"},
    {"MeshParam.Decal.Radius_Ratio", "double", "5", "Size", ""},
    {"MeshParam.Decal.Radius_Scale", "double", "1", "Size", ""},
    {"MeshParam.Decal.Texture_Scale", "double", "1", "Size", ""},
    {"MeshParam.Decal.Imptn_Range", "QVCRange", "0,1", "Size", ""},
    {"MeshParam.Decal.Imptn_Range.Minimum", "double", "0", "", ""},
    {"MeshParam.Decal.Imptn_Range.Maximum", "double", "1", "", ""},
    {"MeshParam.Decal.Surface_Plane", "bool", "true", "Shape", ""},
    {"MeshParam.Decal.Seen_Face", "bool", "true", "Shape", ""},
    {"MeshParam.Decal.Patch_Reach", "double", "2", "Shape", ""},
    {"MeshParam.DecalGrid", "QVCDecalGParam", "Decal Grid Parameters", "Decal Grid", ""},
    {"MeshParam.DecalGrid.Gen_Texture", "bool", "true", "", ""},
    {"MeshParam.DecalGrid.Bdry_Ratio", "double", "0.01", "", ""},
    {"MeshParam.DecalGrid.Breaker", "QVCBrkParam", "Breaking Parameters", "", ""},
    {"MeshParam.DecalGrid.Breaker.Enabled", "bool", "true", "", ""},
    {"MeshParam.DecalGrid.Breaker.Mag_Ratio", "double", "0.15", "", ""},
    {"MeshParam.DecalGrid.Breaker.Smpl_Ratio", "double", "0.02", "", ""},
    {"MeshParam.DecalGrid.Breaker.Lnth_Ratio", "double", "0.1", "", ""},
    {"MeshParam.DecalGrid.Breaker.Dist_Ratio", "double", "0.01", "", ""},
    {"MeshParam.DecalGrid.Breaker.Area_Ratio", "double", "0.3", "", ""},
    {"MeshParam.DecalGrid.Breaker.Line_Thick", "int", "2", "", ""},
    {"MeshParam.DecalGrid.Gaps", "QVCGapParam", "Outline Gap Parameters", "", ""},
    {"MeshParam.DecalGrid.Gaps.Base_Share", "double", "0.1", "", ""},
    {"MeshParam.DecalGrid.Gaps.Share_Per_Degree", "double", "2", "", ""},
    {"MeshParam.DecalGrid.Gaps.Length", "double", "1.5", "", ""},
    {"MeshParam.DecalGrid.Gaps.Depth", "double", "0.5", "", ""},
    {"MeshParam.DecalGrid.Gaps.Area_Ratio", "double", "0.4", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution", "QVCMultiResParam", "Multi-resolution Parameters", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution.Layer", "int", "3", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution.Base_Ratio", "double", "0.15", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution.Cur_Ratio", "double", "0.1", "", "h"},
    {"MeshParam.DecalGrid.Multi_Resolution.Min_Object", "double", "0.9", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution.Fewest_Windows", "int", "8", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution.Perturb", "QVCXFormParam", "Random Transform Parameters", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution.Perturb.Enabled", "bool", "true", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution.Perturb.Rotate_Factor", "double", "0", "", ""},
    {"MeshParam.DecalGrid.Multi_Resolution.Perturb.Move_Factor", "double", "0.75", "", ""},
    {"MeshParam.DecalGrid.Filter", "QVCDGFilterParam", "Decal Grid Filter Parameters", "", ""},
    {"MeshParam.DecalGrid.Filter.Enabled", "bool", "true", "", ""},
    {"MeshParam.DecalGrid.Filter.Thin_Aspect", "double", "2", "", ""},
    {"MeshParam.DecalGrid.Filter.Thin_Ratio", "double", "0.25", "", ""},
    {"MeshParam.DecalGrid.Filter.Area_Ratio", "double", "0.0002", "", ""},
    {"MeshParam.DecalGrid.Filter.Least_Shown", "double", "0.5", "", ""},
    {"MeshParam.DecalGrid.Perturb", "QVCXFormParam", "Random Transform Parameters", "", ""},
    {"MeshParam.DecalGrid.Perturb.Enabled", "bool", "false", "", ""},
    {"MeshParam.DecalGrid.Perturb.Rotate_Factor", "double", "5", "", ""},
    {"MeshParam.DecalGrid.Perturb.Move_Factor", "double", "0.005", "", ""},
    {"MeshProp", "QVCMeshProp", "Mesh Properties", "", ""},
    {"MeshProp.Name", "string", " ", "Mesh Info", "r"},
    {"MeshProp.File", "string", " ", "Mesh Info", "r"},
    {"MeshProp.Edge_Number", "int", "0", "Mesh Info", "r"},
    {"MeshProp.Vertex_Number", "int", "0", "Mesh Info", "r"},
    {"MeshProp.Face_Number", "int", "0", "Mesh Info", "r"},
    {"MeshProp.Render_Color", "QVCRenderColorProp", "Color Info", "Render Options", ""},
    {"MeshProp.Render_Color.Line_Color", "colour", "#FF000000", "", ""},
    {"MeshProp.Render_Color.Point_Color", "colour", "#FFFF0000", "", ""},
    {"MeshProp.Render_Color.Mesh_Color", "colour", "#FFD3D3D3", "", ""},
    {"MeshProp.Render_Color.Alpha", "unsigned int", "255", "", ""},
    {"MeshProp.Render_Mode", "QVCRenderModeProp", "Render Info", "Render Options", ""},
    {"MeshProp.Render_Mode.Line_Width", "float", "1", "", ""},
    {"MeshProp.Render_Mode.Point_Size", "float", "1", "", ""},
    {"MeshProp.Render_Mode.AABB", "bool", "false", "", ""},
    {"MeshProp.Render_Mode.Light", "bool", "true", "", ""},
    {"MeshProp.Render_Mode.Ring_Vertex", "bool", "true", "", ""},
    {"MeshProp.Render_Mode.Ring_Face", "bool", "true", "", ""},
    {"MeshProp.Render_Mode.Ring_Edge", "bool", "true", "", ""},
    {"MeshProp.Render_Mode.Render_Mode", "QVEnumRenderMode", "Solid", "", ""},
    {"MeshProp.Render_Mode.VtxColor_Mode", "QVEnumVColorMode", "None", "", ""},
    {"MeshProp.Select_Mode", "QVEnumSelectMode", "None", "Select Options", ""},
    {"MeshProp.Sample_Mask", "QVCSampleMaskProp", "Sample Mask Info", "Sample Mask", ""},
    {"MeshProp.Sample_Mask.Mask", "bool", "false", "", ""},
    {"MeshProp.Sample_Mask.Rectangle", "bool", "false", "", ""},
    {"MeshProp.Sample_Mask.Contour", "bool", "false", "", ""},
    {"MeshProp.Sample_Mask.Break", "bool", "false", "", ""},
    {"MeshProp.Decal_Cntr", "QVCDecalCntrProp", "Decal Container Info", "Container - Decal", ""},
    {"MeshProp.Decal_Cntr.Decal", "bool", "false", "", ""},
    {"MeshProp.Decal_Cntr.Point2D", "bool", "false", "", ""},
    {"MeshProp.Decal_Cntr.Point3D", "bool", "false", "", ""},
    {"MeshProp.Decal_Cntr.Rectangle", "bool", "false", "", ""},
    {"MeshProp.Decal_Cntr.Boundary", "bool", "false", "", ""},
    {"MeshProp.DecalGrid_Cntr", "QVCDecalGCntrProp", "Decal Grid Container Info", "Container - Decal Grid", ""},
    {"MeshProp.DecalGrid_Cntr.Original", "bool", "false", "", ""},
    {"MeshProp.DecalGrid_Cntr.Merged", "bool", "true", "", ""},
    {"MeshProp.DecalGrid_Cntr.Grid", "bool", "true", "", ""},
    {"MeshProp.DecalGrid_Cntr.Rectangle", "bool", "false", "", ""},
    {"MeshProp.DecalGrid_Cntr.Boundary", "bool", "false", "", ""},
    {"MeshProp.DecalGrid_Cntr.Perturb", "bool", "true", "", ""},
    {"MeshProp.DecalGrid_Cntr.Selected", "int", "-1", "", ""},
    {"MeshProp.WindowGrid_Cntr", "QVCWndGCntrProp", "Window Grid Container Info", "Container - Window Grid", ""},
    {"MeshProp.WindowGrid_Cntr.Grid", "bool", "false", "", ""},
    {"MeshProp.WindowGrid_Cntr.Rectangle", "bool", "false", "", ""},
    {"MeshProp.WindowGrid_Cntr.Selected", "int", "-1", "", ""},
    {"MeshProp.WindowGrid_Cntr.Layer", "int", "-1", "", ""},
    {"MeshProp.WindowGrid_Cntr.Boundary", "bool", "false", "", "h"},
    {"MeshProp.WindowGrid_Cntr.Perturb", "bool", "true", "", "h"},
    {"AnimeProp", "QVCAnimeProp", "Animation Properties", "", ""},
    {"AnimeProp.Total_Keys", "int", "0", "Information", "r"},
    {"AnimeProp.Total_Frames", "int", "0", "Information", "r"},
    {"AnimeProp.Inter_Frames", "int", "0", "Information", "r"},
    {"AnimeProp.Loop", "bool", "true", "Playback", ""},
    {"AnimeProp.Time_Interval", "int", "100", "Playback", ""},
    {"ZIParam", "QVCZIParam", "Zarvic Image Parameters", "", ""},
    {"ZIParam.Render_Mode", "QVEnumZarvicMode", "Scene", "Render", ""},
    {"ZIParam.Density", "int", "100", "Sampling", ""},
    {"ZIParam.Splat_Size", "int", "5", "Sampling", ""},
    {"ZIParam.Silhouette_Break", "QVCZIBrkParam", "Breaking Parameters", "Perturbation", ""},
    {"ZIParam.Silhouette_Break.Enabled", "bool", "true", "", ""},
    {"ZIParam.Silhouette_Break.Degree", "double", "0.05", "", ""},
    {"ZIParam.Silhouette_Perturb", "QVCXFormParam", "Random Transform Parameters", "Perturbation", ""},
    {"ZIParam.Silhouette_Perturb.Enabled", "bool", "true", "", ""},
    {"ZIParam.Silhouette_Perturb.Rotate_Factor", "double", "5", "", ""},
    {"ZIParam.Silhouette_Perturb.Move_Factor", "double", "0.005", "", ""},
    {"ZIParam.Splat_Perturb", "QVCXFormParam", "Random Transform Parameters", "Perturbation", ""},
    {"ZIParam.Splat_Perturb.Enabled", "bool", "true", "", ""},
    {"ZIParam.Splat_Perturb.Rotate_Factor", "double", "36", "", ""},
    {"ZIParam.Splat_Perturb.Move_Factor", "double", "0.05", "", ""},
    {"ZIParam.Stamp_Perturb", "QVCXFormParam", "Random Transform Parameters", "Perturbation", ""},
    {"ZIParam.Stamp_Perturb.Enabled", "bool", "true", "", ""},
    {"ZIParam.Stamp_Perturb.Rotate_Factor", "double", "360", "", ""},
    {"ZIParam.Stamp_Perturb.Move_Factor", "double", "0.75", "", ""},
    {"ZIParam.Difficulty", "QVEnumDifficulty", "Easy", "Difficulty", ""},
    {"ZVParam", "QVCZVParam", "Zarvic Video Parameters", "", ""},
    {"ZVParam.Render_Mode", "QVEnumZarvicMode", "Scene", "Render", ""},
    {"ZVParam.Density", "int", "100", "Sampling", ""},
    {"ZVParam.Splat_Size", "int", "6", "Sampling", ""},
    {"ZVParam.Splat_Perturb", "QVCXFormParam", "Random Transform Parameters", "Perturbation", ""},
    {"ZVParam.Splat_Perturb.Enabled", "bool", "true", "", ""},
    {"ZVParam.Splat_Perturb.Rotate_Factor", "double", "36", "", ""},
    {"ZVParam.Splat_Perturb.Move_Factor", "double", "0.05", "", ""},
    {"ZVParam.Stamp_Perturb", "QVCXFormParam", "Random Transform Parameters", "Perturbation", ""},
    {"ZVParam.Stamp_Perturb.Enabled", "bool", "true", "", ""},
    {"ZVParam.Stamp_Perturb.Rotate_Factor", "double", "360", "", ""},
    {"ZVParam.Stamp_Perturb.Move_Factor", "double", "0.75", "", ""},
    {"ZVParam.Difficulty", "QVEnumDifficulty", "Easy", "Difficulty", ""},
    {"IOProp", "QVCIOProp", "Basic I/O Properties", "", ""},
    {"IOProp.Centerize", "bool", "false", "Mesh I/O Options", ""},
    {"IOProp.Normalize", "bool", "false", "Mesh I/O Options", ""},
    {"IOProp.Use_VBO", "bool", "true", "Mesh I/O Options", ""},
    {"IOProp.Gravity", "bool", "false", "Mesh I/O Options", ""},
    {"IOProp.Orient_Outward", "bool", "true", "Mesh I/O Options", ""},
    {"IOProp.Weld_Points", "bool", "true", "Mesh I/O Options", ""},
    {"IOProp.Wind_Alike", "bool", "true", "Mesh I/O Options", ""},
    {"IOProp.Drop_Repeated_Faces", "bool", "true", "Mesh I/O Options", ""},
    {"AIOProp", "QVCAIOProp", "Animation I/O Properties", "", ""},
    {"AIOProp.Centerize", "bool", "false", "Mesh I/O Options", ""},
    {"AIOProp.Normalize", "bool", "false", "Mesh I/O Options", ""},
    {"AIOProp.Use_VBO", "bool", "true", "Mesh I/O Options", ""},
    {"AIOProp.Gravity", "bool", "false", "Mesh I/O Options", ""},
    {"AIOProp.Orient_Outward", "bool", "true", "Mesh I/O Options", ""},
    {"AIOProp.Weld_Points", "bool", "true", "Mesh I/O Options", ""},
    {"AIOProp.Wind_Alike", "bool", "true", "Mesh I/O Options", ""},
    {"AIOProp.Drop_Repeated_Faces", "bool", "true", "Mesh I/O Options", ""},
    {"AIOProp.Inter_Frames", "int", "0", "Animation I/O options", ""},
};

} // namespace

TEST(ParamDefaults, EveryPropertyStartsAsDescribed)
{
    // Nothing is set on the tree before the walk, so the values read are those its construction
    // left.
    QVCPropertyTree tree;
    Walk walk;
    // The order of the roots fixes the order of the blocks in the table, from AppParam to AIOProp.
    for (const QVCPropertyPath::Root& root : tree.Paths().Roots()) {
        // A root is not a property of another object, so it has no property description to read.
        // Its type comes from its class description, its value is its display text, and category
        // and marks are given as empty. The first row becomes "AppParam", "QVCAppParam",
        // "Application Parameters".
        walk.rows.push_back({root.Name, root.Object->Class_Info().Class_Name(),
                             walk.Keep(root.Object->Display_Text()), "", ""});
        walk.Object(*root.Object, root.Name);
    }
    const std::vector<Row> expected(std::begin(kDefaults), std::end(kDefaults));
    // This must stop the test on a mismatch, because the loop below indexes both vectors with the
    // same i. A missing or extra property therefore shows up as two differing counts, without
    // naming the property.
    ASSERT_EQ(walk.rows.size(), expected.size());
    // EXPECT lets the loop go on after a difference, so one run lists every wrong row. The row
    // number counts from 0 at the AppParam root; two properties that swapped places appear as two
    // failing rows.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(walk.rows[i], expected[i]) << "row " << i;
}

// Neither of these classes occurs as a type in kDefaults, so the walk above does not cover them
// and their starting state is checked directly.
TEST(ParamDefaults, BaseClassesHaveTheirOwnTexts)
{
    QVCFilterParam filter;
    EXPECT_EQ(filter.Display_Text(), "Filter Parameters");
    // This differs from the table, where the Enabled rows of QVCSGFilterParam and QVCDGFilterParam
    // both start as true.
    EXPECT_FALSE(filter.Enabled());
    QVCLightParam light;
    EXPECT_EQ(light.Display_Text(), "Light Parameters");
    EXPECT_TRUE(light.Enabled());
    // The walk cannot check this kind of thing: its Light rows are null because opaque values are
    // not read, not because there is no light. Here the pointer itself is tested.
    EXPECT_NE(light.Light(), nullptr);
}
