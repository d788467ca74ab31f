// Copying between the user-level parameter sets and an item's parameter tree.
#include "app/QVCParamMapper.h"
#include "param/QVCPropertyTree.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace ZarvicImage;

namespace {

// One line of the mapping: a tree member, the set member it pairs with, and two values
// different from every default, one for each direction.
struct Pair {
    // Both members are dotted paths from a named root, and the values are text, so one table can
    // cover enums, numbers and flags alike.
    const char* tree;
    const char* set;
    // to_tree is put into the set and expected in the tree; to_set is put into the tree and
    // expected in the set.
    const char* to_tree;
    const char* to_set;
};

const Pair kImagePairs[] = {
    {"AppProp.Zarvic_Mode", "ZIParam.Render_Mode", "Zarvic", "Develop"},
    {"MeshParam.Sample.Importance.Density", "ZIParam.Density", "42", "57"},
    {"MeshParam.Decal.Radius_Ratio", "ZIParam.Splat_Size", "7", "9"},
    {"MeshParam.DecalGrid.Breaker.Enabled", "ZIParam.Silhouette_Break.Enabled", "false", "false"},
    {"MeshParam.DecalGrid.Breaker.Lnth_Ratio", "ZIParam.Silhouette_Break.Degree", "0.33", "0.44"},
    {"MeshParam.DecalGrid.Perturb.Enabled", "ZIParam.Silhouette_Perturb.Enabled", "false", "true"},
    {"MeshParam.DecalGrid.Perturb.Rotate_Factor", "ZIParam.Silhouette_Perturb.Rotate_Factor", "11", "12"},
    {"MeshParam.DecalGrid.Perturb.Move_Factor", "ZIParam.Silhouette_Perturb.Move_Factor", "0.013", "0.014"},
    {"AppParam.StampGrid.Perturb_DG.Enabled", "ZIParam.Splat_Perturb.Enabled", "false", "false"},
    {"AppParam.StampGrid.Perturb_DG.Rotate_Factor", "ZIParam.Splat_Perturb.Rotate_Factor", "21", "22"},
    {"AppParam.StampGrid.Perturb_DG.Move_Factor", "ZIParam.Splat_Perturb.Move_Factor", "0.023", "0.024"},
    {"AppParam.StampGrid.Perturb_SG.Enabled", "ZIParam.Stamp_Perturb.Enabled", "false", "false"},
    {"AppParam.StampGrid.Perturb_SG.Rotate_Factor", "ZIParam.Stamp_Perturb.Rotate_Factor", "31", "32"},
    {"AppParam.StampGrid.Perturb_SG.Move_Factor", "ZIParam.Stamp_Perturb.Move_Factor", "0.033", "0.034"},
};

// Video density pairs with the random sampler, where the image set uses the importance sampler.
// The silhouette members have no partner here, so the check for unmapped changes would report them
// if a video copy touched them.
const Pair kVideoPairs[] = {
    {"AppProp.Zarvic_Mode", "ZVParam.Render_Mode", "Zarvic", "Develop"},
    {"MeshParam.Sample.Random.Density", "ZVParam.Density", "42", "57"},
    {"MeshParam.Decal.Radius_Ratio", "ZVParam.Splat_Size", "7", "9"},
    {"AppParam.StampGrid.Perturb_DG.Enabled", "ZVParam.Splat_Perturb.Enabled", "false", "false"},
    {"AppParam.StampGrid.Perturb_DG.Rotate_Factor", "ZVParam.Splat_Perturb.Rotate_Factor", "21", "22"},
    {"AppParam.StampGrid.Perturb_DG.Move_Factor", "ZVParam.Splat_Perturb.Move_Factor", "0.023", "0.024"},
    {"AppParam.StampGrid.Perturb_SG.Enabled", "ZVParam.Stamp_Perturb.Enabled", "false", "false"},
    {"AppParam.StampGrid.Perturb_SG.Rotate_Factor", "ZVParam.Stamp_Perturb.Rotate_Factor", "31", "32"},
    {"AppParam.StampGrid.Perturb_SG.Move_Factor", "ZVParam.Stamp_Perturb.Move_Factor", "0.033", "0.034"},
};

// Collects the values below an object as text under their full paths, going down into nested
// objects. Computed and opaque properties are left out of the map, so changes in them aren't
// noticed by the comparisons built on it.
void Walk(const QVCPropertyObject& object, const std::string& path, std::map<std::string, std::string>& out)
{
    for (const QVCPropertyInfo& p : object.Class_Info().Properties()) {
        const std::string member = path + "." + p.Name();
        if (p.Kind() == QVEnumPropKind::Object)
            Walk(*p.Nested(object), member, out);
        else if (!p.is_Computed() && p.Kind() != QVEnumPropKind::Opaque)
            out[member] = p.Value_Text(object);
    }
}

struct MapperFixture : ::testing::Test {
    QVCPropertyTree tree;
    std::string error;

    void Set(const std::string& path, const std::string& value)
    {
        QVCPropertyPath::Target t;
        // An ASSERT leaves just this helper, not the test that called it; the test goes on with
        // the failure recorded.
        ASSERT_TRUE(tree.Paths().Resolve(path, t, error)) << error;
        ASSERT_TRUE(t.Property->Set_Text(*t.Owner, value)) << path;
    }
    std::string Get(const std::string& path)
    {
        QVCPropertyPath::Target t;
        // gtest's ASSERT macros can't be used in a function that returns a value, hence EXPECT
        // here.
        EXPECT_TRUE(tree.Paths().Resolve(path, t, error)) << error;
        return t.Property->Value_Text(*t.Owner);
    }
    // Covers every root, the two user-level sets as well as the tree, so that a copy which alters
    // its own source is noticed too.
    std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> values;
        for (const QVCPropertyPath::Root& root : tree.Paths().Roots())
            Walk(*root.Object, root.Name, values);
        return values;
    }
    void Sys2App()
    {
        // Sources come first and destinations last, so the argument order is the reverse of
        // App2Sys. The application mode held in AppProp decides which of the two sets takes part.
        QVCParamMapper::Param_Sys2App(tree.ZIParam(), tree.ZVParam(), tree.AppProp(), tree.AppParam(),
                                      tree.MeshParam());
    }
    void App2Sys()
    {
        QVCParamMapper::Param_App2Sys(tree.AppProp(), tree.AppParam(), tree.MeshParam(), tree.ZIParam(),
                                      tree.ZVParam());
    }

    // Runs one direction over the pairs: only the pairs' targets may change, each to its
    // source's value.
    // A side effect of a mapped setter may change one more member, to the value given.
    template <std::size_t N>
    void Check_Direction(const Pair (&pairs)[N], bool to_tree, const char* side_effect = nullptr,
                         const char* side_value = nullptr)
    {
        // Fills the source side. For density with to_tree, "42" goes into ZIParam.Density, and
        // after the copy MeshParam.Sample.Importance.Density must read "42".
        for (const Pair& p : pairs)
            Set(to_tree ? p.set : p.tree, to_tree ? p.to_tree : p.to_set);
        // Taken after the sources have been set, so that these writes, and whatever their setters
        // change along with them, don't count as effects of the copy.
        const auto before = Snapshot();
        to_tree ? Sys2App() : App2Sys();
        const auto after = Snapshot();
        std::set<std::string> targets;
        for (const Pair& p : pairs) {
            const char* target = to_tree ? p.tree : p.set;
            targets.insert(target);
            // Compared as text, so the value must also come back in the spelling used in the
            // table.
            EXPECT_EQ(Get(target), to_tree ? p.to_tree : p.to_set) << target;
        }
        if (side_effect) {
            // The extra member joins the targets, or the loop below would report it as unmapped.
            targets.insert(side_effect);
            EXPECT_EQ(Get(side_effect), side_value) << side_effect;
        }
        for (const auto& [path, value] : after) {
            if (!targets.count(path)) {
                // Both snapshots walk the same properties and so have the same paths; at() would
                // throw if one were absent from the first.
                EXPECT_EQ(value, before.at(path)) << path << " changed but is not mapped";
            }
        }
    }
};

} // namespace

TEST_F(MapperFixture, ImageSetToTreeAndBack)
{
    // The mode has to be set first, as it selects the set that both copies work on.
    tree.AppProp().set_App_Mode(QVEnumAppMode::Zarvic_Image);
    Check_Direction(kImagePairs, true);
    // Starts from the state the first direction left behind. The numbers in to_set differ from
    // those in to_tree, so a copy that did nothing would still show the old ones.
    Check_Direction(kImagePairs, false);
}

TEST_F(MapperFixture, VideoSetToTreeAndBack)
{
    tree.AppProp().set_App_Mode(QVEnumAppMode::Zarvic_Video);
    // Setting the density also resets the current ratio to a thousandth of it: 42 gives 0.042.
    Check_Direction(kVideoPairs, true, "MeshParam.Sample.Random.Cur_Ratio", "0.042");
    Check_Direction(kVideoPairs, false);
}

TEST_F(MapperFixture, UnknownAppModeCopiesNothing)
{
    // A value that matches neither the image nor the video mode must fall through without picking
    // a default.
    tree.AppProp().set_App_Mode(static_cast<QVEnumAppMode>(5));
    // The two sets and the tree get values that disagree, so a copy in either direction would
    // alter the snapshot.
    tree.ZIParam().set_Density(12);
    tree.ZVParam().set_Density(13);
    tree.MeshParam().Decal().set_Radius_Ratio(2.0);
    const auto before = Snapshot();
    Sys2App();
    App2Sys();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MapperFixture, VideoDensityIsClampedOnlyInTheTree)
{
    tree.AppProp().set_App_Mode(QVEnumAppMode::Zarvic_Video);
    // 150 is above the sampler's limit of 100. The tree takes 100, while the set keeps the 150
    // that the user entered.
    tree.ZVParam().set_Density(150);
    Sys2App();
    EXPECT_EQ(tree.MeshParam().Sample().Random().Density(), 100);
    EXPECT_EQ(tree.ZVParam().Density(), 150);

    tree.ZVParam().set_Density(60);
    Sys2App();
    EXPECT_EQ(tree.MeshParam().Sample().Random().Density(), 60);
    // The ratio follows the new density: 60 / 1000 = 0.06.
    EXPECT_DOUBLE_EQ(tree.MeshParam().Sample().Random().Cur_Ratio(), 0.06);
}

TEST_F(MapperFixture, RadiusRatioIsTruncatedIntoSplatSize)
{
    struct Case {
        QVEnumAppMode mode;
        double radius_ratio;
        int splat_size;
    };
    // Fractions are dropped towards zero, so -2.7 gives -2, where rounding down would give -3. A
    // value too large for an int stops at the largest int, 2147483647.
    const Case cases[] = {
        {QVEnumAppMode::Zarvic_Image, 5.9, 5},
        {QVEnumAppMode::Zarvic_Video, 5.9, 5},
        {QVEnumAppMode::Zarvic_Image, -2.7, -2},
        {QVEnumAppMode::Zarvic_Image, 1e300, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius_ratio);
        tree.AppProp().set_App_Mode(c.mode);
        tree.MeshParam().Decal().set_Radius_Ratio(c.radius_ratio);
        App2Sys();
        // Reads the set that belongs to the mode, as the other one isn't written.
        const int size = c.mode == QVEnumAppMode::Zarvic_Image ? tree.ZIParam().Splat_Size()
                                                               : tree.ZVParam().Splat_Size();
        EXPECT_EQ(size, c.splat_size);
    }
}

TEST_F(MapperFixture, HardImagePresetReachesTheTree)
{
    tree.AppProp().set_App_Mode(QVEnumAppMode::Zarvic_Image);
    // Choosing a difficulty fills in the set's other members; the copy then carries those values
    // into the tree, which has no difficulty of its own among the mapped members.
    tree.ZIParam().set_Difficulty(QVEnumDifficulty::Hard);
    Sys2App();
    const QVCDecalGParam& grid = tree.MeshParam().DecalGrid();
    EXPECT_EQ(tree.MeshParam().Sample().Importance().Density(), 70);
    EXPECT_DOUBLE_EQ(grid.Breaker().Lnth_Ratio(), 0.15);
    EXPECT_TRUE(grid.Perturb().Enabled());
    EXPECT_DOUBLE_EQ(grid.Perturb().Rotate_Factor(), 15.0);
    EXPECT_DOUBLE_EQ(grid.Perturb().Move_Factor(), 0.001);
    EXPECT_EQ(tree.AppProp().Zarvic_Mode(), QVEnumZarvicMode::Scene);
}

TEST_F(MapperFixture, DifficultyIsNeverCopied)
{
    tree.AppProp().set_App_Mode(QVEnumAppMode::Zarvic_Image);
    tree.ZIParam().set_Difficulty(QVEnumDifficulty::Medium);
    // A density set by hand in the tree goes back into the set, yet the difficulty stays at
    // Medium: it is neither reset nor worked out again from the values copied.
    tree.MeshParam().Sample().Importance().set_Density(100);
    App2Sys();
    EXPECT_EQ(tree.ZIParam().Difficulty(), QVEnumDifficulty::Medium);
    EXPECT_EQ(tree.ZIParam().Density(), 100);
}
