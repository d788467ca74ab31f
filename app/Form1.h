#pragma once

#include "app/QVCAppItem.h"
#include "app/XBTexture.h"
#include "param/QVCAIOProp.h"
#include "param/QVCIOProp.h"
#include "app/QVCImageStages.h"
#include "param/QVCZIParam.h"
#include "param/QVCZVParam.h"
#include "app/QVIToolkit.h"
#include "app/panel/QVOGLPanelControl.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

namespace ZarvicImage {

// The main window's logic, free of any toolkit: it owns the application item and the
// user-level parameter sets, runs the pipeline and reaches the window only through the
// GL panel and the toolkit interface.
class Form1 {
public:
    // The main view and the light panel (which may be null where no light panel exists).
    Form1(QVOGLPanel::QVOGLPanelControl* panel, QVOGLPanel::QVOGLPanelControl* light_panel,
          QVIToolkit* toolkit);
    virtual ~Form1();

    // Start-up: application path, reseeding, read options and the splat pictures.
    void Form_Init();

    // Items and loading.
    QVCAppItem* Create_AppItem(QVEnumAppMode mode);
    void Active_AppItem(QVCAppItem* app_item);
    // A mesh of more than max_faces faces (0: no limit) is simplified right after reading.
    QVCMeshItem* Create_MeshItem(const std::string& path, const QVCIOProp* options,
                                 QVEnumMeshType type, std::size_t max_faces = 0);
    void Read_Model(QVCAppItem* app_item, const QVCIOProp* options, const std::string& path,
                    std::size_t max_faces = 0);
    bool Read_ZarvicImage(const QVCIOProp* options, const std::string& path);
    void Create_Textures(const std::vector<std::string>& paths);
    // The "open model" command: the image read options, then Read_ZarvicImage. `adjust` may
    // change the read options first (the command line's IOProp settings); its false stops.
    bool Open_Zarvic_Image(const std::string& path,
                           const std::function<bool(QVCIOProp&)>& adjust = {});
    void MenuOpnZI_Click();
    // Why the last model could not be opened: the reader's own report line.
    const std::string& Open_Error() const { return m_OpenError; }

    // Video: a ".zv" file or a list of ".obj" keyframes becomes a video item; the first keyframe
    // is read at once, the others on a worker thread (Read_Animation) that reports through
    // the toolkit's posted calls. The video toolbar is enabled when the worker is done.
    bool Read_ZarvicVideo(const QVCAIOProp* options, const std::vector<std::string>& paths);
    // `first_notes` are what reading the first keyframe as the model said.
    void Read_Animation(QVCAppItem* app_item, const QVCAIOProp& options,
                        const std::vector<std::string>& paths, unsigned long generation,
                        const std::vector<std::string>& first_notes);
    // The "open video" command: the video read options, then Read_ZarvicVideo; without a
    // camera file and with g_Frame_Model on, Video_Default_View.
    bool Open_Zarvic_Video(const std::vector<std::string>& paths);
    void MenuOpnZV_Click();
    // Waits for the keyframe reader (if one runs); its final calls are still only posted.
    void Wait_Animation();
    bool Animation_Loading() const { return m_AnimeLoading; }
    // Keyframes the last reader skipped, one line each naming the file and the reason.
    const std::vector<std::string>& Animation_Skipped() const { return m_AnimeSkipped; }
    // What the last Read_ZarvicVideo found wrong with a ".zv" file ("FILE line N: reason") or
    // with the first keyframe ("cannot read keyframe FILE:LINE: reason").
    const std::string& Video_Error() const { return m_VideoError; }
    // The ".zv" file the current video was read from; empty for a list of keyframes.
    const std::string& Video_File() const { return m_VideoFile; }

    // The five stages of one video frame: random splats on the first frame, moved splats after.
    bool ZarvicVideo_Create(QVCAppItem* app_item, QVCMeshItem* mesh_item, bool first_frame);
    bool ZarvicVideo_Sample(QVCMeshItem* mesh_item, bool first_frame);
    bool ZarvicVideo_Parameterize(QVCMeshItem* mesh_item);
    bool ZarvicVideo_Texture(QVCAppItem* app_item, QVCMeshItem* mesh_item);
    bool ZarvicVideo_Analyze(QVCMeshItem* mesh_item);
    bool ZarvicVideo_Stamp(QVCAppItem* app_item, QVCMeshItem* mesh_item);
    // Tangent frames for the shown frame, then ZarvicVideo_Create with First_Frame (which is
    // cleared afterwards, also after a failure).
    bool ZarvicVideo_Make_Frame(QVCAppItem* app_item, QVCMeshItem* mesh_item);
    // Steps the animation, makes the frame unless the view shows the scene, records it.
    void ZarvicVideo_Playback(QVCAppItem* app_item, QVCMeshItem* mesh_item,
                              QVEnumPlaybackMode mode);
    bool Last_Frame_Made() const { return m_LastFrameOk; }
    // Recording prefixes (normally chosen by ZarvicVideo_Save).
    void set_Record_Prefixes(const std::string& zarvic, const std::string& ext,
                             const std::string& scene);

    // The video toolbar, the slider and the playback timer.
    void ToolBarStartBtn_Click();
    void ToolBarRewBtn_Click();
    void ToolBarPlayBtn_Click();
    void ToolBarRecBtn_Click();
    void ToolBarEndBtn_Click();
    void ToolBarFwdBtn_Click();
    void AnimeSlider_ValueChanged(int value);
    void Timer_Tick();
    bool Timer_Running() const { return m_TimerRunning; }

    // Scene rendering: the main view's paint handler and the four drawings.
    void OGLPanel_Paint();
    void Render_AppItem(QVCAppItem* app_item);
    void Render_Zarvic(QVCAppItem* app_item);
    // What a repaint nobody reads leaves behind, without drawing: the zarvic display settings,
    // or the meshes' shading and importance.
    void Prepare_Unread(QVCAppItem* app_item, QVEnumZarvicMode mode);
    void Render_Scene(QVCAppItem* app_item);
    // The object in one grey, Lambert-lit per pixel by the shading light (see QVCShadedRender).
    void Render_Shaded(QVCAppItem* app_item);
    // One of the four drawings above.
    void Render_In_Mode(QVCAppItem* app_item, QVEnumZarvicMode mode);
    void OGLLightTrack_Load();
    void OGLLightTrack_Paint();
    // Puts the light panel's light where it stands without a light file: at the eye of the
    // view the model is framed from (the default direction, or across a thin model's thin
    // axis), orbited by yaw and pitch degrees (QVCCamera::Orbit), then turned from that eye by
    // g_Light_Yaw and g_Light_Pitch. With both 0, or g_Classic on, the light stays at the eye
    // of the default direction (orbited), whatever the framing.
    void Default_Light(double yaw = 0.0, double pitch = 0.0);
    // The light of a view orbited by yaw and pitch degrees, so that the side seen is lit as the
    // front was: the default light placed for that view, or a light read from a file
    // (own_light) turned with the view. `framed`: the view is the model's framing, not a
    // camera file's or the default camera.
    void Light_For_View(bool framed, bool own_light, double yaw, double pitch);

    // The object's pixels in the view with the captured camera: 255 on the object, 0 elsewhere,
    // rows from the top.
    bool Render_Object_Mask(QVCAppItem* app_item, cv::Mat& mask);
    // The same mask as a PNG file.
    bool Save_Object_Mask(QVCAppItem* app_item, const std::string& path);

    // Output: the view drawn on white with the captured camera, upright, blue-green-red.
    bool Render_For_Output(QVCAppItem* app_item, QVEnumZarvicMode mode, cv::Mat& image);
    // Zarvic and Develop pictures are traced by potrace into the target (EPS, or SVG/PDF by
    // extension); a Scene or Shaded picture is written as a BMP beside the target name.
    // The drawn raster is also left in *rendered when asked for.
    bool Save_Image(QVCAppItem* app_item, const std::string& path, QVEnumZarvicMode mode,
                    cv::Mat* rendered = nullptr);
    // The raster of the view in the format of the extension (.png, .bmp).
    bool Save_Raster(QVCAppItem* app_item, const std::string& path, QVEnumZarvicMode mode,
                     cv::Mat* rendered = nullptr);
    // What Save_Image and Save_Raster write, for a picture already drawn.
    bool Write_Image(const cv::Mat& image, const std::string& path, QVEnumZarvicMode mode);
    bool Write_Raster(const cv::Mat& image, const std::string& path);
    void ZarvicImg_Save(QVCAppItem* app_item);
    // Writes a picture in the format its file name's extension names: .eps, .svg and .pdf are
    // traced by potrace, .png and .bmp are written as they are. Any other extension is refused.
    bool Write_Picture(const cv::Mat& image, const std::string& path, std::string& error);
    static bool is_Traced_Extension(const std::string& path);
    static bool is_Raster_Extension(const std::string& path);
    // Why the last save failed, or empty.
    const std::string& Save_Error() const { return m_SaveError; }
    // Chooses where recorded video frames go and switches recording on; the frames are written
    // while the video plays.
    bool ZarvicVideo_Save(QVCAppItem* app_item);
    // The file of a recorded frame: prefix, the frame number in at least three digits, extension.
    static std::string Frame_File_Name(const std::string& prefix, int frame, const std::string& ext);
    const std::string& ZarvicImgPath() const { return m_ZarvicImgPath; }
    const std::string& ZarvicImgExt() const { return m_ZarvicImgExt; }
    const std::string& ScnImgPath() const { return m_ScnImgPath; }
    void MenuSavImg_Click();

    // A data file (e.g. "data/circle.png") under the application path, else beside the
    // program; the first candidate when none exists.
    std::string Find_Data_File(const std::string& relative) const;

    // Pipeline driver: the five stages of one zarvic image.
    bool ZarvicImg_Create(QVCAppItem* app_item, QVCMeshItem* mesh_item);
    bool ZarvicImg_Sample(QVCMeshItem* mesh_item);
    bool ZarvicImg_Parameterize(QVCMeshItem* mesh_item);
    bool ZarvicImg_Texture(QVCAppItem* app_item, QVCMeshItem* mesh_item);
    bool ZarvicImg_Analyze(QVCMeshItem* mesh_item);
    bool ZarvicImg_Stamp(QVCAppItem* app_item, QVCMeshItem* mesh_item);

    // The generate command.
    void ToolBarExecuBtn_Click();
    // The zarvic picture the last successful run made, drawn with the camera and view size of
    // that run; empty before one. Saving a zarvic picture writes exactly this.
    const cv::Mat& Picture() const { return m_Picture; }
    // Whether the view still has the camera and size the picture was made with. When not, the
    // view shows the model instead of the picture and the status says the picture is out of date.
    bool Picture_Current() const { return !m_Picture.empty() && !m_PictureStale; }
    // Whether the last generate command ran every stage.
    bool Last_Run_Succeeded() const { return m_LastRunOk; }
    // Asked between the stages of a picture; true stops the run. A stopped run leaves the
    // previous picture: the view shows it (while its camera is current) and saving writes it.
    std::function<bool()> Cancel_Requested;
    bool Last_Run_Cancelled() const { return m_LastRunCancelled; }
    // Whether the generate command prints the timer lines (the window always does).
    bool& Show_Timing() { return m_ShowTiming; }

    // Copy between the active user-level set and the item's parameter tree; nothing happens
    // without an application item that has a current mesh item.
    void Param_Sys2App(QVCAppItem* app_item);
    void Param_App2Sys(QVCAppItem* app_item);

    // Window commands without a pipeline stage: a value changed in a property form (the
    // object shown by the form), camera and light files, files dropped on the panels.
    void InputForm_PropertyChanged(QVCPropertyObject* changed);
    bool Open_Camera(QVOGLPanel::QVOGLPanelControl* panel, const std::string& path);
    bool Save_Camera(QVOGLPanel::QVOGLPanelControl* panel, const std::string& path);
    void MenuOpnCam_Click();
    void MenuSavCam_Click();
    void MenuOpnLight_Click();
    void MenuSavLight_Click();
    void OGLPanel_DragDrop(const std::vector<std::string>& files);
    void OGLLightTrack_DragDrop(const std::vector<std::string>& files);
    // Which file kinds the main view accepts when dropped.
    QVEnumRelsMode& RelsMode() { return m_RelsMode; }

    QVCAppItem* AppItem() const { return mp_AppItem.get(); }
    void set_AppItem(QVCAppItem* item) { mp_AppItem.reset(item); }
    QVCZIParam& ZIParam() { return *mp_ZIParam; }
    QVCZVParam& ZVParam() { return *mp_ZVParam; }
    QVCImageStages& Image_Stages() { return m_ImageStages; }
    QVCVideoStages& Video_Stages() { return m_VideoStages; }
    QVCIOProp& IOProp() { return *mp_IOProp; }
    QVCAIOProp& AIOProp() { return *mp_AIOProp; }
    const std::vector<std::unique_ptr<XBImage::XBTexture>>& TextureList() const
    {
        return mp_TextureList;
    }
    const std::string& AppPath() const { return m_AppPath; }
    QVOGLPanel::QVOGLPanelControl* OGLLightTrack() const { return m_OGLLightTrack; }
    QVOGLPanel::QVOGLPanelControl* OGLPanel() const { return m_OGLPanel; }
    QVIToolkit* Toolkit() const { return m_Toolkit; }

private:
    // A camera file beside the model: read when it parses, a warning line when it does not.
    bool Read_Camera_Beside(QVOGLPanel::QVOGLPanelControl* panel, const std::string& path);
    // The current model's points that a face uses (all of them when none is used), or none
    // without a model or with g_Frame_Model off or g_Classic on.
    std::vector<QVUtils::Vec3d> Framing_Points() const;
    // The main view's default camera turned by Pose_Video_Camera, and the light placed for it
    // when nobody turned it since it was placed.
    void Video_Default_View();

public:
    // Whether the last opened model or video brought its own camera file (a video: its .zv
    // file's, or KEY0.view beside its first keyframe).
    bool Camera_Beside_Loaded() const { return m_CameraBeside; }
    // Whether the last opened image model brought its own light file.
    bool Light_Beside_Loaded() const { return m_LightBeside; }
    // The main view's camera for the current model without a camera file: framing it when
    // g_Frame_Model is on (and g_Classic off), else the default camera; either seen from a
    // direction orbited by yaw and pitch degrees (QVCCamera::Orbit) when they are not 0.
    void Model_Camera(double yaw = 0.0, double pitch = 0.0);
    // The camera the current item opened with when it had no camera file: a video's turned
    // default camera (Video_Default_View), a model's framing (Model_Camera); a light nobody
    // turned since it was placed follows, as on opening.
    void Reset_Camera();
    // Places again, for the view just framed, a light nobody turned since it was placed, as
    // opening a model does; a light the user turned stays.
    void Place_Untouched_Light();
    // A video's default camera turned to the direction a still of the current model is
    // framed from (Model_Camera: z up, long side, thin axis, box turn), kept at its distance
    // from its aim, with the light then placed for that view by Light_For_View(true, ...).
    // False, the camera untouched, when that is the default direction, with g_Frame_Model off
    // or g_Classic on.
    bool Pose_Video_Camera();

private:
    void Show_Message(const std::string& text) const;
    void Show_Open_Failure(const std::string& path);
    // One line on stderr and one message naming the file and the reason.
    void Report_Save_Failure(const char* function, const std::string& path,
                             const std::string& error);
    void Keep_Picture(QVCAppItem* app_item);
    void Forget_Picture();
    void Draw_Kept_Picture() const;
    // Compares the camera just captured with the picture's; says so in the status strip when
    // that changes.
    void Check_Picture_View();
    bool Trace_Image(const cv::Mat& image, const std::filesystem::path& target,
                     std::string& error);

    QVOGLPanel::QVOGLPanelControl* m_OGLPanel;      // not owned
    QVOGLPanel::QVOGLPanelControl* m_OGLLightTrack; // not owned
    QVIToolkit* m_Toolkit;                     // not owned
    std::unique_ptr<QVCAppItem> mp_AppItem;
    std::unique_ptr<QVCZIParam> mp_ZIParam;
    std::unique_ptr<QVCZVParam> mp_ZVParam;
    QVCImageStages m_ImageStages;
    QVCVideoStages m_VideoStages;
    std::thread m_AnimeWorker;
    std::atomic<bool> m_AnimeLoading{false};
    unsigned long m_AnimeGeneration = 0;      // which video item posted calls belong to
    std::vector<std::string> m_AnimeSkipped;  // written by the worker, read after Wait_Animation
    std::string m_VideoError;
    std::string m_VideoFile;
    bool m_AnimeSliderSuspend = false;
    bool m_TimerRunning = false;
    bool m_LastFrameOk = false;
    std::string m_AppPath;
    std::string m_ZarvicImgPath; // prefix of recorded zarvic frames: D/N_
    std::string m_ZarvicImgExt;  // their extension, with its dot
    std::string m_ScnImgPath;    // prefix of recorded scene frames: D/scn_N_
    bool m_LastRunOk = false;
    cv::Mat m_Picture;
    double m_PictureModelview[16] = {};
    double m_PictureProjection[16] = {};
    int m_PictureViewport[4] = {0, 0, 0, 0};
    bool m_PictureStale = false;
    bool m_LastRunCancelled = false;
    // The view draws the kept picture, not the item's stamps (which a stopped run left half made).
    bool m_ShowKeptPicture = false;
    std::string m_SaveError;
    std::string m_OpenError;
    bool m_CameraBeside = false;
    bool m_LightBeside = false;
    // The switches that place the default light (g_Classic, g_Light_Yaw, g_Light_Pitch), as
    // they are and as the light was last placed with: the window places it again when they
    // change, and leaves a light the user turned alone otherwise.
    using Light_Switches = std::tuple<bool, double, double>;
    static Light_Switches Current_Light_Switches();
    Light_Switches m_LightPlaced{};
    // The axes of the framing the main view shows (the default direction's when its camera
    // came from a file or framing is off), and the light the default placement last made:
    // opening a model moves a light nobody turned to the new framing.
    QVOGLPanel::QVCCamera::View_Axes m_FramedAxes;
    QVOGLPanel::QVCCamera m_PlacedLight;
    // The switches that decide a model's framing (g_Frame_Model, g_Classic, the turns and
    // g_Eye_Pitch, g_Find_Up, g_Mirror_Up, g_Long_Side), as the main view was last framed with,
    // and the camera that framing made: the window frames the model again when they change,
    // and leaves a view the user moved alone.
    using Framing_Switches = std::tuple<bool, bool, double, double, double, bool, bool, bool>;
    static Framing_Switches Current_Framing_Switches();
    void Remember_Framing();
    void Frame_Again();
    Framing_Switches m_FramingPlaced{};
    QVOGLPanel::QVCCamera m_PlacedCamera;
    bool m_ShowTiming = true;
    std::unique_ptr<QVCIOProp> mp_IOProp;
    std::unique_ptr<QVCAIOProp> mp_AIOProp;
    std::vector<std::unique_ptr<XBImage::XBTexture>> mp_TextureList;
    QVCColor m_SubColor = QVCColor::From_RGB(255, 255, 255);
    QVCColor m_GrdColor = QVCColor::From_RGB(240, 240, 240);
    QVEnumRelsMode m_RelsMode = QVEnumRelsMode::Release_Full;
};

} // namespace ZarvicImage
