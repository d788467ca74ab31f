#include "app/QVCImageJob.h"

#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/QVCMeshItem.h"
#include "analysis/QVCAppMesh.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "decal/QVCDecalCntr.h"
#include "mesh/QVCIOManager.h"
#include "mesh/QVCMeshReader.h"
#include "param/QVCImptSParam.h"
#include "param/QVCMeshParam.h"
#include "param/QVCPropertyPath.h"
#include "param/QVCSampleParam.h"
#include "param/QVCPropertyTree.h"
#include "sampling/QVCSampleMask.h"
#include "stamp/QVCDecalGCntr.h"
#include "utils/QVAtomicFile.h"
#include "utils/QVCSingleton.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVCTimer.h"
#include "utils/QVClassic.h"
#include "utils/QVFileRoles.h"
#include "utils/QVCHeldReports.h"
#include "utils/QVFileExtension.h"
#include "utils/QVInputFile.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

using Result = QVCImageJob::Result;

Result Fail(QVCImageJob::Status code, std::string message)
{
    Result r;
    r.Code = code;
    r.Message = std::move(message);
    return r;
}

// Why the picture could not be made, told so that the user can act on it: a camera that sees
// nothing of the model, or only a line or a dot of it, is named; any other failure points to
// the stages' own lines. Either way the pipeline failed (exit 1, as scripts know it).
Result Run_Failure(Form1& form, QVCAppItem* app)
{
    cv::Mat seen;
    if (form.Render_Object_Mask(app, seen)) {
        const int pixels = cv::countNonZero(seen);
        const cv::Rect box = pixels > 0 ? cv::boundingRect(seen) : cv::Rect();
        if (pixels == 0)
            return Fail(QVCImageJob::FAILED,
                        "the camera sees nothing of the model (out of view, a flat model seen "
                        "edge-on, or thinner than a pixel): choose another camera with --view");
        if (box.width < 2 || box.height < 2)
            return Fail(QVCImageJob::FAILED,
                        "the camera sees the model only as a line or a dot (" +
                            std::to_string(pixels) +
                            " pixels): choose another camera with --view");
    }
    QVCMeshItem* item = app ? app->CurMeshItem() : nullptr;
    QVCDecalCntr* decals = item ? item->DecalCntr() : nullptr;
    // A density of 0 asks for no splats at all.
    if (decals && decals->Decals().empty() && item->MeshParam().Sample().Importance().Density() <= 0)
        return Fail(QVCImageJob::FAILED,
                    "a splat density of 0 leaves nothing to draw: set ZIParam.Density above 0");
    // No splat landed on the model at all: it is a few pixels across.
    if (decals && decals->Decals().empty())
        return Fail(QVCImageJob::FAILED,
                    "no splat fits on the model (it is too small or too thin in this view): "
                    "try a larger --size or another camera with --view");
    // Splats were placed, but none left ink that a window of the background could copy.
    // An easier difficulty is worth trying only from a harder one.
    if (decals && item->DecalGridCntr() && item->WindowGridCntrs().empty())
        return Fail(QVCImageJob::FAILED,
                    std::string("the splats left no ink on the model for the background to copy "
                                "(in this view the model is too small, too thin, or in pieces too "
                                "small for a splat): try ") +
                        (form.ZIParam().Difficulty() != QVEnumDifficulty::Easy
                             ? "an easier --difficulty, "
                             : "") +
                        "another --seed or a larger --size");
    return Fail(QVCImageJob::FAILED, "the zarvic image could not be made (see the lines above)");
}

// The median width or height, in pixels, of the splats as drawn alone; 0 without any.
double Median_Splat_Size(const QVCDecalGCntr& splats)
{
    std::vector<double> sizes;
    for (const QVCGrid* g : splats.Grids())
        sizes.push_back(std::max(g->Width(), g->Height()));
    if (sizes.empty())
        return 0.0;
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    return sizes[sizes.size() / 2];
}

// A model thinner on screen than its splats are wide shows as a scatter of dashes that is
// hardly told from the background: the picture is made, and the user told why.
void Warn_If_Thinner_Than_Splats(QVCMeshItem* item)
{
    QVCSampleMask* mask = item ? item->SampleMask() : nullptr;
    const QVCDecalGCntr* splats = item ? item->DecalGridCntr2() : nullptr;
    if (!mask || !splats)
        return;
    const double widest = mask->Widest_Part();
    const double splat = Median_Splat_Size(*splats);
    if (widest > 0.0 && widest < splat)
        Throw_Debug_Msg("QVCImageJob", "Run",
                        "warning: the model is at most " + std::to_string(std::lround(widest)) +
                            " pixels across in this view, less than its splats (" +
                            std::to_string(std::lround(splat)) +
                            "), and hardly shows: try smaller splats (ZIParam.Splat_Size) or "
                            "another camera with --view");
}

// The read options are settled before the model is read; everything else after it.
bool Is_Read_Option(const std::string& setting)
{
    return setting.rfind("IOProp.", 0) == 0 || setting.rfind("AIOProp.", 0) == 0;
}

bool Apply_Read_Options(Form1& form, const std::vector<std::string>& settings, QVCIOProp& io,
                        std::string& error)
{
    QVCPropertyPath paths;
    paths.Add_Root("IOProp", io);
    paths.Add_Root("AIOProp", form.AIOProp());
    for (const std::string& setting : settings)
        if (Is_Read_Option(setting) && !paths.Apply(setting, error))
            return false;
    return true;
}

// The --set settings, applied as edits in the window would be: the user-level set goes into
// the tree, and an edit of the tree comes back into the user-level set. Every root `zarvic
// params` lists is taken; the read options were applied before the model was read.
bool Apply_Settings(Form1& form, const std::vector<std::string>& settings, std::string& error)
{
    QVCAppItem* app = form.AppItem();
    QVCMeshItem* mesh = app->CurMeshItem();
    QVCPropertyPath paths;
    paths.Add_Root(app->AppParam());
    paths.Add_Root(app->AppProp());
    paths.Add_Root(mesh->MeshParam());
    paths.Add_Root(mesh->MeshProp());
    paths.Add_Root(mesh->AnimeProp());
    paths.Add_Root(form.ZIParam());
    paths.Add_Root(form.ZVParam());
    for (const std::string& setting : settings) {
        if (Is_Read_Option(setting))
            continue;
        QVCPropertyObject* changed = nullptr;
        if (!paths.Apply(setting, error, changed))
            return false;
        if (changed == &form.ZIParam())
            form.Param_Sys2App(app);
        else if (changed == &mesh->MeshParam() || changed == &app->AppParam())
            form.Param_App2Sys(app);
        else if (changed == &mesh->MeshProp())
            mesh->Update_Mesh();
    }
    return true;
}

// Checks every setting's path and value on a fresh tree, so a typo is reported before any
// work is done.
bool Check_Settings(const std::vector<std::string>& settings, std::string& error)
{
    QVCPropertyTree tree;
    return tree.Paths().Apply(settings, error);
}

// True when every face is degenerate (all points at one place or on one line): no camera can
// see such a model, and saying so beats a failed picture.
bool Has_No_Area(QVCAppMesh& mesh)
{
    double area = 0.0;
    for (QVCAppMesh::FaceHandle f : mesh.faces())
        area += mesh.calc_face_area(f);
    // The box the opening made: the surface's points, strays left out.
    const QVMesh::QVCMesh::AABB* box = mesh.get_AABBPtr();
    const double size = box ? box->Diagonal().sqrnorm() : 0.0;
    return box ? !(size > 0.0) || !(area > 1e-12 * size) : !(area > 0.0);
}

// A camera file beside the model, when there is one.
std::string Beside_Model(const std::string& model, const std::string& suffix)
{
    const fs::path file(model);
    const std::string path = (file.parent_path() / file.stem()).string() + suffix;
    std::error_code ec;
    return fs::exists(path, ec) ? path : std::string();
}

} // namespace

void QVCImageJob::File_Roles(const Options& o, std::vector<QVUtils::QVCFileRole>& inputs,
                             std::vector<QVUtils::QVCFileRole>& outputs)
{
    const std::string view = o.View_File.empty() ? Beside_Model(o.Model, ".view") : o.View_File;
    const std::string light =
        o.Light_File.empty() ? Beside_Model(o.Model, "_light.view") : o.Light_File;
    inputs = {{"model", o.Model}, {"camera file", view}, {"light file", light}};
    outputs = {{"-o", o.Output}, {"--mask", o.Mask_File}};
}

std::string QVCImageJob::Check_Files(const Options& o)
{
    std::vector<QVUtils::QVCFileRole> inputs, outputs;
    File_Roles(o, inputs, outputs);
    return QVUtils::Check_File_Roles(inputs, outputs);
}

Result QVCImageJob::Check(const Options& o)
{
    if (o.Output.empty())
        return Fail(BAD_INPUT, "missing -o OUTPUT");
    if (!Form1::is_Traced_Extension(o.Output) && !Form1::is_Raster_Extension(o.Output))
        return Fail(BAD_INPUT, "output '" + o.Output +
                                   "': use .eps, .svg or .pdf (traced) or .png or .bmp (raster)");
    if ((o.Mode == QVEnumZarvicMode::Scene || o.Mode == QVEnumZarvicMode::Shaded) &&
        Form1::is_Traced_Extension(o.Output))
        return Fail(BAD_INPUT, "scene and shaded pictures are raster pictures: use .png or .bmp");
    if (!o.Mask_File.empty() && QVUtils::Lower_Extension(o.Mask_File) != ".png")
        return Fail(BAD_INPUT, "mask '" + o.Mask_File + "': the mask is a .png file");
    if (!QVMesh::QVCMeshReader::Is_Model_File(o.Model)) {
        std::string list;
        for (const std::string& e : QVMesh::QVCMeshReader::Extensions())
            list += (list.empty() ? "" : " ") + e;
        return Fail(BAD_INPUT, "model '" + o.Model + "': not a model file (" + list + ")");
    }
    std::string problem = Check_Files(o);
    if (!problem.empty())
        return Fail(BAD_INPUT, problem);
    // Checked without opening, so that a device or a pipe given by mistake is never opened.
    problem = QVUtils::Input_File_Problem(o.Model);
    if (!problem.empty())
        return Fail(BAD_INPUT, "cannot read model '" + o.Model + "': " + problem);
    for (const std::string* file : {&o.View_File, &o.Light_File}) {
        problem = file->empty() ? "" : QVUtils::Input_File_Problem(*file);
        if (!problem.empty())
            return Fail(BAD_INPUT, "cannot read camera file '" + *file + "': " + problem);
    }
    if (!Check_Settings(o.Settings, problem))
        return Fail(BAD_INPUT, problem);
    // An output that cannot be written fails now, not after the picture was made.
    problem = QVUtils::Unwritable_Output({o.Output, o.Mask_File});
    if (!problem.empty())
        return Fail(FAILED, problem);
    return {};
}

Result QVCImageJob::Run(const Options& o)
{
    QVCImageJob job;
    return job.Make(o);
}

void QVCImageJob::Keep_Last_Model(bool keep)
{
    QVUtils::QVCSingleton<QVMesh::QVCIOManager>::InstancePtr()->Keep_Last_Read(keep);
}

QVCImageJob::QVCImageJob()
    : m_Fix_Rand(QVUtils::g_Fix_Rand), m_Switches(QVUtils::Picture_Switches::Now())
{
}

// The context is made once; later pictures get it back in the state it was made in.
bool QVCImageJob::Prepare_Context(std::string& error)
{
    const bool ready = m_Context.is_Valid() ? m_Context.Reset_State() : m_Context.Create(1, 1);
    if (!ready)
        error = m_Context.Error().empty() ? "the OpenGL context was lost" : m_Context.Error();
    return ready;
}

// What a picture leaves in process-wide state (settings such as AppParam.Fix_Rand write to
// process-wide switches) is put back as it was when the job was made.
void QVCImageJob::Restore_Process_State() const
{
    QVUtils::g_Fix_Rand = m_Fix_Rand;
    m_Switches.Apply();
    QVUtils::QV_Rand_Restart();
    QVUtils::QVCTimer::InstancePtr()->Clear();
    QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
    projector->Project_Locked() = false;
    projector->View_Locked() = false;
}

Result QVCImageJob::Make(const Options& o)
{
    Result checked = Check(o);
    if (checked.Code != DONE)
        return checked;

    std::string error;
    if (!Prepare_Context(error))
        return Fail(FAILED, "cannot create an OpenGL context: " + error);
    Restore_Process_State();
    QVOGLPanel::QVCOffscreenPanel panel, light;
    if (!panel.Create_Sharing(m_Context, o.Width, o.Height))
        return Fail(FAILED, "cannot create an OpenGL context: " + panel.Error());
    if (!light.Create_Sharing(m_Context, 38, 38))
        return Fail(FAILED, "cannot create an OpenGL context: " + light.Error());
    panel.Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();
    // Every picture the job writes is drawn and read by itself.
    panel.Unread_Repaints() = light.Unread_Repaints() = true;

    QVUtils::set_Reseed_Value(o.Seed);
    QVCHeadlessToolkit toolkit;
    Form1 form(&panel, &light, &toolkit);
    form.Show_Timing() = o.Show_Timing;
    form.Form_Init();
    if (o.Has_Difficulty)
        form.ZIParam().set_Difficulty(o.Difficulty);

    QVMesh::QVCIOManager* io = QVUtils::QVCSingleton<QVMesh::QVCIOManager>::InstancePtr();
    // The readers report each step of a failure; a refused model is told in one line below.
    QVUtils::QVCHeldReports opening;
    const bool opened = form.Open_Zarvic_Image(o.Model, [&](QVCIOProp& read_options) {
        return Apply_Read_Options(form, o.Settings, read_options, error);
    });
    if (!error.empty() || !opened || !form.AppItem() || !form.AppItem()->CurMeshItem())
        opening.Drop();
    opening.Release();
    if (!error.empty())
        return Fail(BAD_INPUT, error);
    if (!opened || !form.AppItem() || !form.AppItem()->CurMeshItem())
        return Fail(BAD_INPUT, QVMesh::QVCIOManager::Read_Problem("model", o.Model, io->Last_Error()));
    if (QVCAppMesh* mesh = form.AppItem()->CurMeshItem()->Mesh(); mesh && Has_No_Area(*mesh))
        return Fail(BAD_INPUT, "model '" + o.Model +
                                   "' has no area: every face is degenerate (its points lie at one "
                                   "place or on one line)");
    if (!o.View_File.empty() && !panel.Read_Modelview(o.View_File, &error))
        return Fail(BAD_INPUT, "camera file '" + o.View_File + "': " + error);
    if (!o.Light_File.empty() && !light.Read_Modelview(o.Light_File, &error))
        return Fail(BAD_INPUT, "light file '" + o.Light_File + "': " + error);
    if (!Apply_Settings(form, o.Settings, error))
        return Fail(BAD_INPUT, error);
    // Settings may switch the framing of a model without a camera of its own on or off, or
    // change the camera it is framed for; without them the framing made on opening stands.
    const bool own_camera = !o.View_File.empty() || form.Camera_Beside_Loaded();
    const bool orbited = o.Yaw != 0.0 || o.Pitch != 0.0;
    if (!own_camera && (!o.Settings.empty() || orbited))
        form.Model_Camera(o.Yaw, o.Pitch);
    else if (orbited)
        panel.Camera().Orbit(o.Yaw, o.Pitch);
    // Placed after the settings, which may move the default light.
    form.Light_For_View(!own_camera, !o.Light_File.empty() || form.Light_Beside_Loaded(), o.Yaw,
                        o.Pitch);
    // Shading follows the light panel, the camera follows the main view: paint both.
    light.Invalidate();
    panel.Invalidate();

    QVCAppItem* app = form.AppItem();
    Result result;
    if (o.Mode != QVEnumZarvicMode::Scene && o.Mode != QVEnumZarvicMode::Shaded) {
        // The stages report what they could not do (a window layer that found no windows,
        // say): a picture made anyway needs none of it; a failed run shows it before its line.
        QVUtils::QVCHeldReports running;
        form.ToolBarExecuBtn_Click();
        if (!form.Last_Run_Succeeded()) {
            running.Release();
            return Run_Failure(form, form.AppItem());
        }
        running.Drop();
        Warn_If_Thinner_Than_Splats(app->CurMeshItem());
    }
    app->AppProp().set_Zarvic_Mode(o.Mode);
    panel.Invalidate(); // captures the camera the output is drawn with

    if (QVCDecalCntr* decals = app->CurMeshItem()->DecalCntr())
        result.Decals = decals->Decals().size();
    QVUtils::QVCTimer* timer = QVUtils::QVCTimer::InstancePtr();
    for (const std::string& label : timer->Labels())
        result.Seconds[label] = timer->Elapsed(label) * 0.001;

    const bool raster = Form1::is_Raster_Extension(o.Output);
    cv::Mat picture;
    bool saved;
    if (o.Mode == QVEnumZarvicMode::Zarvic && form.Picture_Current()) {
        // The run kept the picture it made, drawn with this camera: no need to draw it again.
        picture = form.Picture();
        saved = raster ? form.Write_Raster(picture, o.Output)
                                      : form.Write_Image(picture, o.Output, o.Mode);
    } else {
        saved = raster ? form.Save_Raster(app, o.Output, o.Mode, &picture)
                                      : form.Save_Image(app, o.Output, o.Mode, &picture);
    }
    if (!saved)
        return Fail(FAILED, "cannot write '" + o.Output + "'");
    if (!o.Mask_File.empty() && !form.Save_Object_Mask(app, o.Mask_File))
        return Fail(FAILED, "cannot write mask '" + o.Mask_File + "'");
    if (o.Report) {
        cv::Mat mask, scene;
        if (!form.Render_Object_Mask(app, mask) ||
            !form.Render_For_Output(app, QVEnumZarvicMode::Shaded, scene))
            return Fail(FAILED, "cannot draw the mask and the shaded view for the report");
        if (!QVCEmergenceReport::Compute(picture, mask, scene, result.Report, error))
            return Fail(FAILED, error);
        result.Has_Report = true;
    }
    return result;
}

} // namespace ZarvicImage
