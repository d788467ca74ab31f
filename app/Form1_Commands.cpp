// Form1: the window's commands that reach no pipeline stage: property forms, camera and light
// files, dropped files.
#include "app/Form1.h"

#include "mesh/QVCMeshReader.h"
#include "utils/QVFileExtension.h"
#include "utils/Throw_Debug_Msg.h"

#include <filesystem>

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

constexpr const char* View_Filter = "View files (*.view)|*.view";
constexpr const char* View_Save_Filter = "view files (*.view)|*.view";

} // namespace

void Form1::InputForm_PropertyChanged(QVCPropertyObject* changed)
{
    QVCAppItem* app_item = mp_AppItem.get();
    if (!changed || !app_item || !app_item->CurMeshItem())
        return;
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();

    bool repaint = true;
    if (dynamic_cast<QVCMeshProp*>(changed)) {
        app_item->CurMeshItem()->Update_Mesh();
    } else if (dynamic_cast<QVCAppProp*>(changed)) {
        // Only the drawing changes.
    } else if (dynamic_cast<QVCMeshParam*>(changed) || dynamic_cast<QVCAppParam*>(changed)) {
        // New framing switches frame the model again, as opening it would.
        Frame_Again();
        // A new place for the default light moves the light; one the user turned stays.
        if (m_LightPlaced != Current_Light_Switches()) {
            Default_Light();
            if (m_OGLLightTrack)
                m_OGLLightTrack->Invalidate();
        }
        Param_App2Sys(app_item);
        app_item->First_Frame() = true;
    } else if (dynamic_cast<QVCZIParam*>(changed)) {
        Param_Sys2App(app_item);
    } else if (dynamic_cast<QVCZVParam*>(changed)) {
        Param_Sys2App(app_item);
        app_item->First_Frame() = true;
    } else {
        // Playback properties take effect on the next frame.
        repaint = false;
    }
    if (repaint && m_OGLPanel)
        m_OGLPanel->Invalidate();
}

// Serves the main view and the light panel alike, since a light file is read as a camera of the
// light panel. Returns false without a message for a null panel or an empty path, and with a
// message naming the file when reading fails.
bool Form1::Open_Camera(QVOGLPanel::QVOGLPanelControl* panel, const std::string& path)
{
    if (!panel || path.empty())
        return false;
    panel->Make_Current();
    std::string error;
    if (!panel->Read_Modelview(path, &error)) {
        Show_Message("Cannot read the camera file " + fs::path(path).filename().string() + ": " +
                     (error.empty() ? "not a camera file" : error));
        return false;
    }
    panel->Invalidate();
    // The light panel steers the main view's shading.
    if (panel != m_OGLPanel && m_OGLPanel)
        m_OGLPanel->Invalidate();
    return true;
}

bool Form1::Save_Camera(QVOGLPanel::QVOGLPanelControl* panel, const std::string& path)
{
    if (!panel || path.empty())
        return false;
    std::string error;
    // The panel's own reason is shown when it gives one, otherwise a general text.
    if (!panel->Save_Modelview(path, &error)) {
        Show_Message("Cannot save the camera file " + fs::path(path).filename().string() + ": " +
                     (error.empty() ? "cannot write it" : error));
        return false;
    }
    return true;
}

void Form1::MenuOpnCam_Click()
{
    if (!m_Toolkit)
        return;
    const auto files = m_Toolkit->Open_File_Dialog("Open View File", View_Filter, false);
    // Only the first chosen file is used; an empty list changes nothing.
    if (!files.empty())
        Open_Camera(m_OGLPanel, files.front());
}

void Form1::MenuSavCam_Click()
{
    if (!m_Toolkit)
        return;
    const std::string path = m_Toolkit->Save_File_Dialog("Save View File", View_Save_Filter, "");
    // An empty path needs no check here, because Save_Camera returns at once for it.
    Save_Camera(m_OGLPanel, path);
}

void Form1::MenuOpnLight_Click()
{
    if (!m_Toolkit)
        return;
    const auto files = m_Toolkit->Open_File_Dialog("Open Light File", View_Filter, false);
    if (!files.empty())
        Open_Camera(m_OGLLightTrack, files.front());
}

void Form1::MenuSavLight_Click()
{
    if (!m_Toolkit)
        return;
    const std::string path =
        m_Toolkit->Save_File_Dialog("Save Light File", View_Save_Filter, "");
    Save_Camera(m_OGLLightTrack, path);
}

// The first file alone decides what kind of drop this is. Models are tested before the video and
// view extensions, and a file that matches no accepted kind is ignored.
void Form1::OGLPanel_DragDrop(const std::vector<std::string>& files)
{
    if (files.empty())
        return;
    // Each release accepts its own file kinds; ".null" switches a kind off.
    static const char* const accepted[3][3] = {
        {".obj", ".zv", ".view"}, {".obj", ".null", ".view"}, {".obj", ".zv", ".view"}};
    // The extension is in lower case, so "A.ZV" matches ".zv".
    const std::string extension = QVUtils::Lower_Extension(files.front());
    // A row holds the model, video and view extensions in that order, and m_RelsMode is the row
    // index, so its values must stay within 0 to 2. In the middle row a ".zv" file meets ".null"
    // and falls through without effect.
    const auto& kinds = accepted[static_cast<int>(m_RelsMode)];
    // Every model format is accepted where the release accepts models (".obj" stands for all).
    const bool model = std::string(kinds[0]) == ".obj" &&
                       QVMesh::QVCMeshReader::Is_Model_File(files.front());
    // In Release_ZV even a single model opens as a video with one keyframe. The whole list is
    // passed on, although only the first file was checked to be a model.
    if (model && (files.size() > 1 || m_RelsMode == QVEnumRelsMode::Release_ZV)) {
        // Several models are the keyframes of a video.
        if (!Open_Zarvic_Video(files))
            Throw_Debug_Msg("Form1", "OGLPanel_DragDrop", "Read_ZarvicVideo failed");
    } else if (model) {
        if (!Open_Zarvic_Image(files.front())) {
            Throw_Debug_Msg("Form1", "OGLPanel_DragDrop", "Read single obj file failed");
            Show_Open_Failure(files.front());
        }
    } else if (extension == kinds[1]) {
        // Further files dropped along with a ".zv" file are left out.
        if (!Open_Zarvic_Video({files.front()}))
            Throw_Debug_Msg("Form1", "OGLPanel_DragDrop", "Read_ZarvicVideo failed");
    } else if (extension == kinds[2]) {
        Open_Camera(m_OGLPanel, files.front());
    }
}

// The light panel takes view files only, and just the first file dropped. Open_Camera then
// repaints the main view too, as its shading follows this light.
void Form1::OGLLightTrack_DragDrop(const std::vector<std::string>& files)
{
    if (!files.empty() && QVUtils::Lower_Extension(files.front()) == ".view")
        Open_Camera(m_OGLLightTrack, files.front());
}

} // namespace ZarvicImage
