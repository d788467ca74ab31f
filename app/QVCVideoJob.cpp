#include "app/QVCVideoJob.h"

#include "mesh/QVCMeshReader.h"

#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/QVCVideoConfig.h"
#include "app/QVCVideoEncoder.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "param/QVCPropertyPath.h"
#include "utils/QVCTimer.h"
#include "utils/QVRandom.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

std::string Extension(const std::string& path) { return fs::path(path).extension().string(); }

bool Readable(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

bool Is_Traced(const std::string& ext) { return ext == ".eps" || ext == ".svg" || ext == ".pdf"; }
bool Is_Raster(const std::string& ext) { return ext == ".png" || ext == ".bmp"; }

bool Is_Zv(const QVCVideoJob::Options& o)
{
    return !o.Inputs.empty() && Extension(o.Inputs.front()) == ".zv";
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
    return Readable(beside) ? beside : "";
}

std::string Light_File(const QVCVideoJob::Options& o, const QVCVideoConfig& config)
{
    if (!o.Light_File.empty())
        return o.Light_File;
    const fs::path key0(Is_Zv(o) ? config.Keyframes.front() : o.Inputs.front());
    const std::string beside = (key0.parent_path() / key0.stem()).string() + "_light.view";
    return Readable(beside) ? beside : "";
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
            if (!Readable(key))
                return Fail(QVCVideoJob::BAD_INPUT,
                            "cannot read keyframe '" + key + "' named by " + o.Inputs.front());
        if (o.View_File.empty() && !config.Camera.empty() && !Readable(config.Camera))
            return Fail(QVCVideoJob::BAD_INPUT, "cannot read camera file '" + config.Camera +
                                                    "' named by " + o.Inputs.front() + " line 6");
        return {};
    }
    for (const std::string& key : o.Inputs) {
        if (!QVMesh::QVCMeshReader::Is_Model_File(key))
            return Fail(QVCVideoJob::BAD_INPUT,
                        "input '" + key + "': use one .zv file or model keyframes");
        if (!Readable(key))
            return Fail(QVCVideoJob::BAD_INPUT, "cannot read keyframe '" + key + "'");
    }
    config.Keyframes = o.Inputs;
    return {};
}

// The stage timer labels a frame reports, in the order they run.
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

} // namespace

bool QVCVideoJob::is_Frame_Pattern(const std::string& pattern)
{
    // Exactly one integer conversion (flags, a width, then d or i); any other percent sign
    // must be a doubled one.
    int conversions = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < pattern.size() && std::string("-+ #0").find(pattern[j]) != std::string::npos)
            ++j;
        std::size_t digits = 0;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) &&
               digits < 3)
            ++j, ++digits;
        if (j >= pattern.size() || (pattern[j] != 'd' && pattern[j] != 'i'))
            return false;
        ++conversions;
        i = j;
    }
    return conversions == 1;
}

std::string QVCVideoJob::Frame_Name(const std::string& pattern, int frame)
{
    std::string name;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            name += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            name += '%';
            ++i;
            continue;
        }
        const std::size_t end = pattern.find_first_of("di", i);
        const std::string conversion = pattern.substr(i, end - i + 1);
        char number[64];
        std::snprintf(number, sizeof number, conversion.c_str(), frame);
        name += number;
        i = end;
    }
    return name;
}

Result QVCVideoJob::Check(const Options& o)
{
    if (o.Output.empty())
        return Fail(BAD_INPUT, "missing -o OUTPUT");
    const std::string ext = Extension(o.Output);
    if (!QVCVideoEncoder::is_Video_File(o.Output)) {
        if (!Is_Traced(ext) && !Is_Raster(ext))
            return Fail(BAD_INPUT, "output '" + o.Output +
                                       "': use .mp4 or .gif, or a frame pattern ending in .eps, "
                                       ".svg, .pdf, .png or .bmp");
        if (!is_Frame_Pattern(o.Output))
            return Fail(BAD_INPUT, "output '" + o.Output +
                                       "': a frame pattern needs one integer conversion such as "
                                       "%03d");
    }
    if (!o.Mask_Pattern.empty() &&
        (Extension(o.Mask_Pattern) != ".png" || !is_Frame_Pattern(o.Mask_Pattern)))
        return Fail(BAD_INPUT, "--mask '" + o.Mask_Pattern +
                                   "': a .png pattern with one integer conversion such as %03d");
    if (!o.Scene_Pattern.empty() &&
        (!Is_Raster(Extension(o.Scene_Pattern)) || !is_Frame_Pattern(o.Scene_Pattern)))
        return Fail(BAD_INPUT, "--scene '" + o.Scene_Pattern +
                                   "': a .png or .bmp pattern with one integer conversion");
    if (o.Has_Range && (o.First < 0 || o.Last < o.First))
        return Fail(BAD_INPUT, "--frames A-B needs 0 <= A <= B");
    if (o.Fps < 0.0)
        return Fail(BAD_INPUT, "--fps must be positive");
    for (const std::string* file : {&o.View_File, &o.Light_File})
        if (!file->empty() && !Readable(*file))
            return Fail(BAD_INPUT, "cannot read camera file '" + *file + "'");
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

    const bool loaded = form.Read_ZarvicVideo(&read, o.Inputs);
    form.Wait_Animation();
    toolkit.Run_Posted();
    if (!loaded || !form.AppItem() || !form.AppItem()->CurMeshItem())
        return Fail(BAD_INPUT, form.Video_Error().empty()
                                   ? "cannot read keyframe '" + config.Keyframes.front() + "'"
                                   : form.Video_Error());
    // A keyframe that does not fit would make a shorter video than asked for.
    if (!form.Animation_Skipped().empty())
        return Fail(BAD_INPUT, "keyframe " + form.Animation_Skipped().front());
    QVCAppItem* app = form.AppItem();
    QVCMeshItem* item = app->CurMeshItem();
    QVCAppMesh* mesh = item->Mesh();

    const std::string camera = Camera_File(o, config);
    if (!camera.empty() && !panel.Read_Modelview(camera, &error))
        return Fail(BAD_INPUT, "camera file '" + camera + "': " + error);
    const std::string light_file = Light_File(o, config);
    if (!light_file.empty() && !light.Read_Modelview(light_file, &error))
        return Fail(BAD_INPUT, "light file '" + light_file + "': " + error);
    if (!Apply_Settings(form, o.Settings, false, error))
        return Fail(BAD_INPUT, error);

    Result result;
    result.Total_Frames = mesh->Total_Frames();
    result.First = o.Has_Range ? o.First : 0;
    result.Last = o.Has_Range ? o.Last : result.Total_Frames - 1;
    if (result.Last >= result.Total_Frames)
        return Fail(BAD_INPUT, "--frames " + std::to_string(result.First) + "-" +
                                   std::to_string(result.Last) + ": the video has " +
                                   std::to_string(result.Total_Frames) + " frames (0-" +
                                   std::to_string(result.Total_Frames - 1) + ")");
    const int interval = std::max(item->AnimeProp().Time_Interval(), 1);
    result.Fps = o.Fps > 0.0 ? o.Fps : 1000.0 / interval;

    QVCVideoEncoder encoder;
    const bool streamed = QVCVideoEncoder::is_Video_File(o.Output);
    if (streamed && !encoder.Open(o.Output, o.Width, o.Height, result.Fps, error))
        return Fail(FAILED, "cannot write '" + o.Output + "': " + error);
    const bool traced = Is_Traced(Extension(o.Output));

    // Shading follows the light panel, the camera follows the main view: paint both, which
    // also captures the camera every stage and every picture of the run uses.
    light.Invalidate();
    panel.Invalidate();
    app->First_Frame() = true;
    app->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Zarvic);

    QVUtils::QVCTimer* timer = QVUtils::QVCTimer::InstancePtr();
    std::map<std::string, std::vector<double>> stage_seconds;
    const auto start = std::chrono::steady_clock::now();
    const int count = result.Last - result.First + 1;
    for (int frame = result.First; frame <= result.Last; ++frame) {
        timer->Clear();
        timer->Start("Show frame");
        mesh->Playback_Goto(frame);
        timer->End("Show frame");
        if (!form.ZarvicVideo_Make_Frame(app, item))
            return Fail(FAILED, "frame " + std::to_string(frame) +
                                    " could not be made (see the lines above)");
        timer->Start("Output");
        bool saved = true;
        if (streamed) {
            cv::Mat image;
            timer->Start("Render picture");
            saved = form.Render_For_Output(app, QVEnumZarvicMode::Zarvic, image);
            timer->End("Render picture");
            saved = saved && encoder.Write(image, error);
        } else {
            const std::string name = Frame_Name(o.Output, frame);
            saved = traced ? form.Save_Image(app, name, QVEnumZarvicMode::Zarvic)
                           : form.Save_Raster(app, name, QVEnumZarvicMode::Zarvic);
            error = "cannot write '" + name + "'";
        }
        if (!saved)
            return Fail(FAILED, streamed ? "cannot write '" + o.Output + "': " + error : error);
        if (!o.Mask_Pattern.empty() &&
            !form.Save_Object_Mask(app, Frame_Name(o.Mask_Pattern, frame)))
            return Fail(FAILED, "cannot write '" + Frame_Name(o.Mask_Pattern, frame) + "'");
        if (!o.Scene_Pattern.empty() &&
            !form.Save_Raster(app, Frame_Name(o.Scene_Pattern, frame), QVEnumZarvicMode::Scene))
            return Fail(FAILED, "cannot write '" + Frame_Name(o.Scene_Pattern, frame) + "'");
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
    if (streamed && !encoder.Close(error))
        return Fail(FAILED, "cannot write '" + o.Output + "': " + error);
    for (const auto& [label, seconds] : stage_seconds)
        result.Stage_Medians[label] = Median(seconds);
    return result;
}

} // namespace ZarvicImage
