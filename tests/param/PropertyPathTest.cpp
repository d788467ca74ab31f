// Dotted property paths and PATH=VALUE settings over a fresh parameter tree.
#include "param/QVCPropertyTree.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZarvicImage;

namespace {

// Drives a parameter tree through textual PATH=VALUE settings and checks the stored values, side
// effects, error messages and reported root. Each test starts with its own tree, but settings
// within one test accumulate, so the order of cases can matter. Apply sets a value from text, and
// Text resolves a path and reads the value back as text, which tests the formatting along with the
// value. Both pass the same error string, so a message has to be checked before another call can
// replace it.
struct PathFixture : ::testing::Test {
    QVCPropertyTree tree;
    std::string error;

    bool Apply(const std::string& setting) { return tree.Paths().Apply(setting, error); }
    std::string Text(const std::string& path)
    {
        // Resolve yields the property's description and the object that holds the value; reading
        // the text needs both.
        QVCPropertyPath::Target target;
        EXPECT_TRUE(tree.Paths().Resolve(path, target, error)) << error;
        return target.Property->Value_Text(*target.Owner);
    }
};

} // namespace

TEST_F(PathFixture, SetsThroughTheSetterWithItsSideEffects)
{
    ASSERT_TRUE(Apply("MeshParam.Sample.Importance.Density=80")) << error;
    EXPECT_EQ(tree.MeshParam().Sample().Importance().Density(), 80);

    // 150 is a valid int for the parser, and the setter then clamps it to 100, which shows that
    // the path goes through the setter and not straight to the field.
    ASSERT_TRUE(Apply("MeshParam.Sample.Random.Density=150")) << error;
    EXPECT_EQ(tree.MeshParam().Sample().Random().Density(), 100);
    // The density is still 100 from the setting above, so the ratio is 100 / 100 * 0.5 = 0.5.
    ASSERT_TRUE(Apply("MeshParam.Sample.Random.Vertex_Ratio=0.5")) << error;
    EXPECT_DOUBLE_EQ(tree.MeshParam().Sample().Random().Cur_Ratio(), 0.5);

    // Choosing a difficulty is a preset: it also writes the density, here 70.
    ASSERT_TRUE(Apply("ZIParam.Difficulty=Hard")) << error;
    EXPECT_EQ(tree.ZIParam().Density(), 70);

    // Apply succeeds although the setter ignores the value, so success means the text was
    // accepted, not that the property now holds it.
    ASSERT_TRUE(Apply("MeshProp.WindowGrid_Cntr.Perturb=false")) << error;
    EXPECT_TRUE(tree.MeshProp().WindowGrid_Cntr().Perturb());
}

TEST_F(PathFixture, ParsesEachValueType)
{
    struct Case {
        const char* setting;
        const char* path;
        const char* text; // read back through the description
    };
    // The cases run in order on one tree: Jitter_Range is set to 0.1,0.3 before its Maximum
    // becomes 0.5, hence the text 0.1,0.5. Read-back is normalised, so a bool given as 1 reads
    // true and the enum text scene reads Scene. A colour without alpha gets FF, and with four
    // numbers alpha comes first: 4,1,2,3 reads #04010203.
    const Case cases[] = {
        {"AppProp.See_Through=true", "AppProp.See_Through", "true"},
        {"AppProp.See_Through=0", "AppProp.See_Through", "false"},
        {"AppProp.See_Through=TRUE", "AppProp.See_Through", "true"},
        {"IOProp.Normalize=1", "IOProp.Normalize", "true"},
        {"AnimeProp.Time_Interval=-40", "AnimeProp.Time_Interval", "-40"},
        {"AnimeProp.Time_Interval= +25 ", "AnimeProp.Time_Interval", "25"},
        {"MeshProp.Render_Color.Alpha=128", "MeshProp.Render_Color.Alpha", "128"},
        {"MeshProp.Render_Mode.Line_Width=2.5", "MeshProp.Render_Mode.Line_Width", "2.5"},
        {"MeshProp.Render_Mode.Point_Size=0.1", "MeshProp.Render_Mode.Point_Size", "0.1"},
        {"MeshParam.Decal.Radius_Ratio=5.9", "MeshParam.Decal.Radius_Ratio", "5.9"},
        {"MeshParam.Decal.Radius_Ratio=1e-3", "MeshParam.Decal.Radius_Ratio", "0.001"},
        {"AppProp.Zarvic_Mode=Zarvic", "AppProp.Zarvic_Mode", "Zarvic"},
        {"AppProp.Zarvic_Mode=scene", "AppProp.Zarvic_Mode", "Scene"},
        {"AppProp.Zarvic_Mode=0", "AppProp.Zarvic_Mode", "Develop"},
        {"ZVParam.Difficulty=7", "ZVParam.Difficulty", "7"},
        {"MeshParam.Decal.Jitter_Range=0.1,0.3", "MeshParam.Decal.Jitter_Range", "0.1,0.3"},
        {"MeshParam.Decal.Jitter_Range.Maximum=0.5", "MeshParam.Decal.Jitter_Range", "0.1,0.5"},
        {"MeshProp.Render_Color.Mesh_Color=#102030", "MeshProp.Render_Color.Mesh_Color", "#FF102030"},
        {"MeshProp.Render_Color.Mesh_Color=#80102030", "MeshProp.Render_Color.Mesh_Color", "#80102030"},
        {"MeshProp.Render_Color.Mesh_Color=1,2,3", "MeshProp.Render_Color.Mesh_Color", "#FF010203"},
        {"MeshProp.Render_Color.Mesh_Color=4,1,2,3", "MeshProp.Render_Color.Mesh_Color", "#04010203"},
        {"MeshProp.Render_Mode.Render_Mode=Add_Point", "MeshProp.Render_Mode.Render_Mode", "Add_Point"},
        // Limits include their ends.
        {"ZIParam.Silhouette_Break.Degree=1", "ZIParam.Silhouette_Break.Degree", "1"},
        {"ZIParam.Silhouette_Break.Degree=0", "ZIParam.Silhouette_Break.Degree", "0"},
        {"MeshProp.Render_Color.Alpha=255", "MeshProp.Render_Color.Alpha", "255"},
    };
    for (const Case& c : cases) {
        // A refused setting ends the test, because the read-back would only show an older value
        // and later cases may build on this one.
        ASSERT_TRUE(Apply(c.setting)) << c.setting << ": " << error;
        EXPECT_EQ(Text(c.path), c.text) << c.setting;
    }
}

TEST_F(PathFixture, RejectsWithAMessageNamingPathAndType)
{
    struct Case {
        const char* setting;
        const char* message; // the whole message
    };
    // Messages are compared whole, so any change of wording, member order or type name must be
    // made here too. A value can fail as text or by its limits: Alpha=-1 is no unsigned int and
    // the message gives no limits, while 256 parses and then fails with from 0 to 255. Path errors
    // name the part that was reached, so MeshParam.Sample.Density reports what MeshParam.Sample
    // has. Root names are case-sensitive, unlike enum values, and a double dot is looked up as a
    // property with an empty name.
    const Case cases[] = {
        {"MeshParam.Sample.Importance.Density=abc",
         "bad value 'abc' for 'MeshParam.Sample.Importance.Density': expected int"},
        {"MeshParam.Sample.Importance.Density=2.5",
         "bad value '2.5' for 'MeshParam.Sample.Importance.Density': expected int"},
        {"MeshParam.Sample.Importance.Density=99999999999",
         "bad value '99999999999' for 'MeshParam.Sample.Importance.Density': expected int"},
        {"MeshProp.Render_Color.Alpha=-1",
         "bad value '-1' for 'MeshProp.Render_Color.Alpha': expected unsigned int"},
        {"AppProp.See_Through=yes",
         "bad value 'yes' for 'AppProp.See_Through': expected bool (true, false, 1 or 0)"},
        // Numbers outside the limits the parameters declare.
        {"ZIParam.Silhouette_Break.Degree=50",
         "bad value '50' for 'ZIParam.Silhouette_Break.Degree': expected double from 0 to 1"},
        {"ZIParam.Silhouette_Break.Degree=-7",
         "bad value '-7' for 'ZIParam.Silhouette_Break.Degree': expected double from 0 to 1"},
        {"ZVParam.Stamp_Perturb.Rotate_Factor=361",
         "bad value '361' for 'ZVParam.Stamp_Perturb.Rotate_Factor': expected double from 0 to 360"},
        {"MeshProp.Render_Color.Alpha=256",
         "bad value '256' for 'MeshProp.Render_Color.Alpha': expected unsigned int from 0 to 255"},
        {"ZIParam.Splat_Size=0", "bad value '0' for 'ZIParam.Splat_Size': expected int from 1"},
        {"AIOProp.Inter_Frames=-1", "bad value '-1' for 'AIOProp.Inter_Frames': expected int from 0"},
        {"MeshParam.Decal.Radius_Ratio=nan",
         "bad value 'nan' for 'MeshParam.Decal.Radius_Ratio': expected double"},
        {"ZIParam.Difficulty=Impossible",
         "bad value 'Impossible' for 'ZIParam.Difficulty': expected QVEnumDifficulty (Easy, Medium, Hard)"},
        {"MeshParam.Decal.Jitter_Range=0.2",
         "bad value '0.2' for 'MeshParam.Decal.Jitter_Range': expected QVCRange (MIN,MAX)"},
        {"MeshProp.Render_Color.Line_Color=#12345",
         "bad value '#12345' for 'MeshProp.Render_Color.Line_Color': expected colour (#AARRGGBB, "
         "#RRGGBB, R,G,B or A,R,G,B)"},
        {"MeshProp.Name=bunny", "property 'MeshProp.Name' is read-only (string)"},
        {"MeshParam.Sample.Random.Cur_Ratio=0.5",
         "property 'MeshParam.Sample.Random.Cur_Ratio' is read-only (double)"},
        {"AppProp.App_Mode=Zarvic_Video", "property 'AppProp.App_Mode' is read-only (QVEnumAppMode)"},
        {"MeshParam.Sample.Importance.Shading.Light=1",
         "property 'MeshParam.Sample.Importance.Shading.Light' cannot be set (QVCLight)"},
        {"MeshParam.DecalGrid.Perturb=1",
         "'MeshParam.DecalGrid.Perturb' is an object (QVCXFormParam); set one of its members: "
         "Enabled, Rotate_Factor, Move_Factor"},
        {"ZVParam=1",
         "'ZVParam' is an object (QVCZVParam); set one of its members: Render_Mode, Density, "
         "Splat_Size, Splat_Perturb, Stamp_Perturb, Difficulty"},
        {"MeshParam.Sample.Density=1",
         "unknown property path 'MeshParam.Sample.Density': QVCSampleParam 'MeshParam.Sample' has no "
         "property 'Density' (it has Importance, Random)"},
        {"meshparam.Decal.Number=1",
         "unknown property path 'meshparam.Decal.Number': no root 'meshparam' (roots: AppParam, "
         "AppProp, MeshParam, MeshProp, AnimeProp, ZIParam, ZVParam, IOProp, AIOProp)"},
        {"ZIParam.Density.Value=1",
         "unknown property path 'ZIParam.Density.Value': 'ZIParam.Density' is of type int, not an object"},
        {"ZIParam..Density=1",
         "unknown property path 'ZIParam..Density': QVCZIParam 'ZIParam' has no property '' (it has "
         "Render_Mode, Density, Splat_Size, Silhouette_Break, Silhouette_Perturb, Splat_Perturb, "
         "Stamp_Perturb, Difficulty)"},
        {"ZIParam.Density", "bad setting 'ZIParam.Density': expected PATH=VALUE"},
        {"=5", "empty property path"},
    };
    for (const Case& c : cases) {
        // Refused settings are expected to change nothing, so the cases are independent and the
        // loop carries on after a mismatch.
        EXPECT_FALSE(Apply(c.setting)) << c.setting;
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(PathFixture, FailedValueLeavesThePropertyAlone)
{
    // Only the last component is out of range; the valid 1 and 2 before it must not reach the
    // colour, which keeps its initial value.
    EXPECT_FALSE(Apply("MeshProp.Render_Color.Mesh_Color=1,2,300"));
    EXPECT_EQ(Text("MeshProp.Render_Color.Mesh_Color"), "#FFD3D3D3");
    // The same holds for a range: 0.5 is a good minimum, but the bad second number leaves both
    // ends as they were.
    EXPECT_FALSE(Apply("MeshParam.Decal.Imptn_Range=0.5,x"));
    EXPECT_EQ(Text("MeshParam.Decal.Imptn_Range"), "0,1");
}

TEST_F(PathFixture, AppliesInOrderAndStopsAtTheFirstFailure)
{
    // The preset has to come first, since it would overwrite a density set before it. The third
    // setting fails, and the fourth must not run.
    const std::vector<std::string> settings = {
        "ZVParam.Difficulty=Hard", "ZVParam.Density=150", "ZVParam.Splat_Size=x", "ZVParam.Splat_Size=9"};
    EXPECT_FALSE(tree.Paths().Apply(settings, error));
    EXPECT_EQ(error, "bad value 'x' for 'ZVParam.Splat_Size': expected int");
    EXPECT_EQ(tree.ZVParam().Density(), 150); // set after the preset, not clamped
    // A 9 here would mean that the list went on after the failure. Earlier settings are kept and
    // not rolled back, as the density of 150 shows.
    EXPECT_EQ(tree.ZVParam().Splat_Size(), 6);
}

// Without an explicit name, a root takes its class name less the QVC prefix: QVCMeshParam becomes
// MeshParam.
TEST(PropertyPath, RootsAreNamedAfterTheirClass)
{
    QVCMeshParam mesh_param;
    QVCPropertyPath paths;
    paths.Add_Root(mesh_param);
    // A nested object can be a root of its own under a chosen name, so its paths start at its own
    // members.
    paths.Add_Root("Other", mesh_param.Decal());
    ASSERT_EQ(paths.Roots().size(), 2u);
    EXPECT_EQ(paths.Roots()[0].Name, "MeshParam");
    std::string error;
    EXPECT_TRUE(paths.Apply("Other.Radius_Scale=2", error)) << error;
    // Reading mesh_param itself proves that the roots refer to the caller's objects and not to
    // copies, so those objects must outlive the paths.
    EXPECT_DOUBLE_EQ(mesh_param.Decal().Radius_Scale(), 2.0);
}

TEST_F(PathFixture, ReportsTheRootASettingChanged)
{
    QVCPropertyObject* root = nullptr;
    ASSERT_TRUE(tree.Paths().Apply("ZVParam.Splat_Perturb.Enabled=false", error, root)) << error;
    // The changed object is the nested Splat_Perturb, but the root above it is what gets reported.
    EXPECT_EQ(root, &tree.ZVParam());
    ASSERT_TRUE(tree.Paths().Apply("MeshParam.Decal.Radius_Ratio=4", error, root)) << error;
    EXPECT_EQ(root, &tree.MeshParam());
    EXPECT_FALSE(tree.Paths().Apply("MeshParam.Decal.Radius_Ratio=x", error, root));
    // root still pointed at MeshParam from the call before, so null shows that a failure clears it
    // and the caller cannot mistake an old root for a changed one.
    EXPECT_EQ(root, nullptr);
}
