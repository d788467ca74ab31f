/*
 * Drives Form1's generate command with stub stages in place of the real mask, sampler,
 * parameterizer, texturer, analyzer and stamper, and checks how the command strings them together.
 * The fixture builds the form on an offscreen panel, plugs in the stubs and loads a real model.
 * The stubs share one log, so the order of calls across stages can be compared as a single list.
 * Stage results also pass through the form: the sampler's decal reaches the parameterizer, and the
 * analyzer's windows reach the stamper. The tests cover a full run, failing stages, a form with
 * nothing to work on, repeated runs and the copying of parameters.
 */
#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "decal/QVCParameterizer.h"
#include "decal/QVCTexturer.h"
#include "sampling/QVCSampler.h"
#include "stamp/QVCAnalyzer.h"
#include "stamp/QVCStamper.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVCTimer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ClassicScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZarvicImage;
using QVUtils::QVCOGLProjector;

namespace {

// Stages that record what the driver asks of them.
struct Log {
    std::vector<std::string> calls;
    // Starts true and is only ANDed, so one stage entered without both locks leaves it false for
    // the rest of the test.
    bool locks_held_in_every_stage = true;
    void Add(const std::string& call)
    {
        calls.push_back(call);
        auto* p = QVCOGLProjector::InstancePtr();
        locks_held_in_every_stage &= p->Project_Locked() && p->View_Locked();
    }
};

// Counts live masks, so a test can tell whether the form released an old one. The count is static
// and carries over between tests: exact counts hold only if earlier forms have let go of their
// masks.
struct Counted_Mask : QVCSampleMask {
    static inline int alive = 0;
    Log* log;
    bool ok;
    Counted_Mask(Log* l, bool o) : log(l), ok(o) { ++alive; }
    ~Counted_Mask() override { --alive; }
    bool Intersect_Mask(double, double) override { return true; }
    bool Create_Specific(QVCAppMesh*, int flags) override
    {
        log->Add("mask " + std::to_string(flags));
        // The whole first rectangle as object, so that the distance images can follow.
        if (ok)
            Mask_Image().Image(cv::Mat(static_cast<int>(Rectangle().Height()),
                                       static_cast<int>(Rectangle().Width()), CV_8UC1,
                                       cv::Scalar(255)),
                               true);
        // With ok false no mask image is set and the failure goes back to the caller, which
        // reports it.
        return ok;
    }
};

struct Stub_Sampler : QVCSampler {
    Log* log = nullptr;
    bool ok = true;
    bool Sample(QVCAppMesh*, QVCSampleMask*, QVCDecalCntr* decals, QVCSampleParam*,
                QVCDecalParam*) override
    {
        log->Add("sample");
        // The decal is added before ok is returned, so a failing sampler also leaves one decal in
        // the container.
        decals->Decals().push_back(new QVCDecal());
        return ok;
    }
};

struct Stub_Parameterizer : QVCParameterizer {
    using QVCParameterizer::Parameterize;
    Log* log = nullptr;
    bool Parameterize(QVCAppMesh*, std::vector<QVCDecal*>& decals, QVCDecalParam*) override
    {
        // Logging the count shows that the decals of the sampling stage arrived here: one decal
        // gives "parameterize 1".
        log->Add("parameterize " + std::to_string(decals.size()));
        return true;
    }
};

// Fails when no texture is bound, as the product's texturer does.
struct Stub_Texturer : QVCTexturer {
    using QVCTexturer::Texture;
    Log* log = nullptr;
    bool Texture(QVCAppMesh*, std::vector<QVCDecal*>&, const std::vector<unsigned int>&,
                 const std::vector<unsigned int>& ids) override
    {
        log->Add("texture");
        // Load_Item's single id is enough to succeed; the "no textures" case empties the list to
        // get a failure.
        return !ids.empty();
    }
};

struct Counted_Windows : QVCWndGCntr {
    static inline int alive = 0;
    Counted_Windows() { ++alive; }
    ~Counted_Windows() override { --alive; }
};

struct Stub_Analyzer : QVCAnalyzer {
    Log* log = nullptr;
    bool Analyze(QVCDecalCntr*, QVCDecalGCntr*, QVCDecalGCntr*, std::vector<QVCWndGCntr*>& windows,
                 QVCSampleMask*, QVCDecalGParam*) override
    {
        // The size is logged before the two windows are added, so "analyze 0" means the stage was
        // handed an empty list.
        log->Add("analyze " + std::to_string(windows.size()));
        windows.push_back(new Counted_Windows());
        windows.push_back(new Counted_Windows());
        return true;
    }
    // Not logged, so a call to it would not show in the expected sequences.
    bool Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>&, QVCDecalGCntr*, QVCDecalGCntr*,
                                      QVCSampleMask*, QVCDecalGParam*) override
    {
        return true;
    }
};

struct Stub_Stamper : QVCStamper {
    Log* log = nullptr;
    // Logs one "stamp" per call; the analyzer's two windows therefore give two entries in a full
    // run.
    bool Stamp_Specific(QVCWndGCntr*, QVCStampGCntr*, QVCStampGParam*) override
    {
        log->Add("stamp");
        return true;
    }
};

struct DriverFixture : ::testing::Test {
    // The stub stamper counts its layers as the classic stamper stamps them.
    ZarvicTest::Classic_Scope classic;
    QVOGLPanel::QVCOffscreenPanel panel;
    QVCHeadlessToolkit toolkit;
    Log log;
    Stub_Sampler sampler;
    Stub_Parameterizer parameterizer;
    Stub_Texturer texturer;
    Stub_Analyzer analyzer;
    Stub_Stamper stamper;
    // Read through the captured fixture each time a mask is made, so a test can change it after
    // SetUp.
    bool mask_ok = true;
    int paints = 0;

    // Declared last so that it is destroyed first: the form holds plain pointers to the panel,
    // toolkit and stubs above.
    std::unique_ptr<Form1> form;

    void SetUp() override
    {
        ASSERT_TRUE(panel.Create(32, 32)) << panel.Error();
        panel.Look_At(0, 0, 4, 0, 0, 0, 0, 1, 0);
        form = std::make_unique<Form1>(&panel, nullptr, &toolkit);
        // Wraps the handler that is in place once the form exists, so each paint is counted and
        // still drawn.
        panel.Paint = [this, draw = panel.Paint] {
            ++paints;
            draw();
        };
        sampler.log = parameterizer.log = texturer.log = analyzer.log = stamper.log = &log;
        QVCImageStages& s = form->Image_Stages();
        s.New_Mask = [this] { return new Counted_Mask(&log, mask_ok); };
        // The stages are fixture members passed by address, so the form must not delete them.
        s.Sampler = &sampler;
        s.Parameterizer = &parameterizer;
        s.Prepare_Parameterizer = [this] { log.Add("prepare"); };
        s.Texturer = &texturer;
        s.Analyzer = &analyzer;
        s.Stamper = &stamper;
        // The timer outlives a single test; entries left from an earlier run would upset the exact
        // label lists.
        QVUtils::QVCTimer::InstancePtr()->Clear();
    }

    void Load_Item()
    {
        auto* app = new QVCAppItem();
        // A real model in view: the mask bounds it before the stub stages take over.
        QVCIOProp options;
        options.set_Centerize(true);
        options.set_Normalize(true);
        options.set_Gravity(true);
        QVCMeshItem* mesh =
            form->Create_MeshItem(Model_Path("bunny.obj"), &options, QVEnumMeshType::Subject);
        ASSERT_NE(mesh, nullptr);
        app->Subjects().push_back(mesh);
        app->set_CurMeshItem(mesh);
        // No texture is created for this id. The stub texturer only looks at whether the list is
        // empty.
        app->TextureIDs() = {7};
        form->set_AppItem(app);
        panel.Invalidate(); // a loaded model is shown before anyone generates
        // Drops the paint caused by showing the model, so that the tests count only what
        // generating causes.
        paints = 0;
    }

    // Runs the generate command; returns (stdout, stderr).
    std::pair<std::string, std::string> Generate()
    {
        // The two streams are captured apart because the timer report goes to stdout and the
        // failure lines to stderr.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        form->ToolBarExecuBtn_Click();
        std::string out = testing::internal::GetCapturedStdout();
        return {out, testing::internal::GetCapturedStderr()};
    }
};

// Splits at newlines and drops a last piece that has none: "a\nb" gives only "a", and empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Cuts each line at the timer's separator, so "Sample Timing : 0" becomes "Sample". A line without
// it is kept whole, so unexpected output makes the comparison fail.
std::vector<std::string> Labels(const std::string& timer_output)
{
    std::vector<std::string> labels;
    for (const std::string& line : Lines(timer_output))
        labels.push_back(line.substr(0, line.find(" Timing : ")));
    return labels;
}

} // namespace

// Element 14 of the column-major modelview matrix is the z translation: the fixture's eye at z =
// 4, looking at the origin, gives -4.
TEST_F(DriverFixture, FullRunCallsTheStagesInOrderWithOneLockedCamera)
{
    Load_Item();
    auto [out, err] = Generate();
    EXPECT_EQ(err, "");
    const std::vector<std::string> expected = {"mask 2", "sample", "prepare", "parameterize 1",
                                               "texture", "analyze 0", "stamp", "stamp"};
    EXPECT_EQ(log.calls, expected);
    EXPECT_TRUE(log.locks_held_in_every_stage);
    EXPECT_EQ(Labels(out), (std::vector<std::string>{"Create zarvic image", "Sample",
                                                     "Parameterize", "Analyze", "Stamp"}));
    // The captured camera is the panel's.
    EXPECT_EQ(QVCOGLProjector::InstancePtr()->ModelviewMatrix()[14], -4.0);
    EXPECT_EQ(form->AppItem()->StampGridCntrs().size(), 2u);
    EXPECT_EQ(form->AppItem()->AppProp().Zarvic_Mode(), QVEnumZarvicMode::Zarvic);
    EXPECT_EQ(paints, 1);
}

TEST_F(DriverFixture, FailingSampleStopsTheRunButStillSwitchesToZarvic)
{
    Load_Item();
    sampler.ok = false;
    auto [out, err] = Generate();
    // The failing step reports first and its caller after it, so the order of the lines matters.
    EXPECT_EQ(Lines(err), (std::vector<std::string>{
                              "Form1::ZarvicImg_Sample: sampler->Sample() failed",
                              "Form1::ZarvicImg_Create: ZarvicImg_Sample failed"}));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"mask 2", "sample"}));
    EXPECT_EQ(Labels(out), (std::vector<std::string>{"Create zarvic image", "Sample"}));
    EXPECT_NE(out.find("Sample Timing : 0\n"), std::string::npos); // never completed
    EXPECT_EQ(form->AppItem()->AppProp().Zarvic_Mode(), QVEnumZarvicMode::Zarvic);
    EXPECT_EQ(form->ZIParam().Render_Mode(), QVEnumZarvicMode::Zarvic);
    // Both camera locks must be released on the failure path too.
    EXPECT_FALSE(QVCOGLProjector::InstancePtr()->Project_Locked());
    EXPECT_FALSE(QVCOGLProjector::InstancePtr()->View_Locked());
    EXPECT_EQ(paints, 1);
    // The failed run keeps what it made: a new mask and the decal container.
    EXPECT_NE(form->AppItem()->CurMeshItem()->SampleMask(), nullptr);
    EXPECT_NE(form->AppItem()->CurMeshItem()->DecalCntr(), nullptr);
}

TEST_F(DriverFixture, StageFailuresReportTheirOwnLines)
{
    struct Case {
        const char* name;
        std::function<void(DriverFixture&)> break_it;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"mask", [](DriverFixture& f) { f.mask_ok = false; },
         {"QVCSampleMask::Create: Create_Specific failed",
          "Form1::ZarvicImg_Sample: mask_pt->Create() failed",
          "Form1::ZarvicImg_Create: ZarvicImg_Sample failed"}},
        {"no textures", [](DriverFixture& f) { f.form->AppItem()->TextureIDs().clear(); },
         {"Form1::ZarvicImg_Texture: texturer->Texture() failed",
          "Form1::ZarvicImg_Create: ZarvicImg_Texture failed"}},
        {"no analyzer", [](DriverFixture& f) { f.form->Image_Stages().Analyzer = nullptr; },
         {"Form1::ZarvicImg_Analyze: analyzer->Analyze() failed",
          "Form1::ZarvicImg_Create: ZarvicImg_Analyze failed"}},
    };
    for (const Case& c : cases) {
        // Builds a fresh form for each case and sets every stage again, which undoes the analyzer
        // set to null. The log is not cleared, so its calls are not compared in this test.
        SetUp();
        Load_Item();
        // Must follow Load_Item, since one case changes the loaded item's texture list.
        c.break_it(*this);
        auto [out, err] = Generate();
        std::vector<std::string> lines = Lines(err);
        // Keeps the iterator arithmetic below from reaching before the start when fewer lines were
        // printed.
        ASSERT_GE(lines.size(), c.lines.size()) << c.name;
        // Compares only the tail, so other messages may come before the expected ones.
        EXPECT_EQ(std::vector<std::string>(lines.end() - c.lines.size(), lines.end()), c.lines)
            << c.name;
        // SetUp does not reset this flag, so the mask failure would otherwise spread to the later
        // cases.
        mask_ok = true;
    }
}

TEST_F(DriverFixture, NoItemDoesNothing)
{
    auto [out, err] = Generate();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(paints, 0);
    // A default-constructed parameter object supplies the expected mode, showing that the command
    // left the form's mode alone.
    EXPECT_EQ(form->ZIParam().Render_Mode(), QVCZIParam().Render_Mode());

    form->set_AppItem(new QVCAppItem()); // an item without a current mesh item
    Generate();
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(paints, 0);
}

TEST_F(DriverFixture, SecondRunReplacesTheFirstRunsResults)
{
    Load_Item();
    Generate();
    EXPECT_EQ(Counted_Mask::alive, 1);
    EXPECT_EQ(Counted_Windows::alive, 2);
    Generate();
    // Had the second run kept the first one's results, there would be 2 masks here and 4 windows
    // below.
    EXPECT_EQ(Counted_Mask::alive, 1);
    EXPECT_EQ(Counted_Windows::alive, 2);
    EXPECT_EQ(form->AppItem()->CurMeshItem()->DecalCntr()->Decals().size(), 1u);
    EXPECT_EQ(form->AppItem()->StampGridCntrs().size(), 2u);
    // Dropping the item must release its mask and windows as well, bringing both counts to zero.
    form->set_AppItem(nullptr);
    EXPECT_EQ(Counted_Mask::alive, 0);
    EXPECT_EQ(Counted_Windows::alive, 0);
}

TEST_F(DriverFixture, ParameterMappingNeedsACurrentMeshItem)
{
    form->ZIParam().set_Density(42);
    form->Param_Sys2App(nullptr); // no item: nothing to do, no crash
    form->set_AppItem(new QVCAppItem());
    form->Param_Sys2App(form->AppItem());
    form->Param_App2Sys(form->AppItem());
    // Without a current mesh item neither direction copies anything, so the 42 set above survives.
    EXPECT_EQ(form->ZIParam().Density(), 42);

    Load_Item();
    form->Param_Sys2App(form->AppItem());
    EXPECT_EQ(form->AppItem()->CurMeshItem()->MeshParam().Sample().Importance().Density(), 42);
    // A value other than 42, so that the copy back to the form can be told from the old setting.
    form->AppItem()->CurMeshItem()->MeshParam().Sample().Importance().set_Density(17);
    form->Param_App2Sys(form->AppItem());
    EXPECT_EQ(form->ZIParam().Density(), 17);
}
