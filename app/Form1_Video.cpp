// Form1: the video driver: reading keyframes, one zarvic picture per frame, playback and
// recording.
#include "app/Form1.h"
#include "mesh/QVCMeshReader.h"

#include "app/QVCVideoConfig.h"
#include "decal/QVCDecalCntr.h"
#include "decal/QVCParameterizer.h"
#include "decal/QVCTexturer.h"
#include "mesh/QVCIOManager.h"
#include "sampling/QVCSampler.h"
#include "stamp/QVCAnalyzer.h"
#include "stamp/QVCStamper.h"
#include "utils/Clear_Ptr_Vector.h"
#include "utils/QVCHeldReports.h"
#include "utils/QVCSingleton.h"
#include "utils/QVCTimer.h"
#include "utils/QVClassic.h"
#include "utils/QVFileExtension.h"
#include "utils/Throw_Debug_Msg.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

// Reports a failed step and returns false, so that a caller can report and leave in one return
// statement. A failing sampler is told twice, innermost first: by ZarvicVideo_Sample, then by
// ZarvicVideo_Create, which together show the path of the failure.
bool Stage_Failed(const char* function, const char* message)
{
    Throw_Debug_Msg("Form1", function, message);
    return false;
}

// Property objects do not copy; the reader gets its own options.
std::shared_ptr<QVCAIOProp> Copy_Options(const QVCAIOProp& options)
{
    // Options are carried over one by one, so an option added to QVCAIOProp reaches the keyframe
    // reader only when it is copied here too. The copy is shared with the worker thread and
    // outlives the call that made it.
    auto copy = std::make_shared<QVCAIOProp>();
    copy->set_Centerize(options.Centerize());
    copy->set_Normalize(options.Normalize());
    copy->set_Use_VBO(options.Use_VBO());
    copy->set_Gravity(options.Gravity());
    copy->set_Orient_Outward(options.Orient_Outward());
    copy->set_Weld_Points(options.Weld_Points());
    copy->set_Wind_Alike(options.Wind_Alike());
    copy->set_Drop_Repeated_Faces(options.Drop_Repeated_Faces());
    copy->set_Inter_Frames(options.Inter_Frames());
    return copy;
}

// "keyframe a.obj", "keyframes a.obj, b.obj, c.obj and 9 more".
std::string Keyframe_List(const std::vector<std::string>& names)
{
    constexpr std::size_t kNamed = 3;
    std::string text = names.size() == 1 ? "keyframe " : "keyframes ";
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
        text += (i > 0 ? ", " : "") + names[i];
    if (names.size() > kNamed)
        text += " and " + std::to_string(names.size() - kNamed) + " more";
    return text;
}

// Each distinct note of the keyframes' reading once, with the keyframes that gave it: a
// hundred keyframes of one careless export would otherwise repeat the same line a hundred
// times, none of them saying whose it is.
std::vector<std::string> Keyframe_Notes(const std::vector<std::string>& files,
                                        const std::vector<std::vector<std::string>>& notes)
{
    // The map sorts by text, so this list keeps the notes in the order they were first met. Notes
    // {A, B} from a.obj and {A} from b.obj become "A (keyframes a.obj, b.obj)" and then "B
    // (keyframe a.obj)".
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> from;
    for (std::size_t i = 0; i < notes.size() && i < files.size(); ++i)
        for (const std::string& note : notes[i]) {
            // Looking a note up creates an empty list for it, so an empty list means the note is
            // new.
            std::vector<std::string>& names = from[note];
            if (names.empty())
                order.push_back(note);
            // A keyframe that gives the same note twice, or is listed twice among the files, is
            // named once.
            if (std::find(names.begin(), names.end(), files[i]) == names.end())
                names.push_back(files[i]);
        }
    std::vector<std::string> lines;
    for (const std::string& note : order)
        lines.push_back(note + " (" + Keyframe_List(from[note]) + ")");
    return lines;
}

// The decals whose texture is none of the current ones (new decals have none).
std::vector<QVCDecal*> Without_Texture(const std::vector<QVCDecal*>& decals,
                                       const std::vector<unsigned int>& textures)
{
    // The result borrows the decals and drops null entries. Because the test is against the
    // current texture list, a decal whose texture is no longer in that list counts as untextured
    // and is returned as well.
    std::vector<QVCDecal*> out;
    for (QVCDecal* decal : decals)
        if (decal && std::find(textures.begin(), textures.end(), decal->TextureID()) ==
                         textures.end())
            out.push_back(decal);
    return out;
}

// Whole percent, rounded down: 3 of 8 gives 37. A maximum of 0 or less counts as finished and
// gives 100.
int Percent(int value, int maximum)
{
    return maximum > 0 ? std::clamp(value * 100 / maximum, 0, 100) : 100;
}

} // namespace

// ---- loading ----

bool Form1::Read_ZarvicVideo(const QVCAIOProp* options, const std::vector<std::string>& paths)
{
    // Holds the reason that Open_Zarvic_Video shows to the user. An empty path list or an unknown
    // file type leaves it empty and gives no message box.
    m_VideoError.clear();
    if (!options || paths.empty())
        return false;
    const fs::path first(paths.front());
    const std::string extension = QVUtils::Lower_Extension(paths.front());
    if (!QVMesh::QVCMeshReader::Is_Model_File(paths.front()) && extension != ".zv") {
        Throw_Debug_Msg("Form1", "Read_ZarvicVideo", "Invalid file type");
        return false;
    }
    const std::shared_ptr<QVCAIOProp> read_options = Copy_Options(*options);
    std::vector<std::string> keyframes;
    std::string camera;
    // A .zv file names its own keyframes and camera, so further paths in the list are not read.
    // Otherwise the paths are the keyframes and the camera is looked for beside the first one:
    // "clips/walk.obj" leads to "clips/walk.view".
    if (extension == ".zv") {
        QVCVideoConfig config;
        if (!QVCVideoConfig::Read(paths.front(), config, m_VideoError)) {
            Throw_Debug_Msg("Form1", "Read_ZarvicVideo", m_VideoError);
            return false;
        }
        keyframes = config.Keyframes;
        camera = config.Camera;
        // The file's own number of frames between keyframes replaces the one in the options, in
        // the copy only; the caller's options keep their value.
        read_options->set_Inter_Frames(config.Inter_Frames);
    } else {
        keyframes = paths;
        camera = (first.parent_path() / first.stem()).string() + ".view";
    }

    // A reader still busy with the previous item must finish before that item goes.
    Wait_Animation();
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
    mp_AppItem.reset(Create_AppItem(QVEnumAppMode::Zarvic_Video));
    QVCAppItem* app_item = mp_AppItem.get();
    // Joining the worker does not empty the window's queue: calls it posted may still be waiting
    // there, holding pointers into the item just replaced. The new number makes them drop
    // themselves when their turn comes.
    ++m_AnimeGeneration;

    if (m_Toolkit) {
        m_Toolkit->Set_Status(QVCommands::App_Status, "Reading the first keyframe...");
        m_Toolkit->Set_Progress(0);
    }
    std::vector<std::string> first_notes;
    {
        // Told with the other keyframes' notes once they are read, so that each names its
        // keyframes and none is told twice.
        QVUtils::QVCHeldReports reading;
        Read_Model(app_item, read_options.get(), keyframes.front());
        first_notes = reading.Hand_Over();
    }
    // The previous item is already gone here, so after a failed read the new item stays in place
    // without a mesh. The held notes are passed on now, since no worker will start to tell them.
    if (!app_item->CurMeshItem()) {
        QVUtils::QVCHeldReports::Pass_On(first_notes);
        m_VideoError = QVMesh::QVCIOManager::Read_Problem(
            "keyframe", keyframes.front(),
            QVUtils::QVCSingleton<QVMesh::QVCIOManager>::InstancePtr()->Last_Error());
        return false;
    }
    Active_AppItem(app_item);
    m_VideoFile = extension == ".zv" ? paths.front() : std::string();
    if (m_Toolkit) {
        m_Toolkit->Set_Status(QVCommands::App_Status, "Reading the first keyframe...done");
        m_Toolkit->Set_Progress(100);
    }
    if (m_OGLPanel) {
        m_OGLPanel->Make_Current();
        // Remembers whether a camera file was really read. Open_Zarvic_Video sets up the default
        // view only when this is false, so a camera that came with the keyframes is kept.
        m_CameraBeside = !camera.empty() && m_OGLPanel->Read_Modelview(camera);
        if (m_CameraBeside)
            Throw_Debug_Msg("Form1", "Read_ZarvicVideo", "Modelview setting loaded");
        m_OGLPanel->Invalidate();
    }

    m_AnimeSkipped.clear();
    // Set before the thread starts: set afterwards, it could overwrite the false that a quickly
    // finished worker has already written, and the loading would seem to go on for good.
    m_AnimeLoading = true;
    const unsigned long generation = m_AnimeGeneration;
    // Everything is captured by value because this function returns while the worker still reads.
    // The item is a bare pointer, which is why Wait_Animation must come before the item is
    // replaced. It also has to come before this assignment, since assigning to a thread that is
    // still joinable terminates the program.
    m_AnimeWorker = std::thread([this, app_item, read_options, keyframes, generation,
                                 first_notes] {
        Read_Animation(app_item, *read_options, keyframes, generation, first_notes);
    });
    // True means that the first keyframe is shown; the others are still being read, and their
    // failure is told later by Read_Animation.
    return true;
}

// Runs on the worker thread. It reads all keyframes into the mesh, fills in the frames between
// them, and then posts one last call that tells the notes and sets up the slider. Anything that
// touches the window has to go through post.
void Form1::Read_Animation(QVCAppItem* app_item, const QVCAIOProp& options,
                           const std::vector<std::string>& paths, unsigned long generation,
                           const std::vector<std::string>& first_notes)
{
    QVCMeshItem* mesh_item = app_item ? app_item->CurMeshItem() : nullptr;
    if (!mesh_item || !mesh_item->Mesh()) {
        m_AnimeLoading = false;
        return;
    }
    QVIToolkit* ui = m_Toolkit;
    // Calls for the window run on its thread, and only while this item is still the one shown.
    auto post = [this, ui, generation](std::function<void()> call) {
        if (ui)
            ui->Post([this, generation, call] {
                // Compared when the call runs, not when it is posted, so a call queued for an item
                // that has since been replaced does nothing. Without a toolkit there is no queue,
                // and the call runs at once on the worker.
                if (generation == m_AnimeGeneration)
                    call();
            });
        else
            call();
    };
    auto progress = [this, &post](const std::string& text, int value, int maximum) {
        // The text and numbers are copied into the call, because it may run after the reader has
        // moved on and the references passed in are no longer valid.
        post([this, text, value, maximum] {
            if (m_Toolkit) {
                m_Toolkit->Set_Status(QVCommands::App_Status, text);
                m_Toolkit->Set_Progress(Percent(value, maximum));
            }
        });
    };

    QVCAppMesh* mesh = mesh_item->Mesh();
    QVCAppMesh::Keyframe_Reports reports;
    const bool ok = mesh->Read_Animation(paths, &options, progress, &reports);
    if (ok)
        mesh->Interpolate_Animation(&options, progress);
    // The first keyframe said all it says now when it was read as the model, and whether its
    // surface was turned besides (keyframes are read for their points only).
    if (!reports.Notes.empty())
        reports.Notes.front() = first_notes;
    std::vector<std::string> lines = Keyframe_Notes(paths, reports.Notes);
    for (const std::string& skipped : reports.Skipped)
        lines.push_back("Form1::Read_Animation: " + skipped);
    // Moved only after the loop above has copied the skipped entries into the lines to be told.
    m_AnimeSkipped = std::move(reports.Skipped);

    // Told on the window's thread, where a command decides whether they are shown.
    post([this, ok, mesh_item, lines] {
        QVUtils::QVCHeldReports::Pass_On(lines);
        if (ok) {
            mesh_item->Update_AnimeProp();
            if (m_Toolkit) {
                // The slider starts at the first frame, which the view shows.
                m_AnimeSliderSuspend = true;
                // Frames count from 0, so 120 frames give the range 0 to 119. The lower bound of 0
                // keeps a mesh without frames from giving a range that ends at -1.
                m_Toolkit->Set_Slider_Range(0, std::max(mesh_item->Mesh()->Total_Frames() - 1, 0));
                m_Toolkit->Set_Slider_Value(0);
                AnimeSlider_ValueChanged(0);
                m_AnimeSliderSuspend = false;
            }
        } else if (m_Toolkit) {
            m_Toolkit->Set_Status(QVCommands::App_Status, "Reading the motion files failed");
            m_Toolkit->Set_Progress(0);
            Show_Message("Read motion files failed");
        }
        if (m_Toolkit)
            m_Toolkit->Set_Command_Enabled(QVCommands::ZV_Toolbar, true);
        if (m_OGLPanel)
            m_OGLPanel->Invalidate();
    });
    // Falls once the last call is queued, which can be before that call has run: the end of
    // loading does not yet mean that the slider range is set or the toolbar enabled.
    m_AnimeLoading = false;
}

// Blocks until the worker has finished reading. It does nothing when no worker was started or it
// was joined before, so it may be called repeatedly, but not from the worker itself, which would
// be waiting for its own end.
void Form1::Wait_Animation()
{
    if (m_AnimeWorker.joinable())
        m_AnimeWorker.join();
}

bool Form1::Open_Zarvic_Video(const std::vector<std::string>& paths)
{
    // Keyframes open as images do: centred, largest side 1, resting on the ground.
    mp_AIOProp->set_Centerize(true);
    mp_AIOProp->set_Normalize(true);
    mp_AIOProp->set_Gravity(true);
    mp_AIOProp->set_Use_VBO(false);
    QVUtils::QVCTimer::InstancePtr()->Clear();
    if (!Read_ZarvicVideo(mp_AIOProp.get(), paths)) {
        Throw_Debug_Msg("Form1", "MenuOpnZV_Click", "Read_ZarvicVideo failed");
        if (!m_VideoError.empty())
            Show_Message(m_VideoError);
        return false;
    }
    // With framing off the view keeps its camera, as it does for an image.
    if (!m_CameraBeside && QVUtils::g_Frame_Model && !QVUtils::g_Classic)
        Video_Default_View();
    return true;
}

// Order matters here: the old framing is cleared before the camera is posed, and the light comes
// last because Default_Light can take its direction from m_FramedAxes, which must be settled by
// then.
void Form1::Video_Default_View()
{
    if (!m_OGLPanel)
        return;
    // As `zarvic video` sees keyframes without a camera file: from the default camera, turned
    // to the direction a still of the first keyframe is framed from, not the camera the last
    // model left behind.
    m_OGLPanel->Make_Current();
    m_OGLPanel->Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();
    m_FramedAxes = {};
    Pose_Video_Camera();
    Remember_Framing();
    m_OGLPanel->Invalidate();
    Place_Untouched_Light();
}

void Form1::Reset_Camera()
{
    QVCAppItem* item = mp_AppItem.get();
    if (item && item->AppProp().App_Mode() == QVEnumAppMode::Zarvic_Video) {
        Video_Default_View(); // it places a light nobody turned itself
        return;
    }
    Model_Camera();
    Place_Untouched_Light();
}

// Default_Light keeps a copy of the light camera it set. As long as the two are equal nobody has
// turned the light, and it may be placed again; once they differ, the user's light stays as it is.
void Form1::Place_Untouched_Light()
{
    if (!m_OGLLightTrack || !(m_OGLLightTrack->Camera() == m_PlacedLight))
        return;
    m_OGLLightTrack->Make_Current();
    Default_Light();
    m_OGLLightTrack->Invalidate();
    // Placing the light made the light panel's context current. The main panel is made current
    // again so that drawing calls which follow do not land in the light panel.
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
}

void Form1::MenuOpnZV_Click()
{
    if (!m_Toolkit)
        return;
    const auto files = m_Toolkit->Open_File_Dialog(
        "Open Zarvic Video File", "zv file (*.zv)|*.zv|obj files (*.obj)|*.obj", true);
    if (!files.empty())
        Open_Zarvic_Video(files);
}

// ---- one frame ----

bool Form1::ZarvicVideo_Create(QVCAppItem* app_item, QVCMeshItem* mesh_item, bool first_frame)
{
    // Makes the picture of the current frame. Each stage leaves its result in the items for a
    // later one: Sample the mask and splats, Parameterize and Texture complete the splats, Analyze
    // turns them into decal and window grids, and Stamp makes the stamps from the window grids.
    // The order is therefore fixed, and the first failure ends the chain.
    if (!app_item || !mesh_item)
        return false;
    QVUtils::QVCTimer* timer = QVUtils::QVCTimer::InstancePtr();

    timer->Start("Sample");
    if (!ZarvicVideo_Sample(mesh_item, first_frame))
        return Stage_Failed("ZarvicVideo_Create", "ZarvicVideo_Sample failed");
    timer->End("Sample");

    // Texturing is timed together with parameterisation.
    timer->Start("Parameterize");
    if (!ZarvicVideo_Parameterize(mesh_item))
        return Stage_Failed("ZarvicVideo_Create", "ZarvicVideo_Parameterize failed");
    if (!ZarvicVideo_Texture(app_item, mesh_item))
        return Stage_Failed("ZarvicVideo_Create", "ZarvicVideo_Texture failed");
    timer->End("Parameterize");

    timer->Start("Analyze");
    if (!ZarvicVideo_Analyze(mesh_item))
        return Stage_Failed("ZarvicVideo_Create", "ZarvicVideo_Analyze failed");
    timer->End("Analyze");

    timer->Start("Stamp");
    if (!ZarvicVideo_Stamp(app_item, mesh_item))
        return Stage_Failed("ZarvicVideo_Create", "ZarvicVideo_Stamp failed");
    timer->End("Stamp");
    return true;
}

bool Form1::ZarvicVideo_Sample(QVCMeshItem* mesh_item, bool first_frame)
{
    if (!mesh_item || !mesh_item->Mesh())
        return false;
    QVCSampleMask* mask = m_VideoStages.New_Mask ? m_VideoStages.New_Mask() : nullptr;
    // The item gets the mask before it is checked or filled, so the failing returns below have
    // nothing to release. Analyze and Stamp later take the mask from the item.
    mesh_item->set_SampleMask(mask);
    // After the first frame the splats of the previous frame are carried along.
    if (first_frame || !mesh_item->DecalCntr())
        mesh_item->set_DecalCntr(new QVCDecalCntr());

    if (!mask || !mask->Create(mesh_item->Mesh(), 2))
        return Stage_Failed("ZarvicVideo_Sample", "mask_pt->Create() failed");
    // The choice depends on first_frame alone. On a later frame the motion sampler works on the
    // splats left by the frame before, or on an empty container if there was none.
    QVCSampler* sampler = first_frame ? m_VideoStages.First_Sampler : m_VideoStages.Motion_Sampler;
    QVCMeshParam& param = mesh_item->MeshParam();
    if (!sampler || !sampler->Sample(mesh_item->Mesh(), mask, mesh_item->DecalCntr(),
                                     &param.Sample(), &param.Decal()))
        return Stage_Failed("ZarvicVideo_Sample", "sampler->Sample() failed");
    return true;
}

bool Form1::ZarvicVideo_Parameterize(QVCMeshItem* mesh_item)
{
    if (!mesh_item || !mesh_item->Mesh())
        return false;
    QVCParameterizer* parameterizer = m_VideoStages.Parameterizer;
    // The preparation is optional and runs anew for each frame, just before the parameterizer is
    // used.
    if (parameterizer && m_VideoStages.Prepare_Parameterizer)
        m_VideoStages.Prepare_Parameterizer();
    if (!parameterizer ||
        !parameterizer->Parameterize(mesh_item->Mesh(), mesh_item->DecalCntr(),
                                     &mesh_item->MeshParam().Decal()))
        return Stage_Failed("ZarvicVideo_Parameterize", "parameterizer->Parameterize() failed");
    return true;
}

bool Form1::ZarvicVideo_Texture(QVCAppItem* app_item, QVCMeshItem* mesh_item)
{
    if (!app_item || !mesh_item || !mesh_item->Mesh())
        return false;
    QVCTexturer* texturer = m_VideoStages.Texturer;
    if (!texturer || !mesh_item->DecalCntr())
        return Stage_Failed("ZarvicVideo_Texture", "texturer->Texture() failed");
    const std::vector<unsigned int>& textures = app_item->TextureIDs();
    // Decals that ride on the surface keep the texture they were first given, so a splat's
    // ink changes only as the surface under it deforms; the others draw anew every frame.
    std::vector<QVCDecal*>& all = mesh_item->DecalCntr()->Decals();
    const bool keep = mesh_item->MeshParam().Sample().Random().Ride_Surface();
    // Only the pointers are copied, so the texturer still works on the container's own splats.
    // With 500 splats carried along and 20 new ones, a surface-riding frame passes just the 20.
    std::vector<QVCDecal*> fresh = keep ? Without_Texture(all, textures) : all;
    // With splats present and all of them textured there is no work left, which is a success. An
    // empty container does not end here; it goes on to the texturer, whose answer decides.
    if (keep && fresh.empty() && !all.empty())
        return true;
    const std::vector<unsigned int> no_indices;
    if (!texturer->Texture(mesh_item->Mesh(), fresh, no_indices, textures))
        return Stage_Failed("ZarvicVideo_Texture", "texturer->Texture() failed");
    return true;
}

bool Form1::ZarvicVideo_Analyze(QVCMeshItem* mesh_item)
{
    if (!mesh_item || !mesh_item->DecalCntr())
        return false;
    // The results of the frame before are replaced before the analyzer is checked, so grids do not
    // pile up from frame to frame. The second grid container stays null and the analyzer is given
    // null for it; drawing skips a null container.
    mesh_item->set_DecalGridCntr(new QVCDecalGCntr());
    mesh_item->set_DecalGridCntr2(nullptr);
    QVUtils::Clear_Ptr_Vector(mesh_item->WindowGridCntrs());

    QVCAnalyzer* analyzer = m_VideoStages.Analyzer;
    if (!analyzer ||
        !analyzer->Analyze(mesh_item->DecalCntr(), mesh_item->DecalGridCntr(), nullptr,
                           mesh_item->WindowGridCntrs(), mesh_item->SampleMask(),
                           &mesh_item->MeshParam().DecalGrid()))
        return Stage_Failed("ZarvicVideo_Analyze", "analyzer->Analyze() failed");
    return true;
}

bool Form1::ZarvicVideo_Stamp(QVCAppItem* app_item, QVCMeshItem* mesh_item)
{
    if (!app_item || !mesh_item)
        return false;
    // Emptied before the stamper is checked: the stamps of the frame before are gone even when
    // this stage fails, and cannot be taken for this frame's.
    QVUtils::Clear_Ptr_Vector(app_item->StampGridCntrs());
    QVCStamper* stamper = m_VideoStages.Stamper;
    if (!stamper || !stamper->Stamp(mesh_item->WindowGridCntrs(), app_item->StampGridCntrs(),
                                    mesh_item->SampleMask(), &app_item->AppParam().StampGrid()))
        return Stage_Failed("ZarvicVideo_Stamp", "stamper->Stamp() failed");
    return true;
}

bool Form1::ZarvicVideo_Make_Frame(QVCAppItem* app_item, QVCMeshItem* mesh_item)
{
    if (!app_item || !mesh_item || !mesh_item->Mesh())
        return false;
    QVUtils::QVCTimer* timer = QVUtils::QVCTimer::InstancePtr();
    timer->Start("Create zarvic frame");
    mesh_item->Mesh()->Request_TangentPlane();
    m_LastFrameOk = ZarvicVideo_Create(app_item, mesh_item, app_item->First_Frame());
    // First_Frame hands out a reference. The mark is lowered whether or not the picture succeeded,
    // so the next frame uses the motion sampler and carries on with the splats that are there.
    app_item->First_Frame() = false;
    timer->End("Create zarvic frame");
    if (m_ShowTiming)
        timer->Show("Create zarvic frame");
    return m_LastFrameOk;
}

// ---- playback ----

void Form1::set_Record_Prefixes(const std::string& zarvic, const std::string& ext,
                                const std::string& scene)
{
    // Recording needs both prefixes: if either is empty, ZarvicVideo_Playback saves neither the
    // scene nor the zarvic image.
    m_ZarvicImgPath = zarvic;
    m_ZarvicImgExt = ext;
    m_ScnImgPath = scene;
}

void Form1::ZarvicVideo_Playback(QVCAppItem* app_item, QVCMeshItem* mesh_item,
                                 QVEnumPlaybackMode mode)
{
    if (!app_item || !mesh_item || !mesh_item->Mesh())
        return;
    // Moves the mesh first, then brings the slider in line, makes the picture, saves it when
    // recording, and asks for a repaint. The later steps all use the frame the mesh has reached,
    // so the move has to stay first.
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
    QVCAppMesh* mesh = mesh_item->Mesh();
    switch (mode) {
    case QVEnumPlaybackMode::Playback: mesh->Playback(mesh_item->AnimeProp()); break;
    case QVEnumPlaybackMode::Forward: mesh->Playback_Fwd(); break;
    case QVEnumPlaybackMode::Rewind: mesh->Playback_Rew(); break;
    case QVEnumPlaybackMode::Start: mesh->Playback_Goto(0); break;
    case QVEnumPlaybackMode::End: mesh->Playback_End(); break;
    }
    // While this is set, AnimeSlider_ValueChanged updates the text and goes no further. Otherwise
    // the slider's own change report could be taken for a move by the user and send the mesh to
    // the frame again.
    m_AnimeSliderSuspend = true;
    if (m_Toolkit)
        m_Toolkit->Set_Slider_Value(mesh->Frame_Idx());
    AnimeSlider_ValueChanged(mesh->Frame_Idx());
    m_AnimeSliderSuspend = false;

    // Stays false in the scene and shaded views, where no picture is made. The item may then still
    // hold stamps of an earlier frame, and the test below keeps them from being saved under this
    // frame's number.
    bool made = false;
    const QVEnumZarvicMode view = app_item->AppProp().Zarvic_Mode();
    if (view == QVEnumZarvicMode::Develop || view == QVEnumZarvicMode::Zarvic)
        made = ZarvicVideo_Make_Frame(app_item, mesh_item);

    if (app_item->Record() && !m_ZarvicImgPath.empty() && !m_ScnImgPath.empty()) {
        const int frame = mesh->Frame_Idx();
        if (!Save_Image(app_item, Frame_File_Name(m_ScnImgPath, frame, m_ZarvicImgExt),
                        QVEnumZarvicMode::Scene)) {
            Throw_Debug_Msg("Form1", "ZarvicVideo_Playback", "Save the scene image failed");
            return;
        }
        if (made && !Save_Image(app_item, Frame_File_Name(m_ZarvicImgPath, frame, m_ZarvicImgExt),
                                QVEnumZarvicMode::Zarvic)) {
            Throw_Debug_Msg("Form1", "ZarvicVideo_Playback", "Save the zarvic image failed");
            return;
        }
    }
    if (m_OGLPanel)
        m_OGLPanel->Invalidate();
}

namespace {

// Asks for a mesh, not for the video mode, so an item opened as a still passes too.
bool Has_Video(QVCAppItem* app_item)
{
    return app_item && app_item->CurMeshItem() && app_item->CurMeshItem()->Mesh();
}

} // namespace

// Like the other step buttons, this goes through ZarvicVideo_Playback and so can also make and
// record a picture of the frame it reaches, which moving the slider does not.
void Form1::ToolBarStartBtn_Click()
{
    if (Has_Video(mp_AppItem.get()))
        ZarvicVideo_Playback(mp_AppItem.get(), mp_AppItem->CurMeshItem(), QVEnumPlaybackMode::Start);
}

void Form1::ToolBarRewBtn_Click()
{
    if (Has_Video(mp_AppItem.get()))
        ZarvicVideo_Playback(mp_AppItem.get(), mp_AppItem->CurMeshItem(),
                             QVEnumPlaybackMode::Rewind);
}

void Form1::ToolBarEndBtn_Click()
{
    if (Has_Video(mp_AppItem.get()))
        ZarvicVideo_Playback(mp_AppItem.get(), mp_AppItem->CurMeshItem(), QVEnumPlaybackMode::End);
}

void Form1::ToolBarFwdBtn_Click()
{
    if (Has_Video(mp_AppItem.get()))
        ZarvicVideo_Playback(mp_AppItem.get(), mp_AppItem->CurMeshItem(),
                             QVEnumPlaybackMode::Forward);
}

// Switches between playing and paused. The button shows what the next click does, so it reads
// "pause" while the timer runs.
void Form1::ToolBarPlayBtn_Click()
{
    if (!Has_Video(mp_AppItem.get()) || !m_Toolkit)
        return;
    if (m_TimerRunning) {
        m_Toolkit->Stop_Timer();
        m_TimerRunning = false;
        m_Toolkit->Set_Command_Picture(QVCommands::Play, "play");
    } else {
        m_Toolkit->Start_Timer(mp_AppItem->CurMeshItem()->AnimeProp().Time_Interval());
        m_TimerRunning = true;
        m_Toolkit->Set_Command_Picture(QVCommands::Play, "pause");
    }
}

void Form1::ToolBarRecBtn_Click()
{
    QVCAppItem* app_item = mp_AppItem.get();
    if (!app_item)
        return;
    // Only turns the mark over. Images are written by the next playback step, not by this click.
    app_item->Record() = !app_item->Record();
    if (m_Toolkit)
        m_Toolkit->Set_Command_Checked(QVCommands::Record, app_item->Record());
}

void Form1::AnimeSlider_ValueChanged(int value)
{
    if (m_Toolkit)
        m_Toolkit->Set_Slider_Text(std::to_string(value));
    // The text above follows the value in any case; the mesh moves only for a change that playback
    // did not cause itself.
    if (m_AnimeSliderSuspend || !Has_Video(mp_AppItem.get()))
        return;
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
    mp_AppItem->CurMeshItem()->Mesh()->Playback_Goto(value);
    if (m_OGLPanel)
        m_OGLPanel->Invalidate();
}

void Form1::Timer_Tick()
{
    QVCAppItem* app_item = mp_AppItem.get();
    if (!Has_Video(app_item) || !m_Toolkit)
        return;
    // The timer rests while the frame is made, since a picture may take longer than the interval
    // and ticks would pile up. It is started again afterwards, so the interval counts from the end
    // of one frame to the start of the next.
    m_Toolkit->Stop_Timer();
    QVCMeshItem* mesh_item = app_item->CurMeshItem();
    ZarvicVideo_Playback(app_item, mesh_item, QVEnumPlaybackMode::Playback);
    QVCAppMesh* mesh = mesh_item->Mesh();
    // Without looping, playback ends on the last index, 119 of 120 frames. Recording is switched
    // off with it, so that playing again does not write over the images without being asked to.
    if (!mesh_item->AnimeProp().Loop() && mesh->Frame_Idx() == mesh->Total_Frames() - 1) {
        m_TimerRunning = false;
        m_Toolkit->Set_Command_Picture(QVCommands::Play, "play");
        app_item->Record() = false;
        m_Toolkit->Set_Command_Checked(QVCommands::Record, false);
    } else {
        m_Toolkit->Start_Timer(mesh_item->AnimeProp().Time_Interval());
    }
}

} // namespace ZarvicImage
