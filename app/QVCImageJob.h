#pragma once

#include "image/QVCEmergenceReport.h"
#include "param/QVEnums.h"
#include "utils/QVCOffscreenContext.h"
#include "utils/QVClassic.h"
#include "utils/QVFileRoles.h"

#include <map>
#include <string>
#include <vector>

namespace ZarvicImage {

// One zarvic picture made without a window: what the window's user does by hand (open a
// model, place camera and light, set parameters, generate, save), driven through Form1 with
// offscreen panels.
//
// Both panels draw with one OpenGL context, and a job object keeps it from one picture to the
// next (making a context is the dearest part of a small picture). Each picture starts from
// what a new process has: new panels and window logic, the OpenGL state of a new context,
// the random generator and the process-wide switches as they were when the job was made, an
// empty timer.
class QVCImageJob {
public:
    struct Options {
        std::string Model;
        std::string Output;              // .eps .svg .pdf (potrace) or .png .bmp (raster)
        std::string View_File;           // empty: MODEL.view beside the model, if present
        std::string Light_File;          // empty: MODEL_light.view beside the model, if present
        int Width = 726;
        int Height = 555;
        bool Has_Difficulty = false;
        QVEnumDifficulty Difficulty = QVEnumDifficulty::Easy;
        QVEnumZarvicMode Mode = QVEnumZarvicMode::Zarvic;
        std::vector<std::string> Settings; // PATH=VALUE
        unsigned int Seed = 1024;
        std::string Mask_File;           // the object's ground-truth mask, PNG
        bool Show_Timing = false;
        // Also measure the picture against the object's mask and the shaded render of the
        // same view (QVCEmergenceReport).
        bool Report = false;
        // Degrees the camera and the light turn about the model (QVCCamera::Orbit): the model
        // framed anew from there when it has no camera file, else that camera orbited.
        double Yaw = 0.0;
        double Pitch = 0.0;
    };

    enum Status { DONE = 0, FAILED = 1, BAD_INPUT = 2 };

    struct Result {
        Status Code = DONE;
        std::string Message;                     // why, when not DONE
        std::size_t Decals = 0;
        std::map<std::string, double> Seconds;   // timer labels of the run
        bool Has_Report = false;
        QVCEmergenceReport::Figures Report;
    };

    // Checks what can be checked before any work (formats, files, settings); BAD_INPUT with a
    // reason. No output may name an input or another output.
    static Result Check(const Options& options);
    // Only the last check: empty, or the line saying which output names which file.
    static std::string Check_Files(const Options& options);
    // The files a picture reads (the camera files beside the model included) and writes.
    static void File_Roles(const Options& options, std::vector<QVUtils::QVCFileRole>& inputs,
                           std::vector<QVUtils::QVCFileRole>& outputs);
    // One picture with a job of its own: what `zarvic image` runs.
    static Result Run(const Options& options);

    QVCImageJob();
    // One picture with this job's context, made on the first call.
    Result Make(const Options& options);
    // For a job making many pictures: the last model read is kept in memory, and a later
    // picture of the same unchanged file copies it instead of reading it again
    // (QVCIOManager::Keep_Last_Read). Off by default: it holds a second copy of the mesh.
    static void Keep_Last_Model(bool keep);

private:
    bool Prepare_Context(std::string& error);
    void Restore_Process_State() const;

    QVUtils::QVCOffscreenContext m_Context;
    bool m_Fix_Rand;
    QVUtils::Picture_Switches m_Switches;
};

} // namespace ZarvicImage
