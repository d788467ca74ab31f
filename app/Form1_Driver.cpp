// Form1: the pipeline driver and the generate command.
#include "app/Form1.h"

#include "decal/QVCParameterizer.h"
#include "decal/QVCTexturer.h"
#include "sampling/QVCSampler.h"
#include "stamp/QVCAnalyzer.h"
#include "stamp/QVCStamper.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVCTimer.h"
#include "utils/Throw_Debug_Msg.h"

namespace ZarvicImage {

using QVUtils::QVCOGLProjector;
using QVUtils::QVCTimer;

namespace {

bool Stage_Failed(const char* function, const char* message)
{
    Throw_Debug_Msg("Form1", function, message);
    return false;
}

} // namespace

bool Form1::ZarvicImg_Create(QVCAppItem* app_item, QVCMeshItem* mesh_item)
{
    if (!app_item || !mesh_item)
        return false;
    QVCTimer* timer = QVCTimer::InstancePtr();

    timer->Start("Sample");
    if (!ZarvicImg_Sample(mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Sample failed");
    timer->End("Sample");

    // Texturing is timed together with parameterisation.
    timer->Start("Parameterize");
    if (!ZarvicImg_Parameterize(mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Parameterize failed");
    if (!ZarvicImg_Texture(app_item, mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Texture failed");
    timer->End("Parameterize");

    timer->Start("Analyze");
    if (!ZarvicImg_Analyze(mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Analyze failed");
    timer->End("Analyze");

    timer->Start("Stamp");
    if (!ZarvicImg_Stamp(app_item, mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Stamp failed");
    timer->End("Stamp");
    return true;
}

bool Form1::ZarvicImg_Sample(QVCMeshItem* mesh_item)
{
    if (!mesh_item || !mesh_item->Mesh())
        return false;
    QVCSampleMask* mask = m_ImageStages.New_Mask ? m_ImageStages.New_Mask() : nullptr;
    mesh_item->set_SampleMask(mask);
    mesh_item->set_DecalCntr(new QVCDecalCntr());

    if (!mask || !mask->Create(mesh_item->Mesh(), 2))
        return Stage_Failed("ZarvicImg_Sample", "mask_pt->Create() failed");
    QVCSampler* sampler = m_ImageStages.Sampler;
    QVCMeshParam& param = mesh_item->MeshParam();
    if (!sampler || !sampler->Sample(mesh_item->Mesh(), mask, mesh_item->DecalCntr(),
                                     &param.Sample(), &param.Decal()))
        return Stage_Failed("ZarvicImg_Sample", "sampler->Sample() failed");
    return true;
}

bool Form1::ZarvicImg_Parameterize(QVCMeshItem* mesh_item)
{
    if (!mesh_item || !mesh_item->Mesh())
        return false;
    QVCParameterizer* parameterizer = m_ImageStages.Parameterizer;
    if (parameterizer && m_ImageStages.Prepare_Parameterizer)
        m_ImageStages.Prepare_Parameterizer();
    if (!parameterizer ||
        !parameterizer->Parameterize(mesh_item->Mesh(), mesh_item->DecalCntr(),
                                     &mesh_item->MeshParam().Decal()))
        return Stage_Failed("ZarvicImg_Parameterize", "parameterizer->Parameterize() failed");
    return true;
}

bool Form1::ZarvicImg_Texture(QVCAppItem* app_item, QVCMeshItem* mesh_item)
{
    if (!app_item || !mesh_item || !mesh_item->Mesh())
        return false;
    QVCTexturer* texturer = m_ImageStages.Texturer;
    const std::vector<unsigned int> no_indices;
    if (!texturer || !texturer->Texture(mesh_item->Mesh(), mesh_item->DecalCntr(), no_indices,
                                        app_item->TextureIDs()))
        return Stage_Failed("ZarvicImg_Texture", "texturer->Texture() failed");
    return true;
}

bool Form1::ZarvicImg_Analyze(QVCMeshItem* mesh_item)
{
    if (!mesh_item || !mesh_item->DecalCntr())
        return false;
    mesh_item->set_DecalGridCntr(new QVCDecalGCntr());
    mesh_item->set_DecalGridCntr2(new QVCDecalGCntr());
    QVUtils::Clear_Ptr_Vector(mesh_item->WindowGridCntrs());

    QVCAnalyzer* analyzer = m_ImageStages.Analyzer;
    if (!analyzer ||
        !analyzer->Analyze(mesh_item->DecalCntr(), mesh_item->DecalGridCntr(),
                           mesh_item->DecalGridCntr2(), mesh_item->WindowGridCntrs(),
                           mesh_item->SampleMask(), &mesh_item->MeshParam().DecalGrid()))
        return Stage_Failed("ZarvicImg_Analyze", "analyzer->Analyze() failed");
    return true;
}

bool Form1::ZarvicImg_Stamp(QVCAppItem* app_item, QVCMeshItem* mesh_item)
{
    if (!app_item || !mesh_item)
        return false;
    QVUtils::Clear_Ptr_Vector(app_item->StampGridCntrs());
    QVCStamper* stamper = m_ImageStages.Stamper;
    if (!stamper || !stamper->Stamp(mesh_item->WindowGridCntrs(), app_item->StampGridCntrs(),
                                    mesh_item->SampleMask(), &app_item->AppParam().StampGrid()))
        return Stage_Failed("ZarvicImg_Stamp", "stamper->Stamp() failed");
    return true;
}

void Form1::ToolBarExecuBtn_Click()
{
    QVCAppItem* app_item = mp_AppItem.get();
    if (!app_item || !app_item->CurMeshItem())
        return;
    m_OGLPanel->Make_Current();

    // One camera for the whole run: stages and renders in between must not re-read it.
    QVCOGLProjector* projector = QVCOGLProjector::InstancePtr();
    projector->Init_Project();
    projector->Project_Locked() = true;
    projector->View_Locked() = true;

    QVCTimer* timer = QVCTimer::InstancePtr();
    timer->Start("Create zarvic image");
    m_LastRunOk = ZarvicImg_Create(app_item, app_item->CurMeshItem());

    // The view switches to the zarvic picture even after a failure: it shows what was made.
    app_item->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Zarvic);
    mp_ZIParam->set_Render_Mode(QVEnumZarvicMode::Zarvic);

    timer->End("Create zarvic image");
    if (m_ShowTiming)
        timer->ShowAll();
    projector->Project_Locked() = false;
    projector->View_Locked() = false;
    m_OGLPanel->Invalidate();
}

} // namespace ZarvicImage
