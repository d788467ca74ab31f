// Difficulty presets of the two user-level parameter sets.
#include "param/QVCZIParam.h"
#include "param/QVCZVParam.h"

#include <gtest/gtest.h>

using namespace ZarvicImage;

namespace {

struct XForm {
    bool enabled;
    double rotate, move;
};

// The what text names the object in each failure, because the line reported lies in this helper
// and is the same for all the transforms checked.
void Expect_XForm(const QVCXFormParam& p, const XForm& x, const char* what)
{
    EXPECT_EQ(p.Enabled(), x.enabled) << what;
    EXPECT_DOUBLE_EQ(p.Rotate_Factor(), x.rotate) << what;
    EXPECT_DOUBLE_EQ(p.Move_Factor(), x.move) << what;
}

struct ZI_Case {
    QVEnumDifficulty difficulty;
    int density, splat_size;
    bool break_enabled;
    double break_degree;
    XForm silhouette, splat, stamp;
};

// FreshSetShowsEasy reads entry 0, so Easy has to stay first. Density, break degree and the
// silhouette transform change with the level; splat size and the other two transforms don't.
const ZI_Case kZICases[] = {
    {QVEnumDifficulty::Easy, 100, 5, true, 0.05, {true, 5.0, 0.005}, {true, 36.0, 0.05}, {true, 360.0, 0.75}},
    {QVEnumDifficulty::Medium, 80, 5, true, 0.1, {true, 10.0, 0.005}, {true, 36.0, 0.05}, {true, 360.0, 0.75}},
    {QVEnumDifficulty::Hard, 70, 5, true, 0.15, {true, 15.0, 0.001}, {true, 36.0, 0.05}, {true, 360.0, 0.75}},
};

// Render_Mode is left out here and checked by the callers, as they expect different values for it.
void Expect_ZI(const QVCZIParam& p, const ZI_Case& c)
{
    EXPECT_EQ(p.Difficulty(), c.difficulty);
    EXPECT_EQ(p.Density(), c.density);
    EXPECT_EQ(p.Splat_Size(), c.splat_size);
    EXPECT_EQ(p.Silhouette_Break().Enabled(), c.break_enabled);
    EXPECT_DOUBLE_EQ(p.Silhouette_Break().Degree(), c.break_degree);
    Expect_XForm(p.Silhouette_Perturb(), c.silhouette, "Silhouette_Perturb");
    Expect_XForm(p.Splat_Perturb(), c.splat, "Splat_Perturb");
    Expect_XForm(p.Stamp_Perturb(), c.stamp, "Stamp_Perturb");
}

// Every member a preset writes, set to something no preset uses.
void Scramble(QVCZIParam& p)
{
    p.set_Density(1);
    p.set_Splat_Size(99);
    p.Silhouette_Break().set_Enabled(false);
    p.Silhouette_Break().set_Degree(9.0);
    // The loop holds pointers to the members themselves, so Assign changes p and not copies.
    for (QVCXFormParam* x : {&p.Silhouette_Perturb(), &p.Splat_Perturb(), &p.Stamp_Perturb()})
        x->Assign(false, -1.0, -1.0);
}

struct ZV_Case {
    QVEnumDifficulty difficulty;
    int density, splat_size;
};

const ZV_Case kZVCases[] = {
    {QVEnumDifficulty::Easy, 100, 6},
    {QVEnumDifficulty::Medium, 60, 6},
    {QVEnumDifficulty::Hard, 30, 6},
};

} // namespace

TEST(ZIParamPreset, FreshSetShowsEasy)
{
    QVCZIParam p;
    Expect_ZI(p, kZICases[0]);
    EXPECT_EQ(p.Render_Mode(), QVEnumZarvicMode::Scene);
}

TEST(ZIParamPreset, EachDifficultyOverwritesTheSet)
{
    for (const ZI_Case& c : kZICases) {
        SCOPED_TRACE(static_cast<int>(c.difficulty));
        QVCZIParam p;
        // The splat and stamp values are the same in all three presets and in a fresh set, so a
        // preset that failed to write them would go unnoticed without this step.
        Scramble(p);
        // Develop differs from the Scene a fresh set has, so a preset that reset the mode would
        // show.
        p.set_Render_Mode(QVEnumZarvicMode::Develop);
        p.set_Difficulty(c.difficulty);
        Expect_ZI(p, c);
        EXPECT_EQ(p.Render_Mode(), QVEnumZarvicMode::Develop) << "render mode is no part of a preset";
    }
}

TEST(ZVParamPreset, FreshSetShowsEasy)
{
    QVCZVParam p;
    EXPECT_EQ(p.Difficulty(), QVEnumDifficulty::Easy);
    EXPECT_EQ(p.Render_Mode(), QVEnumZarvicMode::Scene);
    EXPECT_EQ(p.Density(), 100);
    EXPECT_EQ(p.Splat_Size(), 6);
}

TEST(ZVParamPreset, EachDifficultyOverwritesTheSet)
{
    for (const ZV_Case& c : kZVCases) {
        SCOPED_TRACE(static_cast<int>(c.difficulty));
        QVCZVParam p;
        p.set_Density(1);
        p.set_Splat_Size(99);
        p.Splat_Perturb().Assign(false, -1.0, -1.0);
        p.Stamp_Perturb().Assign(false, -1.0, -1.0);
        p.set_Render_Mode(QVEnumZarvicMode::Zarvic);
        p.set_Difficulty(c.difficulty);
        EXPECT_EQ(p.Difficulty(), c.difficulty);
        EXPECT_EQ(p.Density(), c.density);
        EXPECT_EQ(p.Splat_Size(), c.splat_size);
        // These two are constants here because no ZV preset varies them; the same numbers hold at
        // each level.
        Expect_XForm(p.Splat_Perturb(), {true, 36.0, 0.05}, "Splat_Perturb");
        Expect_XForm(p.Stamp_Perturb(), {true, 360.0, 0.75}, "Stamp_Perturb");
        EXPECT_EQ(p.Render_Mode(), QVEnumZarvicMode::Zarvic);
    }
}

TEST(ParamPreset, UndefinedDifficultyIsStoredWithoutPreset)
{
    for (int level : {-1, 3, 42}) {
        SCOPED_TRACE(level);
        QVCZIParam zi;
        // Hard sets density 70, then 55 is put in by hand. After the undefined level both 55 and
        // Hard's break degree 0.15 must remain; falling back to Easy would give 100 and 0.05.
        zi.set_Difficulty(QVEnumDifficulty::Hard);
        zi.set_Density(55);
        zi.set_Difficulty(static_cast<QVEnumDifficulty>(level));
        EXPECT_EQ(static_cast<int>(zi.Difficulty()), level);
        EXPECT_EQ(zi.Density(), 55);
        EXPECT_DOUBLE_EQ(zi.Silhouette_Break().Degree(), 0.15);

        QVCZVParam zv;
        // No ZV preset uses 150, so any preset applied by mistake would change it.
        zv.set_Density(150);
        zv.set_Difficulty(static_cast<QVEnumDifficulty>(level));
        EXPECT_EQ(static_cast<int>(zv.Difficulty()), level);
        EXPECT_EQ(zv.Density(), 150);
    }
}
