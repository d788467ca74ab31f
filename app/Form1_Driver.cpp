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

#include <algorithm>

#include <GL/glew.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace ZarvicImage {

using QVUtils::QVCOGLProjector;
using QVUtils::QVCTimer;

namespace {

// Reports and returns false in one expression, so a caller can write "return Stage_Failed(...)". A
// failing stage is reported twice: first by the stage, naming the call that failed, then by
// ZarvicImg_Create, naming the stage.
bool Stage_Failed(const char* function, const char* message)
{
    Throw_Debug_Msg("Form1", function, message);
    return false;
}

// Where each stage of a picture starts, in percent of the whole run, and what the user sees.
struct Stage_Step {
    // The bar stands at the stage's start while the stage runs: 60 during the whole analysis, then
    // 80. 100 is set only after stamping has succeeded.
    int Percent;
    const char* Text;
};
constexpr Stage_Step Sampling{0, "Sampling the surface..."};
constexpr Stage_Step Parameterizing{25, "Placing the splats..."};
constexpr Stage_Step Analyzing{60, "Analysing the splats..."};
constexpr Stage_Step Stamping{80, "Stamping the picture..."};

} // namespace

// Runs the stages in a fixed order, because each reads what earlier ones left in the items:
// sampling fills the mask and decal container, analysis turns them into window grids, and stamping
// turns those into stamp grids. False means either a failure or a stop by the user;
// m_LastRunCancelled tells the two apart.
bool Form1::ZarvicImg_Create(QVCAppItem* app_item, QVCMeshItem* mesh_item)
{
    if (!app_item || !mesh_item)
        return false;
    QVCTimer* timer = QVCTimer::InstancePtr();
    // Shows the stage about to run; false when the user stopped the run.
    const auto step = [this](const Stage_Step& stage) {
        if (m_Toolkit) {
            m_Toolkit->Set_Status(QVCommands::App_Status, stage.Text);
            m_Toolkit->Set_Progress(stage.Percent);
        }
        // The stop request is polled only here, between stages. One made during a stage waits for
        // the next step, and once stamping has begun the run goes on to its end. Without a
        // Cancel_Requested callback a run cannot be stopped.
        m_LastRunCancelled = Cancel_Requested && Cancel_Requested();
        // Showing the step may have drawn the window with another context.
        if (m_OGLPanel)
            m_OGLPanel->Make_Current();
        return !m_LastRunCancelled;
    };

    if (!step(Sampling))
        return false;
    timer->Start("Sample");
    if (!ZarvicImg_Sample(mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Sample failed");
    timer->End("Sample");

    // Texturing is timed together with parameterisation.
    if (!step(Parameterizing))
        return false;
    timer->Start("Parameterize");
    if (!ZarvicImg_Parameterize(mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Parameterize failed");
    if (!ZarvicImg_Texture(app_item, mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Texture failed");
    timer->End("Parameterize");

    if (!step(Analyzing))
        return false;
    timer->Start("Analyze");
    if (!ZarvicImg_Analyze(mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Analyze failed");
    timer->End("Analyze");

    if (!step(Stamping))
        return false;
    timer->Start("Stamp");
    if (!ZarvicImg_Stamp(app_item, mesh_item))
        return Stage_Failed("ZarvicImg_Create", "ZarvicImg_Stamp failed");
    timer->End("Stamp");
    if (m_Toolkit) {
        m_Toolkit->Set_Progress(100);
        // The caller goes on to render the finished picture, so the main view's context has to be
        // current again after the progress update.
        if (m_OGLPanel)
            m_OGLPanel->Make_Current();
    }
    return true;
}

bool Form1::ZarvicImg_Sample(QVCMeshItem* mesh_item)
{
    if (!mesh_item || !mesh_item->Mesh())
        return false;
    QVCSampleMask* mask = m_ImageStages.New_Mask ? m_ImageStages.New_Mask() : nullptr;
    // The item gets the new mask before it is checked, together with a fresh decal container, so
    // sampling does not build on the previous run's data.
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
    // The optional hook runs before every parameterisation, but only when there is a parameterizer
    // to prepare.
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
    // The texture ids go into the application item, not the mesh item, which is why this stage
    // needs both.
    if (!texturer || !texturer->Texture(mesh_item->Mesh(), mesh_item->DecalCntr(), no_indices,
                                        app_item->TextureIDs()))
        return Stage_Failed("ZarvicImg_Texture", "texturer->Texture() failed");
    return true;
}

bool Form1::ZarvicImg_Analyze(QVCMeshItem* mesh_item)
{
    // The decal container comes from ZarvicImg_Sample, so analysis cannot run before sampling.
    if (!mesh_item || !mesh_item->DecalCntr())
        return false;
    // Both decal grids are replaced and the window grids emptied first, so a repeated run does not
    // add its results to those of the last one.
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
    // Cleared before the stamper is checked, so a failed stamping does not leave the previous
    // picture's stamp grids in place.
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
    // Set up before the locks are taken, so the run works with the camera as it stands at the
    // click.
    projector->Init_Project();
    projector->Project_Locked() = true;
    projector->View_Locked() = true;

    QVCTimer* timer = QVCTimer::InstancePtr();
    timer->Start("Create zarvic image");
    // ZarvicImg_Create sets this only at its first step; without the reset, a run refused earlier
    // would still carry the last run's value.
    m_LastRunCancelled = false;
    m_LastRunOk = ZarvicImg_Create(app_item, app_item->CurMeshItem());

    // The view switches to the zarvic picture even after a failure: it shows what was made.
    // A stopped run changes nothing the user sees.
    if (!m_LastRunCancelled) {
        app_item->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Zarvic);
        mp_ZIParam->set_Render_Mode(QVEnumZarvicMode::Zarvic);
    }

    if (m_LastRunOk) {
        Keep_Picture(app_item);
        m_ShowKeptPicture = false;
    } else if (m_LastRunCancelled) {
        // A stopped run may already have replaced part of the item's data, such as the decal
        // container. The stored pixels are shown instead of a drawing from that data, provided an
        // earlier picture exists.
        m_ShowKeptPicture = !m_Picture.empty();
        if (m_Toolkit) {
            m_Toolkit->Set_Status(QVCommands::App_Status,
                                  "Stopped: the previous picture is kept");
            m_Toolkit->Set_Progress(0);
        }
    } else {
        Forget_Picture();
        if (m_Toolkit) {
            m_Toolkit->Set_Status(QVCommands::App_Status, "The zarvic image could not be made");
            m_Toolkit->Set_Progress(0);
        }
    }

    timer->End("Create zarvic image");
    if (m_ShowTiming)
        timer->ShowAll();
    // Released only after Keep_Picture has copied the matrices the run used. Every outcome above
    // reaches this point; an early return added after the locking would leave the camera locked.
    projector->Project_Locked() = false;
    projector->View_Locked() = false;
    m_OGLPanel->Invalidate();
}

// Stores the rendered pixels together with the camera and viewport they were made with, which
// Check_Picture_View later compares with the current ones. If the render fails, nothing is kept.
void Form1::Keep_Picture(QVCAppItem* app_item)
{
    QVCOGLProjector* projector = QVCOGLProjector::InstancePtr();
    if (!Render_For_Output(app_item, QVEnumZarvicMode::Zarvic, m_Picture)) {
        Forget_Picture();
        return;
    }
    std::copy_n(projector->ModelviewMatrix(), 16, m_PictureModelview);
    std::copy_n(projector->ProjectionMatrix(), 16, m_PictureProjection);
    std::copy_n(projector->Viewport(), 4, m_PictureViewport);
    m_PictureStale = false;
    // Clears the text left by the last stage.
    if (m_Toolkit)
        m_Toolkit->Set_Status(QVCommands::App_Status, "");
}

void Form1::Forget_Picture()
{
    // The stored matrices may stay as they are: Check_Picture_View ignores them while the picture
    // is empty.
    m_Picture.release();
    m_PictureStale = false;
    m_ShowKeptPicture = false;
}

void Form1::Draw_Kept_Picture() const
{
    // The kept picture has the view's size (it is not out of date): its pixels, bottom row first.
    cv::Mat rgb;
    // Flips into a separate image, so m_Picture itself keeps its row order and its BGR channels.
    cv::flip(m_Picture, rgb, 0);
    cv::cvtColor(rgb, rgb, cv::COLOR_BGR2RGB);
    glPushAttrib(GL_ENABLE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Pixels from glDrawPixels still pass through texturing and the depth and stencil tests, which
    // could recolour or reject them. The attribute push above lets the pop restore these switches.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // The rows are packed without padding. With OpenGL's default alignment of 4, a picture 5
    // pixels wide would be read as 16 bytes a row instead of 15, and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Takes window coordinates directly, so the current matrices do not move the picture.
    glWindowPos2i(m_PictureViewport[0], m_PictureViewport[1]);
    glDrawPixels(rgb.cols, rgb.rows, GL_RGB, GL_UNSIGNED_BYTE, rgb.data);
    glPopClientAttrib();
    glPopAttrib();
}

void Form1::Check_Picture_View()
{
    if (m_Picture.empty())
        return;
    QVCOGLProjector* projector = QVCOGLProjector::InstancePtr();
    // The comparison is exact, with no tolerance: the smallest camera change makes the picture
    // stale, and only a return to identical values makes it current again.
    const bool stale =
        !std::equal(m_PictureModelview, m_PictureModelview + 16, projector->ModelviewMatrix()) ||
        !std::equal(m_PictureProjection, m_PictureProjection + 16,
                    projector->ProjectionMatrix()) ||
        !std::equal(m_PictureViewport, m_PictureViewport + 4, projector->Viewport());
    // Goes on only when the state changes, so the status text is not rewritten at every paint.
    // Moving the camera away shows the message once; moving it back exactly clears it.
    if (stale == m_PictureStale)
        return;
    m_PictureStale = stale;
    if (m_Toolkit)
        m_Toolkit->Set_Status(QVCommands::App_Status,
                              stale ? "The picture is out of date (the camera or the view size "
                                      "changed): generate it again"
                                    : "");
    // Called while the view paints: showing the text may have drawn with another context.
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
}

} // namespace ZarvicImage
