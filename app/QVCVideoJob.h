#pragma once

#include "param/QVEnums.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ZarvicImage {

// A zarvic video made without a window: what the window's user does (open a ".zv" file or
// keyframe models, place the camera, set parameters, play while recording), driven through
// Form1 with offscreen panels. Frames go to one file each (a name pattern with one printf
// integer conversion) or, streamed, into an .mp4 or .gif.
class QVCVideoJob {
public:
    struct Options {
        std::vector<std::string> Inputs; // one .zv file, or .obj keyframes in order
        std::string Output;              // pattern (.eps .svg .pdf .png .bmp) or .mp4 / .gif
        std::string View_File;           // empty: the .zv file's camera, else KEY0.view
        std::string Light_File;          // empty: KEY0_light.view, if present
        int Width = 726;
        int Height = 555;
        bool Has_Difficulty = false;
        QVEnumDifficulty Difficulty = QVEnumDifficulty::Easy;
        std::vector<std::string> Settings; // PATH=VALUE
        unsigned int Seed = 1024;
        std::string Mask_Pattern;        // per-frame object masks, .png
        std::string Scene_Pattern;       // per-frame scene pictures, .png or .bmp
        bool Has_Range = false;
        int First = 0, Last = 0;         // frames made, both included
        double Fps = 0.0;                // 0: 1000 / Time_Interval
        // Degrees the camera and the light turn about the model (QVCCamera::Orbit): the
        // camera file's camera, or the default one.
        double Yaw = 0.0;
        double Pitch = 0.0;
    };

    enum Status { DONE = 0, FAILED = 1, BAD_INPUT = 2 };

    struct Result {
        Status Code = DONE;
        std::string Message;
        int Frames = 0;                 // frames written
        int Total_Frames = 0;           // frames of the animation
        int First = 0, Last = -1;
        double Fps = 0.0;
        double Seconds = 0.0;           // the whole frame loop
        std::map<std::string, double> Stage_Medians; // seconds per frame, by timer label
    };

    // Called after each frame: frames done, frames to do, seconds since the first frame began.
    using Progress = std::function<void(int done, int total, double seconds)>;

    // Checks what can be checked before any work: names, patterns, files, the .zv file.
    static Result Check(const Options& options);
    static Result Run(const Options& options, const Progress& progress = {});

    // The file name of frame n for a pattern with one integer conversion (%d, %03d, ...).
    static bool is_Frame_Pattern(const std::string& pattern);
    static std::string Frame_Name(const std::string& pattern, int frame);
};

} // namespace ZarvicImage
