// Form1: start-up, items, loading a model and the splat pictures.
#include "app/Form1.h"

#include "mesh/QVCIOOption.h"
#include "mesh/QVCMeshReader.h"
#include "mesh/QVCMeshSimplifier.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCTriStripKernel.h"
#include "analysis/QVCAppMesh.h"
#include "analysis/QVCMirrorGaps.h"
#include "app/QVCMeshItem.h"
#include "utils/QVCTimer.h"
#include "utils/QVClassic.h"
#include "utils/QVFileExtension.h"
#include "utils/QVRandom.h"
#include "utils/Throw_Debug_Msg.h"

#include <GL/glew.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

fs::path Program_Directory()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// Keeps the lines written to the error stream while it lives and passes them on when it ends,
// so that a failure's own report line can be shown to the user.
class Stderr_Lines {
public:
    Stderr_Lines() : mp_Old(std::cerr.rdbuf(m_Text.rdbuf())) {}
    ~Stderr_Lines()
    {
        std::cerr.rdbuf(mp_Old);
        std::cerr << m_Text.str() << std::flush;
    }
    Stderr_Lines(const Stderr_Lines&) = delete;
    Stderr_Lines& operator=(const Stderr_Lines&) = delete;
    // The first line: the one that says what went wrong; those after it report who gave up.
    std::string First() const
    {
        std::istringstream text(m_Text.str());
        std::string line;
        while (std::getline(text, line))
            if (!line.empty())
                return line;
        return {};
    }

private:
    std::ostringstream m_Text;
    std::streambuf* mp_Old;
};

} // namespace

void Form1::Show_Message(const std::string& text) const
{
    if (m_Toolkit)
        m_Toolkit->Show_Message(text, "");
}

void Form1::Form_Init()
{
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
    // The process locale is left alone: camera files and outputs must not change their number
    // format with the user's language settings.
    std::error_code ec;
    m_AppPath = fs::current_path(ec).string();
    if (QVUtils::g_Fix_Rand)
        QVUtils::QV_SRand(QVUtils::Reseed_Value());
    Create_Textures({Find_Data_File("data/circle.png")});
}

std::string Form1::Find_Data_File(const std::string& relative) const
{
    std::vector<fs::path> candidates;
    if (!m_AppPath.empty())
        candidates.push_back(fs::path(m_AppPath) / relative);
    // Beside the program, and above it for a program still in its build folder.
    fs::path dir = Program_Directory();
    for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path())
        candidates.push_back(dir / relative);
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec))
            return c.string();
    }
    return candidates.empty() ? relative : candidates.front().string();
}

void Form1::Create_Textures(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        auto picture = std::make_unique<XBImage::XBTexture>(
            path, [this](const std::string& text, const std::string&) { Show_Message(text); });
        if (picture->is_Loaded())
            mp_TextureList.push_back(std::move(picture));
        else
            Throw_Debug_Msg("Form", "Create_Textures", "Read texture failed");
    }
}

QVCAppItem* Form1::Create_AppItem(QVEnumAppMode mode)
{
    auto* item = new QVCAppItem();
    item->AppProp().set_App_Mode(mode);
    item->Bind_Textures(mp_TextureList);
    return item;
}

QVCMeshItem* Form1::Create_MeshItem(const std::string& path, const QVCIOProp* options,
                                    QVEnumMeshType type, std::size_t max_faces)
{
    if (!options)
        return nullptr;
    auto* mesh = new QVCAppMesh(new QVMesh::QVCTriStripKernel());
    auto item = std::make_unique<QVCMeshItem>(mesh);

    int flags = QVMesh::QVCIOOption::IO_AABB;
    if (options->Use_VBO() && GLEW_ARB_vertex_buffer_object)
        flags |= QVMesh::QVCIOOption::IO_VBO;
    if (options->Centerize())
        flags |= QVMesh::QVCIOOption::IO_Centerize;
    if (options->Orient_Outward())
        flags |= QVMesh::QVCIOOption::IO_Orient_Outward;
    flags |= QVCAppMesh::Repair_Flags(*options);
    QVMesh::QVCIOOption io_option(flags, options->Normalize() ? 1.0f : 0.0f);
    io_option.set_Max_Faces(max_faces);
    if (!mesh->Read_Mesh(path, io_option))
        return nullptr;
    if (options->Gravity())
        mesh->Apply_Gravity();
    mesh->Preprocess();
    mesh->Request_KDTree();
    mesh->Request_TangentPlane();
    mesh->Request_Vertex_Flags();
    mesh->Request_Face_Flags();

    const QVCColor base = type == QVEnumMeshType::Ground ? m_GrdColor : m_SubColor;
    mesh->get_RenderInfo()->set_Mesh_Color(base.R, base.G, base.B, 255);
    item->MeshProp().set_File(path);
    item->MeshProp().set_Name(fs::path(path).filename().string());
    item->Update_MeshProp();
    return item.release();
}

void Form1::Read_Model(QVCAppItem* app_item, const QVCIOProp* options, const std::string& path,
                       std::size_t max_faces)
{
    if (!app_item || !options || path.empty())
        return;
    QVCMeshItem* item = Create_MeshItem(path, options, QVEnumMeshType::Subject, max_faces);
    if (!item) {
        Throw_Debug_Msg("Form1", "Read_Model", "Read mesh obj file failed");
        return;
    }
    app_item->Subjects().push_back(item);
    app_item->set_CurMeshItem(item);
}

void Form1::Active_AppItem(QVCAppItem* app_item)
{
    if (!app_item)
        return;
    QVIToolkit* ui = m_Toolkit;
    if (ui) {
        if (app_item->AppProp().App_Mode() == QVEnumAppMode::Zarvic_Video) {
            ui->Set_Window_Title("Zarvic Video");
            ui->Set_Command_Text(QVCommands::Save_Image, "Zarvic Images");
            ui->Set_Command_Visible(QVCommands::ZI_Toolbar, false);
            ui->Set_Command_Visible(QVCommands::ZV_Toolbar, true);
            ui->Place_Toolbar_After(QVCommands::ZV_Toolbar, QVCommands::File_Toolbar);
            ui->Set_Command_Enabled(QVCommands::ZV_Toolbar, false);
            ui->Set_Command_Checked(QVCommands::Record, app_item->Record());
            ui->Set_Command_Picture(QVCommands::Play, "play");
            ui->Stop_Timer();
            ui->Layout_Toolbars();
        } else {
            std::string title = "Zarvic Image";
            if (app_item->CurMeshItem())
                title = app_item->CurMeshItem()->MeshProp().Name() + " - " + title;
            ui->Set_Window_Title(title);
            ui->Set_Command_Text(QVCommands::Save_Image, "Zarvic Image");
            ui->Set_Command_Visible(QVCommands::ZI_Toolbar, true);
            ui->Set_Command_Visible(QVCommands::ZV_Toolbar, false);
            ui->Stop_Timer();
        }
    }
    const bool video = app_item->AppProp().App_Mode() == QVEnumAppMode::Zarvic_Video;
    // The drawing the last item was switched to is not the new item's: a model that was just
    // opened is shown as the model, and the old item's picture is gone with it.
    mp_ZIParam->set_Render_Mode(QVEnumZarvicMode::Scene);
    mp_ZVParam->set_Render_Mode(QVEnumZarvicMode::Scene);
    Forget_Picture();
    if (ui)
        ui->Set_Status(QVCommands::App_Status, "");
    app_item->AppParam().StampGrid().Filter().set_Distance_Ratio(video ? 0.05 : 0.1);

    if (ui) {
        QVCMeshItem* mesh_item = app_item->CurMeshItem();
        if (mesh_item) {
            ui->Refresh_Property_Form("Mesh Parameters", &mesh_item->MeshParam(), 280, 360);
            ui->Refresh_Property_Form("Mesh Properties", &mesh_item->MeshProp(), 280, 360);
            ui->Refresh_Property_Form("Animation Properties", &mesh_item->AnimeProp(), 280, 360);
        }
        ui->Refresh_Property_Form("Application Parameters", &app_item->AppParam(), 280, 360);
        ui->Refresh_Property_Form("Application Properties", &app_item->AppProp(), 280, 360);
    }
    Param_Sys2App(app_item);
}

bool Form1::Read_ZarvicImage(const QVCIOProp* options, const std::string& path)
{
    if (!options || path.empty())
        return false;
    const fs::path file(path);
    if (!QVMesh::QVCMeshReader::Is_Model_File(path)) {
        m_OpenError = QVUtils::Lower_Extension(path) == ".zi"
                          ? "zi file is not supported now...sorry"
                          : "Invalid file type";
        Throw_Debug_Msg("Form1", "Read_ZarvicImage", m_OpenError);
        return false;
    }
    // The model is read into an item of its own first: a file that cannot be read leaves the
    // current item (and the view) as they are.
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
    std::unique_ptr<QVCAppItem> fresh(Create_AppItem(QVEnumAppMode::Zarvic_Image));
    {
        Stderr_Lines lines;
        // No more faces than the view can show (see QVCMeshSimplifier). Video keyframes are
        // read elsewhere and never simplified: every keyframe must keep the first one's
        // vertices.
        Read_Model(fresh.get(), options, path,
                   m_OGLPanel ? QVMesh::QVCMeshSimplifier::Face_Budget(m_OGLPanel->Width(),
                                                                      m_OGLPanel->Height())
                              : 0);
        m_OpenError = lines.First();
    }
    QVCMeshItem* mesh_item = fresh->CurMeshItem();
    if (!mesh_item) {
        if (m_OpenError.empty())
            m_OpenError = "Read mesh obj file failed";
        return false;
    }
    m_OpenError.clear();
    // A keyframe reader still writing into the old item must finish before the item goes, and
    // what it posted for the old item must not reach the new one.
    Wait_Animation();
    ++m_AnimeGeneration;
    // Textures of the old item belong to the main view's context.
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
    mp_AppItem = std::move(fresh);
    QVCAppItem* app_item = mp_AppItem.get();
    mesh_item->MeshProp().Render_Mode().set_VtxColor_Mode(QVEnumVColorMode::Importance_Smooth);
    mesh_item->Update_Mesh();
    Active_AppItem(app_item);

    const fs::path base = file.parent_path() / file.stem();
    if (m_OGLPanel) {
        m_OGLPanel->Make_Current();
        m_FramedAxes = {};
        m_CameraBeside = Read_Camera_Beside(m_OGLPanel, base.string() + ".view");
        if (m_CameraBeside)
            Throw_Debug_Msg("Form1", "Read_ZarvicImage", "Modelview setting loaded");
        else if (QVUtils::g_Frame_Model && !QVUtils::g_Classic)
            Model_Camera();
        m_OGLPanel->Invalidate();
    }
    if (m_OGLLightTrack) {
        m_OGLLightTrack->Make_Current();
        // A light nobody turned since it was placed follows the new model's framing.
        const bool untouched = m_OGLLightTrack->Camera() == m_PlacedLight;
        m_LightBeside = Read_Camera_Beside(m_OGLLightTrack, base.string() + "_light.view");
        if (m_LightBeside)
            Throw_Debug_Msg("Form1", "Read_ZarvicImage", "Lighting setting loaded");
        else if (untouched)
            Default_Light();
        m_OGLLightTrack->Invalidate();
    }
    if (m_OGLPanel)
        m_OGLPanel->Invalidate();
    return true;
}

namespace {

// Whether y is a model's side-to-side axis: it is mirror-symmetric across y, its image about
// as near its surface as the measure's points are to each other, and clearly not across z,
// its image a fiftieth of its size away or more (QVUtils::g_Mirror_Up).
bool Sides_Along_Y(const QVCAppMesh& mesh)
{
    constexpr double kSame = 1.5, kApart = 3.0, kFar = 0.02;
    if (!QVUtils::g_Mirror_Up)
        return false;
    const QVCMirrorGaps mirror = QVCMirrorGaps::Of(mesh);
    if (!(mirror.spacing >= 0.0))
        return false;
    return mirror.gaps[1] <= kSame * mirror.spacing &&
           mirror.gaps[2] > std::max(kApart * mirror.spacing, kFar);
}

// Whether a model stands on its z end and not on its y end (QVUtils::g_Find_Up): a file
// made z up, which the default direction would show from above.
bool Stands_Z_Up(const QVCAppMesh& mesh)
{
    // Clearly on z and not at all on y: a model that stands on neither end (a dragon on a
    // tail and one foot) keeps the default. One that stands on both (a box, a car) or only
    // just on y (a fish on its belly, symmetric enough to balance in the measure) is z up
    // when y is its side-to-side axis, and keeps the default otherwise.
    constexpr double kClearly = 0.02;
    if (!QVUtils::g_Find_Up)
        return false;
    const OpenMesh::Vec3d margins = mesh.Support_Margins();
    if (!(margins[2] > kClearly))
        return false;
    return margins[1] < 0.0 || Sides_Along_Y(mesh);
}

// A model's pose and the view axes it is framed along.
struct Posed {
    QVOGLPanel::Model_Pose pose;
    QVOGLPanel::QVCCamera::View_Axes axes;
};

// Whether a model is one of boxes the view along `back` sees square on: three quarters of
// its area square to the view or along it, so every side shows one grey, or none at all
// edge-on, and the splats cannot carry the shape.
bool Seen_Square_On(const QVCAppMesh& mesh, const QVUtils::Vec3d& back)
{
    constexpr double kSquareShare = 0.75;
    if (QVUtils::g_Square_Yaw == 0.0 && QVUtils::g_Square_Pitch == 0.0)
        return false;
    return mesh.Square_Share(OpenMesh::Vec3d(back.x, back.y, back.z)) >= kSquareShare;
}

// The pose a model gets before it is framed: z up when it stands so, from its long side when
// QVUtils::g_Long_Side asks, turned by (QVUtils::g_Square_Yaw, g_Square_Pitch) when it is a
// model of boxes seen square on from there, and, for a still (`from_above`), seen
// QVUtils::g_Eye_Pitch above that view otherwise; no turn for a thin model framed across its
// thin axis. The axes come with it, so that only a turned model is walked a second time.
Posed Pose_For(const QVCAppMesh& mesh, const std::vector<QVUtils::Vec3d>& points,
               bool from_above)
{
    Posed posed;
    posed.pose.z_up = Stands_Z_Up(mesh);
    posed.pose.long_side = QVUtils::g_Long_Side;
    posed.axes = QVOGLPanel::QVCCamera::Framing_Axes(points, posed.pose);
    if (posed.axes.thin)
        return posed;
    if (Seen_Square_On(mesh, posed.axes.back)) {
        posed.pose.yaw = QVUtils::g_Square_Yaw;
        posed.pose.pitch = QVUtils::g_Square_Pitch;
    } else if (from_above && QVUtils::g_Eye_Pitch != 0.0) {
        posed.pose.pitch = QVUtils::g_Eye_Pitch;
    } else {
        return posed;
    }
    posed.axes = QVOGLPanel::QVCCamera::Framing_Axes(points, posed.pose);
    return posed;
}

} // namespace

std::vector<QVUtils::Vec3d> Form1::Framing_Points() const
{
    std::vector<QVUtils::Vec3d> points;
    QVCMeshItem* item = mp_AppItem ? mp_AppItem->CurMeshItem() : nullptr;
    if (!item || !item->Mesh() || !QVUtils::g_Frame_Model || QVUtils::g_Classic)
        return points;
    const QVCAppMesh& mesh = *item->Mesh();
    points.reserve(mesh.n_vertices());
    // Stray points no face uses are not seen: they must not move the framing.
    const bool surface_only = mesh.Has_Surface_Vertex();
    for (QVCAppMesh::VertexHandle v : mesh.vertices()) {
        if (surface_only && mesh.is_isolated(v))
            continue;
        const auto& p = mesh.point(v);
        points.emplace_back(p[0], p[1], p[2]);
    }
    return points;
}

void Form1::Model_Camera(double yaw, double pitch)
{
    if (!m_OGLPanel)
        return;
    const std::vector<QVUtils::Vec3d> points = Framing_Points();
    // 60 % of the view's tighter direction: large enough that the splats can carry the
    // model's shading, with a fifth of the view on each side for the background it hides in.
    constexpr double kFill = 0.6;
    const Posed posed =
        points.empty() ? Posed{} : Pose_For(*mp_AppItem->CurMeshItem()->Mesh(), points, true);
    m_FramedAxes = posed.axes;
    m_OGLPanel->Camera() = QVOGLPanel::QVCCamera::Framed_Model_Camera(
        points, m_OGLPanel->Width(), m_OGLPanel->Height(), m_OGLPanel->Camera_Property(), kFill,
        yaw, pitch, posed.pose);
    Remember_Framing();
}

Form1::Framing_Switches Form1::Current_Framing_Switches()
{
    return {QVUtils::g_Frame_Model, QVUtils::g_Classic, QVUtils::g_Square_Yaw,
            QVUtils::g_Square_Pitch, QVUtils::g_Eye_Pitch, QVUtils::g_Find_Up,
            QVUtils::g_Mirror_Up, QVUtils::g_Long_Side};
}

void Form1::Remember_Framing()
{
    m_FramingPlaced = Current_Framing_Switches();
    if (m_OGLPanel)
        m_PlacedCamera = m_OGLPanel->Camera();
}

void Form1::Frame_Again()
{
    if (m_FramingPlaced == Current_Framing_Switches())
        return;
    // A view the user moved, or a camera file's, stays; so does the light the user turned.
    const bool moved = !m_OGLPanel || m_CameraBeside || !(m_OGLPanel->Camera() == m_PlacedCamera);
    m_FramingPlaced = Current_Framing_Switches();
    if (!moved)
        Reset_Camera();
}

bool Form1::Pose_Video_Camera()
{
    const std::vector<QVUtils::Vec3d> points = Framing_Points();
    if (!m_OGLPanel || points.empty())
        return false;
    // Level, not from above: the dragon's animation measured worse seen from above (largest
    // window AUC 0.596 against 0.572 over three seeds), its keyframes not being framed.
    const QVOGLPanel::QVCCamera::View_Axes axes =
        Pose_For(*mp_AppItem->CurMeshItem()->Mesh(), points, false).axes;
    const QVOGLPanel::QVCCamera::View_Axes plain;
    if (axes.back == plain.back && axes.up == plain.up)
        return false;
    // A video is not framed: keyframes move, and a small view framed tight leaves no room
    // for the background's windows. Only the direction turns, about the default aim.
    QVOGLPanel::QVCCamera& camera = m_OGLPanel->Camera();
    const QVUtils::Vec3d aim = camera.Center();
    const QVUtils::Vec3d eye = aim + axes.back * (camera.Eye() - aim).Length();
    camera.Look_At(eye.x, eye.y, eye.z, aim.x, aim.y, aim.z, axes.up.x, axes.up.y, axes.up.z);
    m_FramedAxes = axes;
    return true;
}

bool Form1::Read_Camera_Beside(QVOGLPanel::QVOGLPanelControl* panel, const std::string& path)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        return false;
    std::string error;
    if (panel->Read_Modelview(path, &error))
        return true;
    // A camera file the user left beside the model is meant to be used: say why it is not.
    Throw_Debug_Msg("Form1", "Read_ZarvicImage",
                    "warning: ignoring camera file '" + path + "': " + error);
    return false;
}

bool Form1::Open_Zarvic_Image(const std::string& path,
                              const std::function<bool(QVCIOProp&)>& adjust)
{
    mp_IOProp->set_Centerize(true);
    mp_IOProp->set_Normalize(true);
    mp_IOProp->set_Gravity(true);
    mp_IOProp->set_Use_VBO(false);
    if (adjust && !adjust(*mp_IOProp))
        return false;
    QVUtils::QVCTimer::InstancePtr()->Clear();
    if (!Read_ZarvicImage(mp_IOProp.get(), path)) {
        Throw_Debug_Msg("Form1", "MenuOpnZI_Click", "Read_ZarvicImage failed");
        return false;
    }
    return true;
}

void Form1::MenuOpnZI_Click()
{
    if (!m_Toolkit)
        return;
    const auto files =
        m_Toolkit->Open_File_Dialog("Open Zarvic Image File",
                                    QVMesh::QVCMeshReader::Dialog_Filter(), false);
    if (!files.empty() && !Open_Zarvic_Image(files.front()))
        Show_Open_Failure(files.front());
}

void Form1::Show_Open_Failure(const std::string& path)
{
    Show_Message("Cannot open " + fs::path(path).filename().string() + ": " + m_OpenError);
}

} // namespace ZarvicImage
