// The analysis phases and the stamping on real models from the default camera: the image
// analyzer's conversion of decals into ink grids (per-decal render and read-back, then the
// merged render), its filter and perturbation, the whole analysis, and the stamper.
#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "stamp/QVCAnalyzerZI.h"
#include "stamp/QVCStamperCPP.h"
#include "utils/QVCOGLProjector.h"
#include "utils/Clear_Ptr_Vector.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace ZarvicImage;

// One model loaded and sampled, parameterised and textured, with the camera locked.
struct Scene {
    QVOGLPanel::QVCOffscreenPanel panel;
    QVCHeadlessToolkit toolkit;
    std::unique_ptr<Form1> form;
    QVCAppItem* app = nullptr;
    QVCMeshItem* item = nullptr;

    explicit Scene(const std::string& model)
    {
        if (!panel.Create(726, 555))
            return;
        panel.Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();
        form = std::make_unique<Form1>(&panel, nullptr, &toolkit);
        form->Form_Init();
        form->Show_Timing() = false;
        if (!form->Open_Zarvic_Image(std::string(ZARVIC_SOURCE_DIR) + "/data/models/" + model))
            return;
        app = form->AppItem();
        item = app->CurMeshItem();
        form->ToolBarExecuBtn_Click(); // a whole run leaves every stage's input in place
        panel.Make_Current();
        auto* projector = QVUtils::QVCOGLProjector::InstancePtr();
        projector->Init_Project();
        projector->Project_Locked() = projector->View_Locked() = true;
    }
    bool Ready() const { return item && form->Last_Run_Succeeded(); }
};

Scene& Scene_For(const std::string& model)
{
    static std::map<std::string, std::unique_ptr<Scene>> scenes;
    auto& scene = scenes[model];
    if (!scene)
        scene = std::make_unique<Scene>(model);
    return *scene;
}

template <class Body>
void Run(benchmark::State& state, const std::string& model, Body body)
{
    Scene& s = Scene_For(model);
    if (!s.Ready()) {
        state.SkipWithError("the model could not be prepared");
        return;
    }
    for (auto _ : state)
        body(s);
}

void BM_Convert_With_Per_Decal(benchmark::State& state, const std::string& model)
{
    Run(state, model, [](Scene& s) {
        QVCDecalGCntr merged, per_decal;
        QVCAnalyzerZI::InstancePtr()->Convert_Decals_to_DecalGrids(
            s.item->DecalCntr()->Decals(), &merged, &per_decal, s.item->SampleMask(),
            &s.item->MeshParam().DecalGrid());
    });
}

void BM_Filter_Perturb(benchmark::State& state, const std::string& model)
{
    Run(state, model, [](Scene& s) {
        QVCAnalyzerZI* a = QVCAnalyzerZI::InstancePtr();
        a->Filter(s.item->DecalGridCntr(), s.item->SampleMask(), &s.item->MeshParam().DecalGrid());
        a->Perturb(s.item->DecalGridCntr(), s.item->SampleMask(), &s.item->MeshParam().DecalGrid());
    });
}

void BM_Whole_Analyze(benchmark::State& state, const std::string& model)
{
    Run(state, model, [](Scene& s) { s.form->ZarvicImg_Analyze(s.item); });
}

void BM_Stamp(benchmark::State& state, const std::string& model)
{
    Run(state, model, [](Scene& s) {
        std::vector<QVCStampGCntr*> stamps;
        QVCStamperCPP::InstancePtr()->Stamp(s.item->WindowGridCntrs(), stamps,
                                            s.item->SampleMask(), &s.app->AppParam().StampGrid());
        QVUtils::Clear_Ptr_Vector(stamps);
    });
}

// One whole drawing of the view and its read-back, as written to a picture file: the mesh
// alone (what a scene picture costs) and the finished zarvic picture.
void BM_Render_Scene(benchmark::State& state, const std::string& model)
{
    Run(state, model, [](Scene& s) {
        cv::Mat picture;
        s.form->Render_For_Output(s.app, QVEnumZarvicMode::Scene, picture);
    });
}

void BM_Render_Zarvic(benchmark::State& state, const std::string& model)
{
    Run(state, model, [](Scene& s) {
        cv::Mat picture;
        s.form->Render_For_Output(s.app, QVEnumZarvicMode::Zarvic, picture);
    });
}

} // namespace

// The renders come first: a whole Analyze replaces the grids whose textures the stamps share.
#define ZARVIC_PHASES(model)                                                                      \
    BENCHMARK_CAPTURE(BM_Render_Scene, model, #model ".obj")->Unit(benchmark::kMillisecond);     \
    BENCHMARK_CAPTURE(BM_Render_Zarvic, model, #model ".obj")->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(BM_Convert_With_Per_Decal, model, #model ".obj")->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Filter_Perturb, model, #model ".obj")->Unit(benchmark::kMillisecond);   \
    BENCHMARK_CAPTURE(BM_Whole_Analyze, model, #model ".obj")->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(BM_Stamp, model, #model ".obj")->Unit(benchmark::kMillisecond);

ZARVIC_PHASES(bunny)
ZARVIC_PHASES(man)
ZARVIC_PHASES(ChineseDragon-10kv)

BENCHMARK_MAIN();
