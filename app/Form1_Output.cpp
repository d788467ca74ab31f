// Form1: writing what the main view shows to picture files.
#include "app/Form1.h"

#include "app/QVCVectorizer.h"
#include "image/QVCRasterFile.h"
#include "utils/QVAtomicFile.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVFileExtension.h"
#include "utils/Throw_Debug_Msg.h"

#include <GL/glew.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace ZarvicImage {

namespace fs = std::filesystem;
using QVUtils::Lower_Extension;

namespace {

// potrace back end for an output name; EPS unless the extension asks for SVG or PDF.
std::string Backend_For(const fs::path& path)
{
    // The result is compared with its dot, so ".svg" matches and "svg" would not. A name without
    // an extension falls through to EPS.
    const std::string ext = Lower_Extension(path.string());
    if (ext == ".svg")
        return "svg";
    if (ext == ".pdf")
        return "pdf";
    return "eps";
}

// The whole picture is encoded in memory before the file is touched, so a failed encoding leaves
// whatever stood at the path as it was. An encoding error gets the path put in front; a write
// error is passed on as the writer worded it.
bool Write_Encoded(const std::string& path, const cv::Mat& image, const std::string& format,
                   std::string& error)
{
    std::string bytes;
    if (!QVCRasterFile::Encode(image, format, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    return QVUtils::Write_File_Atomically(path, bytes, &error);
}

// Draws with the captured camera in its viewport and puts the matrices back afterwards.
class Captured_Camera_Scope {
public:
    // Each matrix is pushed on its own stack before the captured one is loaded over it. The
    // viewport is set but not saved, so it stays in force after the scope ends.
    explicit Captured_Camera_Scope(QVUtils::QVCOGLProjector& projector)
    {
        const int* vp = projector.Viewport();
        glViewport(vp[0], vp[1], vp[2], vp[3]);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadMatrixd(projector.ProjectionMatrix());
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(projector.ModelviewMatrix());
    }
    ~Captured_Camera_Scope()
    {
        // glPopMatrix works on the stack of the current matrix mode, so the mode is chosen before
        // each pop. Modelview comes last and is the mode left current, just as after the
        // constructor.
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    // A copy would run the destructor a second time and pop matrices this scope had not pushed.
    Captured_Camera_Scope(const Captured_Camera_Scope&) = delete;
    Captured_Camera_Scope& operator=(const Captured_Camera_Scope&) = delete;
};

// The viewport's pixels in one format, rows from the bottom as OpenGL gives them.
std::vector<unsigned char> Read_Viewport(const int* vp, GLenum format, int channels)
{
    // The width is widened first so that the whole product is computed as size_t. A 1920 by 1080
    // view in three channels takes 6,220,800 bytes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(vp[2]) * vp[3] * channels);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows must be packed without gaps to fit the buffer. With OpenGL's default alignment of 4, a
    // row of 5 RGB pixels would take 16 bytes instead of 15, and the read would run past the end.
    // The pushed client attributes give the caller's packing back.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(vp[0], vp[1], vp[2], vp[3], format, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    return pixels;
}

// True when the captured viewport is big enough to make a picture of; reports otherwise.
bool Valid_Viewport(const int* vp, const char* function)
{
    // Both sides need at least 2 pixels; a size of 0 or 1 on either side is refused before any
    // drawing.
    if (vp[2] > 1 && vp[3] > 1)
        return true;
    Throw_Debug_Msg("Form1", function, "Invalid viewport size");
    return false;
}

} // namespace

// Draws the item in the given mode on white with the captured camera, reads the pixels back and
// turns them into an OpenCV picture. The mode is the caller's, so it may differ from the one the
// view shows. When the viewport is refused, image is left as it was.
bool Form1::Render_For_Output(QVCAppItem* app_item, QVEnumZarvicMode mode, cv::Mat& image)
{
    QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
    const int* vp = projector->Viewport();
    if (!Valid_Viewport(vp, "Save_Image"))
        return false;
    // The panel's context has to be current before the first OpenGL call, which is the viewport
    // set by the camera scope below.
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
    std::vector<unsigned char> rgb;
    {
        Captured_Camera_Scope camera(*projector);
        // Saves the clear colour among other state, so the white set for the picture does not
        // become the background of later repaints.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Render_In_Mode(app_item, mode);
        // The pixels are read straight after drawing, before anything else can draw over them.
        rgb = Read_Viewport(vp, GL_RGB, 3);
        glPopAttrib();
    }
    // Upright and blue-green-red, the order picture files expect.
    const int w = vp[2], h = vp[3];
    image.create(h, w, CV_8UC3);
    for (int i = 0; i < h; ++i) {
        // Rows are taken from the far end: in a picture 480 rows high, row 0 comes from row 479 of
        // the buffer and row 479 from row 0.
        const unsigned char* src = rgb.data() + static_cast<std::size_t>(h - 1 - i) * w * 3;
        unsigned char* dst = image.ptr<unsigned char>(i);
        for (int j = 0; j < w; ++j) {
            dst[j * 3 + 0] = src[j * 3 + 2];
            dst[j * 3 + 1] = src[j * 3 + 1];
            dst[j * 3 + 2] = src[j * 3 + 0];
        }
    }
    return true;
}

// Together with is_Raster_Extension this decides how Write_Picture writes a file. No extension is
// in both lists, and a name without one is in neither.
bool Form1::is_Traced_Extension(const std::string& path)
{
    const std::string ext = Lower_Extension(path);
    return ext == ".eps" || ext == ".svg" || ext == ".pdf";
}

bool Form1::is_Raster_Extension(const std::string& path)
{
    const std::string ext = Lower_Extension(path);
    return ext == ".png" || ext == ".bmp";
}

// Here the extension alone chooses between encoding and tracing, whereas Write_Image goes by the
// drawing mode. On failure the reason is left in error and nothing is reported; that is up to the
// caller.
bool Form1::Write_Picture(const cv::Mat& image, const std::string& path, std::string& error)
{
    if (is_Raster_Extension(path))
        return Write_Encoded(path, image, Lower_Extension(path), error);
    if (is_Traced_Extension(path))
        return Trace_Image(image, fs::path(path), error);
    // The extension is quoted as it was typed, so "a.txt" is answered with "unknown picture type
    // '.txt'" and the list of usable ones.
    error = "unknown picture type '" + fs::path(path).extension().string() +
            "': use .eps, .svg or .pdf (traced) or .png or .bmp (raster)";
    return false;
}

bool Form1::Save_Image(QVCAppItem* app_item, const std::string& path, QVEnumZarvicMode mode,
                       cv::Mat* rendered)
{
    if (!app_item)
        return false;
    cv::Mat image;
    if (!Render_For_Output(app_item, mode, image))
        return false;
    // Assigning a cv::Mat shares the pixels instead of copying them. The caller gets the picture
    // even when writing it fails afterwards.
    if (rendered)
        *rendered = image;
    return Write_Image(image, path, mode);
}

// The drawing mode decides the kind of file: scene and shaded pictures become BMP whatever
// extension was asked for, and the other modes are traced into the format the extension names.
bool Form1::Write_Image(const cv::Mat& image, const std::string& path, QVEnumZarvicMode mode)
{
    const fs::path target(path);
    // A bare file name has an empty parent path, so the current folder stands in: a scene saved as
    // "shot.eps" is written to "./shot.bmp".
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string error;
    std::string written = path;
    bool ok;
    if (mode == QVEnumZarvicMode::Scene || mode == QVEnumZarvicMode::Shaded) {
        // The scene picture is the product: a BMP beside the chosen name.
        written = (dir / target.stem()).string() + ".bmp";
        ok = Write_Encoded(written, image, ".bmp", error);
    } else {
        ok = Trace_Image(image, target, error);
    }
    // The report names the file really attempted, which for a scene is the BMP and not the name
    // passed in.
    if (!ok)
        Report_Save_Failure("Save_Image", written, error);
    return ok;
}

void Form1::Report_Save_Failure(const char* function, const std::string& path,
                                const std::string& error)
{
    // One line with the reason and the file: on stderr without a window, in a message box
    // with one.
    m_SaveError = error;
    Show_Message(std::string("Form1::") + function + ": " + error + " (" +
                 fs::path(path).filename().string() + ")");
}

bool Form1::Trace_Image(const cv::Mat& image, const fs::path& target, std::string& error)
{
    // The bitmap potrace reads gets a name of its own, so no file of the user's is touched;
    // the traced picture replaces the target only once it is complete.
    const std::string bitmap = QVUtils::Temporary_Path_Beside(target.string(), ".bmp");
    const std::string traced = QVUtils::Temporary_Path_Beside(target.string());
    bool ok = Write_Encoded(bitmap, image, ".bmp", error);
    // The back end is chosen from the target's name, because the traced file has only a temporary
    // name at this point.
    if (ok)
        ok = QVCVectorizer::Trace(QVCVectorizer::Find_Potrace(m_AppPath), bitmap, traced,
                                  image.cols, image.rows, 10, Backend_For(target), error);
    // The bitmap is needed by the tracer alone, so it goes whether or not the tracing worked.
    QVUtils::Remove_Temporary(bitmap);
    // Exactly one of the two branches deals with the traced file. After a failure it is removed
    // and the target keeps its old content; a failed commit turns the result into false with its
    // own reason.
    if (ok)
        ok = QVUtils::Commit_Temporary(traced, target.string(), &error);
    else
        QVUtils::Remove_Temporary(traced);
    return ok;
}

// Differs from Save_Image in that nothing is traced and the mode affects the drawing only, not the
// kind of file.
bool Form1::Save_Raster(QVCAppItem* app_item, const std::string& path, QVEnumZarvicMode mode,
                        cv::Mat* rendered)
{
    if (!app_item)
        return false;
    cv::Mat image;
    if (!Render_For_Output(app_item, mode, image))
        return false;
    if (rendered)
        *rendered = image;
    return Write_Raster(image, path);
}

bool Form1::Write_Raster(const cv::Mat& image, const std::string& path)
{
    const std::string ext = Lower_Extension(path);
    std::string error;
    // A name without an extension gets PNG data, but the name itself is not changed: "shot" stays
    // "shot".
    if (!Write_Encoded(path, image, ext.empty() ? ".png" : ext, error)) {
        Throw_Debug_Msg("Form1", "Save_Raster", error);
        return false;
    }
    return true;
}

// The checks on the chosen name come before any drawing, so an unusable choice costs no render.
// Failures go through Report_Save_Failure, which leaves the reason in m_SaveError.
void Form1::ZarvicImg_Save(QVCAppItem* app_item)
{
    if (!app_item || !m_Toolkit)
        return;
    // Cleared before the dialog opens, so that a cancelled save does not leave the reason of an
    // earlier one.
    m_SaveError.clear();
    const std::string path = m_Toolkit->Save_File_Dialog(
        "Save Zarvic Image",
        "Pictures (*.eps *.svg *.pdf *.png *.bmp)|*.eps;*.svg;*.pdf;*.png;*.bmp|"
        "EPS (*.eps)|*.eps|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf|PNG (*.png)|*.png|"
        "BMP (*.bmp)|*.bmp",
        "");
    if (path.empty())
        return;
    const QVEnumZarvicMode mode = app_item->AppProp().Zarvic_Mode();
    std::string error;
    if (!is_Traced_Extension(path) && !is_Raster_Extension(path)) {
        // Called for its error text alone: neither kind of extension matches here, so the empty
        // picture is not used and no file is written.
        Write_Picture(cv::Mat(), path, error);
        Report_Save_Failure("ZarvicImg_Save", path, error);
        return;
    }
    // Write_Picture looks at the extension only and would trace a scene saved as .eps, so the
    // combination is refused here.
    if ((mode == QVEnumZarvicMode::Scene || mode == QVEnumZarvicMode::Shaded) &&
        is_Traced_Extension(path)) {
        Report_Save_Failure("ZarvicImg_Save", path,
                            "scene and shaded pictures are raster pictures: use .png or .bmp");
        return;
    }
    // A zarvic picture is saved as it was made, whatever the view did since; the other
    // drawings show the model as the view has it now.
    cv::Mat image;
    if (mode == QVEnumZarvicMode::Zarvic) {
        if (m_Picture.empty()) {
            Report_Save_Failure("ZarvicImg_Save", path,
                                "there is no zarvic picture yet: generate one first");
            return;
        }
        // Shares the pixels of the kept picture; this is enough because the writing below takes
        // the picture as const.
        image = m_Picture;
    } else if (!Render_For_Output(app_item, mode, image)) {
        Report_Save_Failure("ZarvicImg_Save", path, "the view could not be drawn");
        return;
    }
    if (!Write_Picture(image, path, error))
        Report_Save_Failure("ZarvicImg_Save", path, error);
}

std::string Form1::Frame_File_Name(const std::string& prefix, int frame, const std::string& ext)
{
    char number[16];
    // The number is padded to three digits so that names sort in frame order: prefix "walk_",
    // frame 7 and ".eps" give "walk_007.eps". Frame 1234 keeps its four digits.
    std::snprintf(number, sizeof number, "%03d", frame);
    return prefix + number + ext;
}

bool Form1::ZarvicVideo_Save(QVCAppItem* app_item)
{
    if (!app_item || !m_Toolkit)
        return false;
    const std::string path =
        m_Toolkit->Save_File_Dialog("Save Zarvic Images", "eps files (*.eps)|*.eps", "");
    if (path.empty())
        return false;
    const fs::path chosen(path);
    const fs::path dir = chosen.parent_path();
    const std::string name = chosen.stem().string();
    // These prefixes tell ZarvicVideo_Playback where to record. Choosing "out/walk.eps" gives
    // "out/walk_" for the zarvic pictures and "out/scn_walk_" for the scene ones, both with
    // ".eps".
    m_ZarvicImgExt = chosen.extension().string();
    m_ZarvicImgPath = (dir / (name + "_")).string();
    m_ScnImgPath = (dir / ("scn_" + name + "_")).string();

    // Makes the next frame start from new decals and the first-frame sampler instead of carrying
    // on from the frame last made.
    app_item->First_Frame() = true;
    app_item->Record() = true;
    // With looping off, Timer_Tick stops at the last frame and ends the recording there.
    if (QVCMeshItem* item = app_item->CurMeshItem())
        item->AnimeProp().set_Loop(false);
    // ZarvicVideo_Playback makes a zarvic picture only in the Develop and Zarvic views, so the
    // mode is set before frame 0 is requested.
    app_item->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Zarvic);
    m_Toolkit->Set_Command_Checked(QVCommands::Record, true);
    // Frame 0 is made and saved now; "Play" then makes and saves the others.
    QVCMeshItem* item = app_item->CurMeshItem();
    if (item && item->Mesh() && item->Mesh()->Total_Frames() > 0)
        ZarvicVideo_Playback(app_item, item, QVEnumPlaybackMode::Start);
    m_Toolkit->Set_Command_Picture(QVCommands::Play, "play");
    // Playback is left paused. The flag has to agree with the stopped timer, or the next click on
    // "Play" would stop it again instead of starting it.
    m_Toolkit->Stop_Timer();
    m_TimerRunning = false;
    return true;
}

void Form1::MenuSavImg_Click()
{
    QVCAppItem* app_item = mp_AppItem.get();
    if (!app_item)
        return;
    if (app_item->AppProp().App_Mode() == QVEnumAppMode::Zarvic_Image)
        ZarvicImg_Save(app_item);
    else if (app_item->AppProp().App_Mode() == QVEnumAppMode::Zarvic_Video)
        ZarvicVideo_Save(app_item);
}

// Makes a one-channel picture that is 255 where the subjects are seen and 0 elsewhere. The shapes
// are collected in the stencil buffer, so shading and colours have no influence on the result.
bool Form1::Render_Object_Mask(QVCAppItem* app_item, cv::Mat& mask)
{
    if (!app_item)
        return false;
    QVUtils::QVCOGLProjector* projector = QVUtils::QVCOGLProjector::InstancePtr();
    const int* vp = projector->Viewport();
    if (!Valid_Viewport(vp, "Render_Object_Mask"))
        return false;
    if (m_OGLPanel)
        m_OGLPanel->Make_Current();
    std::vector<unsigned char> stencil;
    {
        Captured_Camera_Scope camera(*projector);
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                     GL_ENABLE_BIT | GL_LIGHTING_BIT);
        glClearStencil(0);
        glClearDepth(1.0);
        glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_STENCIL_TEST);
        // Every fragment passes the stencil test, and one that also passes the depth test writes
        // 1. Pixels no mesh reaches keep the 0 from the clear.
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // Colour writing is off, so the picture in the colour buffer is not disturbed; glPopAttrib
        // turns it on again if it was on before.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (QVCMeshItem* item : app_item->Subjects())
            if (item->Mesh())
                item->Mesh()->Render();
        stencil = Read_Viewport(vp, GL_STENCIL_INDEX, 1);
        glPopAttrib();
    }
    const int w = vp[2], h = vp[3];
    mask.create(h, w, CV_8UC1);
    for (int i = 0; i < h; ++i) {
        const unsigned char* src = stencil.data() + static_cast<std::size_t>(h - 1 - i) * w;
        unsigned char* dst = mask.ptr<unsigned char>(i);
        // Any value other than 0 becomes 255. Rows are flipped as in Render_For_Output, so mask
        // and picture line up pixel for pixel.
        for (int j = 0; j < w; ++j)
            dst[j] = src[j] ? 255 : 0;
    }
    return true;
}

bool Form1::Save_Object_Mask(QVCAppItem* app_item, const std::string& path)
{
    cv::Mat mask;
    if (!Render_Object_Mask(app_item, mask))
        return false;
    std::string error;
    // The data is PNG whatever extension the path has.
    if (!Write_Encoded(path, mask, ".png", error)) {
        Throw_Debug_Msg("Form1", "Save_Object_Mask", error);
        return false;
    }
    return true;
}

} // namespace ZarvicImage
