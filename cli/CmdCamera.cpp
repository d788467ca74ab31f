// zarvic camera: writes the default model camera, orbited, as a ".view" file.
#include "app/panel/QVCViewFile.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"

#include <iostream>

namespace ZarvicCli {
namespace {

// Collects the options first and builds the camera afterwards, so the order of --yaw, --zoom and
// the others does not matter and a repeated option keeps its last value.
int Run_Camera(const Args& args)
{
    double yaw = 0.0, pitch = 0.0, zoom = 1.0;
    int width = 726, height = 555;
    std::string output;
    // Without operands, a bare word or "--" ends up as an unknown option.
    Arg_Cursor cursor(args);
    while (!cursor.Done()) {
        const std::string option = cursor.Take();
        // Checked before the value is fetched, so a mistyped last option is reported as unknown
        // and not as lacking a value. It also leaves -o as the one case for the final else below.
        if (option != "--yaw" && option != "--pitch" && option != "--zoom" &&
            option != "--size" && option != "-o")
            return Usage_Error("camera: unknown option '" + option + "'");
        auto value = cursor.Next_Value(option);
        if (!value)
            return EXIT_USAGE;
        bool ok = true;
        if (option == "--yaw")
            ok = Parse_Double(option, *value, yaw);
        else if (option == "--pitch")
            ok = Parse_Double(option, *value, pitch);
        else if (option == "--zoom")
            ok = Parse_Double(option, *value, zoom);
        else if (option == "--size")
            ok = Parse_Size(option, *value, width, height);
        else
            output = *value;
        if (!ok)
            return EXIT_USAGE;
    }
    if (output.empty())
        return Usage_Error("camera: missing -o FILE.view");
    if (!(zoom > 0.0))
        return Usage_Error("--zoom must be greater than 0");

    QVOGLPanel::QVCViewFile view;
    view.Camera = QVOGLPanel::QVCCamera::Default_Model_Camera();
    view.Camera.Orbit(yaw, pitch);
    view.Camera.set_Zoom_Factor(zoom);
    view.Width = width;
    view.Height = height;
    std::string error;
    // A file that cannot be written is a failure of the run, not of the command line, hence the
    // different exit code.
    if (!view.Save(output, &error)) {
        std::cerr << "QVCViewFile::Save: " << error << "\n";
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

const Command_Registration registration{
    {"camera",
     "camera [--yaw D] [--pitch D] [--zoom F] [--size WxH] -o FILE.view   write an orbited default camera",
     Run_Camera}};

} // namespace
} // namespace ZarvicCli
