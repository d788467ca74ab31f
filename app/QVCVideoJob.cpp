#include "app/QVCVideoJob.h"

#include "mesh/QVCMeshReader.h"

#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/QVCVideoConfig.h"
#include "app/QVCVideoEncoder.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "param/QVCPropertyPath.h"
#include "utils/QVAtomicFile.h"
#include "utils/QVCFramePattern.h"
#include "utils/QVCHeldReports.h"
#include "utils/QVFileExtension.h"
#include "utils/QVFileRoles.h"
#include "utils/QVInputFile.h"
#include "utils/QVCTimer.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <future>
#include <utility>
#include <cctype>

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

using Result = QVCVideoJob::Result;

Result Fail(QVCVideoJob::Status code, std::string message)
{
    Result r;
    r.Code = code;
    r.Message = std::move(message);
    return r;
}

using QVUtils::Lower_Extension;

// "cannot read WHAT 'PATH': reason" for an input that cannot be read, else empty. Checked
// without opening, so that a pipe named by mistake cannot stall the command.
std::string Unreadable(const std::string& what, const std::string& path)
{
    const std::string why = QVUtils::Input_File_Problem(path);
    return why.empty() ? "" : "cannot read " + what + " '" + path + "': " + why;
}

bool Is_Zv(const QVCVideoJob::Options& o)
{
    return !o.Inputs.empty() && Lower_Extension(o.Inputs.front()) == ".zv";
}

bool Is_Anime_Setting(const std::string& setting) { return setting.rfind("AIOProp.", 0) == 0; }

// The camera file of the video: --view, else the .zv file's, else KEY0.view when present.
std::string Camera_File(const QVCVideoJob::Options& o, const QVCVideoConfig& config)
{
    if (!o.View_File.empty())
        return o.View_File;
    if (Is_Zv(o))
        return config.Camera;
    const fs::path key0(o.Inputs.front());
    const std::string beside = (key0.parent_path() / key0.stem()).string() + ".view";
    return QVUtils::Input_File_Problem(beside).empty() ? beside : "";
}

std::string Light_File(const QVCVideoJob::Options& o, const QVCVideoConfig& config)
{
    if (!o.Light_File.empty())
        return o.Light_File;
    const fs::path key0(Is_Zv(o) ? config.Keyframes.front() : o.Inputs.front());
    const std::string beside = (key0.parent_path() / key0.stem()).string() + "_light.view";
    return QVUtils::Input_File_Problem(beside).empty() ? beside : "";
}

Result Check_Inputs(const QVCVideoJob::Options& o, QVCVideoConfig& config)
{
    if (o.Inputs.empty())
        return Fail(QVCVideoJob::BAD_INPUT, "missing CONFIG.zv or keyframe models");
    if (Is_Zv(o)) {
        if (o.Inputs.size() > 1)
            return Fail(QVCVideoJob::BAD_INPUT, "a .zv file is the only input ('" +
                                                    o.Inputs[1] + "' is one more)");
        std::string error;
        if (!QVCVideoConfig::Read(o.Inputs.front(), config, error))
            return Fail(QVCVideoJob::BAD_INPUT, error);
        for (const std::string& key : config.Keyframes)
            if (const std::string why = QVUtils::Input_File_Problem(key); !why.empty())
                return Fail(QVCVideoJob::BAD_INPUT, "cannot read keyframe '" + key +
                                                        "' named by " + o.Inputs.front() + ": " +
                                                        why);
        if (o.View_File.empty() && !config.Camera.empty())
            if (const std::string why = QVUtils::Input_File_Problem(config.Camera); !why.empty())
                return Fail(QVCVideoJob::BAD_INPUT, "cannot read camera file '" + config.Camera +
                                                        "' named by " + o.Inputs.front() +
                                                        " line 6: " + why);
        return {};
    }
    for (const std::string& key : o.Inputs) {
        if (!QVMesh::QVCMeshReader::Is_Model_File(key))
            return Fail(QVCVideoJob::BAD_INPUT,
                        "input '" + key + "': use one .zv file or model keyframes");
        if (const std::string problem = Unreadable("keyframe", key); !problem.empty())
            return Fail(QVCVideoJob::BAD_INPUT, problem);
    }
    config.Keyframes = o.Inputs;
    return {};
}

// The stage timer labels a frame reports, in the order they run ("Write", the files of a
// frame written beside the next one, is timed on the writing thread).
const char* const kStageLabels[] = {"Show frame", "Sample", "Parameterize", "Analyze",
                                    "Stamp", "Create zarvic frame", "Render picture", "Output"};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Whether an output would write over an input or another output, for frames first to last:
// one line saying which, else empty. Names are compared, no output is opened.
std::string Check_Files(const QVCVideoJob::Options& o, const QVCVideoConfig& config,
                        const std::string& camera, const std::string& light, int first, int last)
{
    std::vector<QVUtils::QVCFileRole> inputs;
    if (Is_Zv(o))
        inputs.push_back({"video file", o.Inputs.front()});
    for (const std::string& key : config.Keyframes)
        inputs.push_back({"keyframe", key});
    inputs.push_back({"camera file", camera});
    inputs.push_back({"light file", light});
    auto frames = [&](const char* role, const std::string& pattern) {
        return QVUtils::QVCFileRole::Numbered(role, pattern, first, last);
    };
    std::vector<QVUtils::QVCFileRole> outputs = {
        QVCVideoEncoder::is_Video_File(o.Output) ? QVUtils::QVCFileRole("-o", o.Output)
                                                 : frames("-o", o.Output),
        frames("--mask", o.Mask_Pattern), frames("--scene", o.Scene_Pattern)};
    return QVUtils::Check_File_Roles(inputs, outputs);
}

// Why an output could not be written, checked before the first frame is made rather than when
// its files are written; a frame pattern by its first and last frames' names (the folders they
// go into).
std::string Check_Writable(const QVCVideoJob::Options& o, int first, int last)
{
    std::vector<std::string> outputs;
    if (QVCVideoEncoder::is_Video_File(o.Output))
        outputs.push_back(o.Output);
    for (const std::string* pattern : {&o.Output, &o.Mask_Pattern, &o.Scene_Pattern})
        if (!pattern->empty() && !QVCVideoEncoder::is_Video_File(*pattern))
            for (int frame : {first, last})
                outputs.push_back(QVCVideoJob::Frame_Name(*pattern, frame));
    return QVUtils::Unwritable_Output(outputs);
}

bool Apply_Settings(Form1& form, const std::vector<std::string>& settings, bool anime_only,
                    std::string& error)
{
    QVCPropertyPath paths;
    paths.Add_Root(form.AIOProp());
    QVCAppItem* app = form.AppItem();
    QVCMeshItem* mesh = app ? app->CurMeshItem() : nullptr;
    if (mesh) {
        paths.Add_Root(app->AppParam());
        paths.Add_Root(app->AppProp());
        paths.Add_Root(mesh->MeshParam());
        paths.Add_Root(mesh->MeshProp());
        paths.Add_Root(mesh->AnimeProp());
        paths.Add_Root(form.ZVParam());
    }
    for (const std::string& setting : settings) {
        if (Is_Anime_Setting(setting) != anime_only)
            continue;
        QVCPropertyObject* changed = nullptr;
        if (!paths.Apply(setting, error, changed))
            return false;
        if (!mesh)
            continue;
        if (changed == &form.ZVParam())
            form.Param_Sys2App(app);
        else if (changed == &mesh->MeshParam() || changed == &app->AppParam())
            form.Param_App2Sys(app);
        else if (changed == &mesh->MeshProp())
            mesh->Update_Mesh();
    }
    return true;
}

// Holds the lines of the video's loading: told when the frames start, dropped when the video
// is refused before that.
class Notes_Until_Started {
public:
    ~Notes_Until_Started()
    {
        if (m_Held)
            m_Held->Drop();
    }
    void Started()
    {
        m_Held->Release();
        m_Held.reset();
    }

private:
    std::unique_ptr<QVUtils::QVCHeldReports> m_Held = std::make_unique<QVUtils::QVCHeldReports>();
};

// What one frame puts out, drawn on the thread that owns the OpenGL context.
struct Frame_Pictures {
    cv::Mat Picture, Object, Scene;
};

bool Draw_Frame(Form1& form, QVCAppItem* app, const QVCVideoJob::Options& o,
                Frame_Pictures& out)
{
    return form.Render_For_Output(app, QVEnumZarvicMode::Zarvic, out.Picture) &&
           (o.Mask_Pattern.empty() || form.Render_Object_Mask(app, out.Object)) &&
           (o.Scene_Pattern.empty() ||
            form.Render_For_Output(app, QVEnumZarvicMode::Scene, out.Scene));
}

// Encodes or writes one frame's pictures; the error message, empty when all went well.
std::string Write_Frame(Form1& form, QVCVideoEncoder& encoder, const QVCVideoJob::Options& o,
                        bool streamed, int frame, const Frame_Pictures& pictures)
{
    std::string error;
    if (streamed) {
        if (!encoder.Write(pictures.Picture, error))
            return "cannot write '" + o.Output + "': " + error;
    } else if (!form.Write_Picture(pictures.Picture, QVCVideoJob::Frame_Name(o.Output, frame),
                                   error)) {
        Throw_Debug_Msg("QVCVideoJob", "Run", error);
        return "cannot write '" + QVCVideoJob::Frame_Name(o.Output, frame) + "'";
    }
    const std::pair<const std::string*, const cv::Mat*> extras[] = {
        {&o.Mask_Pattern, &pictures.Object}, {&o.Scene_Pattern, &pictures.Scene}};
    for (const auto& [pattern, picture] : extras) {
        if (pattern->empty())
            continue;
        const std::string name = QVCVideoJob::Frame_Name(*pattern, frame);
        if (!form.Write_Picture(*picture, name, error)) {
            Throw_Debug_Msg("QVCVideoJob", "Run", error);
            return "cannot write '" + name + "'";
        }
    }
    return "";
}

// Runs one writing job at a time on a thread of its own, so that frame k's files are
// encoded and written while frame k + 1 is made; the drawing stays on the caller's thread,
// which owns the OpenGL context. Each job's seconds are added to the caller's list. A job's
// reports are held on its thread and told on the caller's, before its error: the caller's
// own held reports (those of the frame being made) never take them in or drop them.
class Frame_Writer {
public:
    using Job = std::function<std::string()>;

    ~Frame_Writer()
    {
        if (m_Pending.valid())
            m_Pending.wait();
    }
    // Waits for the job before, then starts this one; false with the earlier job's error.
    bool Submit(Job job, std::string& error, std::vector<double>& seconds)
    {
        if (!Finish(error, seconds))
            return false;
        m_Pending = std::async(std::launch::async, [job = std::move(job)]() {
            QVUtils::QVCHeldReports held;
            const auto start = std::chrono::steady_clock::now();
            Written written;
            written.Error = job();
            written.Seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            written.Reports = held.Hand_Over();
            return written;
        });
        return true;
    }
    // Waits for the last job; false with its error, after its reports.
    bool Finish(std::string& error, std::vector<double>& seconds)
    {
        if (!m_Pending.valid())
            return true;
        const Written written = m_Pending.get();
        seconds.push_back(written.Seconds);
        error = written.Error;
        if (!error.empty())
            QVUtils::QVCHeldReports::Pass_On(written.Reports);
        return error.empty();
    }

private:
    struct Written {
        std::string Error;
        double Seconds = 0.0;
        std::vector<std::string> Reports;
    };
    std::future<Written> m_Pending;
};

// A frame that failed: its held reports, then its line. When the writing of the frame before
// failed too, that failure came first and is the one told.
Result Frame_Failed(QVUtils::QVCHeldReports& held, Frame_Writer& writer,
                    std::vector<double>& write_seconds, const std::string& line)
{
    const std::vector<std::string> reports = held.Hand_Over();
    std::string error;
    if (!writer.Finish(error, write_seconds))
        return Fail(QVCVideoJob::FAILED, error);
    QVUtils::QVCHeldReports::Pass_On(reports);
    return Fail(QVCVideoJob::FAILED, line);
}

} // namespace

bool QVCVideoJob::is_Frame_Pattern(const std::string& pattern)
{
    return QVUtils::QVCFramePattern(pattern).is_Valid();
}

std::string QVCVideoJob::Frame_Name(const std::string& pattern, int frame)
{
    return QVUtils::QVCFramePattern(pattern).Name(frame);
}

Result QVCVideoJob::Check(const Options& o)
{
    if (o.Output.empty())
        return Fail(BAD_INPUT, "missing -o OUTPUT");
    if (!QVCVideoEncoder::is_Video_File(o.Output)) {
        if (!Form1::is_Traced_Extension(o.Output) && !Form1::is_Raster_Extension(o.Output))
            return Fail(BAD_INPUT, "output '" + o.Output +
                                       "': use .mp4 or .gif, or a frame pattern ending in .eps, "
                                       ".svg, .pdf, .png or .bmp");
        if (!is_Frame_Pattern(o.Output))
            return Fail(BAD_INPUT, "output '" + o.Output +
                                       "': a frame pattern needs one integer conversion such as "
                                       "%03d");
    }
    if (!o.Mask_Pattern.empty() &&
        (Lower_Extension(o.Mask_Pattern) != ".png" || !is_Frame_Pattern(o.Mask_Pattern)))
        return Fail(BAD_INPUT, "--mask '" + o.Mask_Pattern +
                                   "': a .png pattern with one integer conversion such as %03d");
    if (!o.Scene_Pattern.empty() &&
        (!Form1::is_Raster_Extension(o.Scene_Pattern) || !is_Frame_Pattern(o.Scene_Pattern)))
        return Fail(BAD_INPUT, "--scene '" + o.Scene_Pattern +
                                   "': a .png or .bmp pattern with one integer conversion");
    if (o.Has_Range && (o.First < 0 || o.Last < o.First))
        return Fail(BAD_INPUT, "--frames A-B needs 0 <= A <= B");
    if (o.Fps < 0.0)
        return Fail(BAD_INPUT, "--fps must be positive");
    for (const std::string* file : {&o.View_File, &o.Light_File})
        if (const std::string problem = file->empty() ? "" : Unreadable("camera file", *file);
            !problem.empty())
            return Fail(BAD_INPUT, problem);
    QVCVideoConfig config;
    return Check_Inputs(o, config);
}

Result QVCVideoJob::Run(const Options& o, const Progress& progress)
{
    Result checked = Check(o);
    if (checked.Code != DONE)
        return checked;
    QVCVideoConfig config;
    Check_Inputs(o, config);

    QVOGLPanel::QVCOffscreenPanel panel, light;
    if (!panel.Create(o.Width, o.Height))
        return Fail(FAILED, "cannot create an OpenGL context: " + panel.Error());
    // The light panel draws with the view's context: one context is made, not two.
    if (!light.Create_Sharing(panel.Context(), 38, 38))
        return Fail(FAILED, "cannot create an OpenGL context: " + light.Error());
    panel.Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();
    // Every frame, mask and scene picture the job writes is drawn and read by itself.
    panel.Unread_Repaints() = light.Unread_Repaints() = true;

    QVUtils::set_Reseed_Value(o.Seed);
    QVCHeadlessToolkit toolkit;
    Form1 form(&panel, &light, &toolkit);
    form.Show_Timing() = false;
    form.Form_Init();
    if (o.Has_Difficulty)
        form.ZVParam().set_Difficulty(o.Difficulty);

    // Keyframes open as images do (centred, largest side 1, on the ground), unless set.
    QVCAIOProp& read = form.AIOProp();
    read.set_Centerize(true);
    read.set_Normalize(true);
    read.set_Gravity(true);
    read.set_Use_VBO(false);
    std::string error;
    if (!Apply_Settings(form, o.Settings, true, error))
        return Fail(BAD_INPUT, error);

    // What reading the keyframes notes is told once the video starts: a refused input is the
    // one line that says why.
    Notes_Until_Started loading;
    const bool loaded = form.Read_ZarvicVideo(&read, o.Inputs);
    form.Wait_Animation();
    toolkit.Run_Posted();
    if (!loaded || !form.AppItem() || !form.AppItem()->CurMeshItem())
        return Fail(BAD_INPUT, form.Video_Error().empty()
                                   ? "cannot read keyframe '" + config.Keyframes.front() + "'"
                                   : form.Video_Error());
    // A keyframe that does not fit would make a shorter video than asked for.
    if (!form.Animation_Skipped().empty())
        return Fail(BAD_INPUT, form.Animation_Skipped().front());
    QVCAppItem* app = form.AppItem();
    QVCMeshItem* item = app->CurMeshItem();
    QVCAppMesh* mesh = item->Mesh();

    Result result;
    result.Total_Frames = mesh->Total_Frames();
    result.First = o.Has_Range ? o.First : 0;
    result.Last = o.Has_Range ? o.Last : result.Total_Frames - 1;
    if (result.Last >= result.Total_Frames)
        return Fail(BAD_INPUT, "--frames " + std::to_string(result.First) + "-" +
                                   std::to_string(result.Last) + ": the video has " +
                                   std::to_string(result.Total_Frames) + " frames (0-" +
                                   std::to_string(result.Total_Frames - 1) + ")");
    // Before any file is read as a camera: an output named like one is the likelier mistake.
    const std::string camera = Camera_File(o, config);
    const std::string light_file = Light_File(o, config);
    const std::string clash = Check_Files(o, config, camera, light_file, result.First, result.Last);
    if (!clash.empty())
        return Fail(BAD_INPUT, clash);
    if (const std::string problem = Check_Writable(o, result.First, result.Last); !problem.empty())
        return Fail(FAILED, problem);

    if (!camera.empty() && !panel.Read_Modelview(camera, &error))
        return Fail(BAD_INPUT, "camera file '" + camera + "': " + error);
    if (!light_file.empty() && !light.Read_Modelview(light_file, &error))
        return Fail(BAD_INPUT, "light file '" + light_file + "': " + error);
    if (!Apply_Settings(form, o.Settings, false, error))
        return Fail(BAD_INPUT, error);
    // Without a camera file the keyframes are seen from the direction a still of the first
    // is framed from (z up, long side, thin axis, box turn).
    const bool posed = camera.empty() && form.Pose_Video_Camera();
    if (o.Yaw != 0.0 || o.Pitch != 0.0)
        panel.Camera().Orbit(o.Yaw, o.Pitch);
    // Placed after the settings, which may move the default light.
    form.Light_For_View(posed, !light_file.empty(), o.Yaw, o.Pitch);

    const int interval = std::max(item->AnimeProp().Time_Interval(), 1);
    result.Fps = o.Fps > 0.0 ? o.Fps : 1000.0 / interval;

    QVCVideoEncoder encoder;
    const bool streamed = QVCVideoEncoder::is_Video_File(o.Output);
    if (streamed && !encoder.Open(o.Output, o.Width, o.Height, result.Fps, error))
        return Fail(FAILED, "cannot write '" + o.Output + "': " + error);

    // Shading follows the light panel, the camera follows the main view: paint both, which
    // also captures the camera every stage and every picture of the run uses.
    light.Invalidate();
    panel.Invalidate();
    app->First_Frame() = true;
    app->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Zarvic);

    loading.Started();
    QVUtils::QVCTimer* timer = QVUtils::QVCTimer::InstancePtr();
    std::map<std::string, std::vector<double>> stage_seconds;
    Frame_Writer writer;
    const auto start = std::chrono::steady_clock::now();
    const int count = result.Last - result.First + 1;
    for (int frame = result.First; frame <= result.Last; ++frame) {
        // What the stages could not do for a frame that is made anyway is not shown.
        QVUtils::QVCHeldReports held;
        timer->Clear();
        timer->Start("Show frame");
        mesh->Playback_Goto(frame);
        timer->End("Show frame");
        if (!form.ZarvicVideo_Make_Frame(app, item))
            return Frame_Failed(held, writer, stage_seconds["Write"],
                                "frame " + std::to_string(frame) +
                                " could not be made (see the lines above)");
        timer->Start("Output");
        timer->Start("Render picture");
        Frame_Pictures pictures;
        const bool drawn = Draw_Frame(form, app, o, pictures);
        timer->End("Render picture");
        if (!drawn)
            return Frame_Failed(held, writer, stage_seconds["Write"],
                                "frame " + std::to_string(frame) + " could not be drawn");
        held.Drop();
        // The files of this frame are written while the next frame is made.
        const bool written = writer.Submit(
            [&form, &encoder, &o, streamed, frame, pictures]() {
                return Write_Frame(form, encoder, o, streamed, frame, pictures);
            },
            error, stage_seconds["Write"]);
        if (!written)
            return Fail(FAILED, error);
        timer->End("Output");
        for (const char* label : kStageLabels)
            if (timer->Find(label) >= 0)
                stage_seconds[label].push_back(timer->Elapsed(label) * 0.001);
        ++result.Frames;
        result.Seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (progress)
            progress(result.Frames, count, result.Seconds);
    }
    if (!writer.Finish(error, stage_seconds["Write"]))
        return Fail(FAILED, error);
    result.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (streamed && !encoder.Close(error))
        return Fail(FAILED, "cannot write '" + o.Output + "': " + error);
    for (const auto& [label, seconds] : stage_seconds)
        result.Stage_Medians[label] = Median(seconds);
    return result;
}

} // namespace ZarvicImage
