#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ZarvicImage {

class QVCPropertyObject;

// Names of the window's toolbars and commands, shared by Form1 and the toolkits.
namespace QVCommands {
constexpr const char* File_Toolbar = "File Operations";
constexpr const char* ZI_Toolbar = "ZI Toolbar";
constexpr const char* ZV_Toolbar = "ZV Toolbar";
constexpr const char* Save_Image = "MenuSavImg";
constexpr const char* Record = "Record";
constexpr const char* Play = "Play";
constexpr const char* App_Status = "App"; // the status label of progress texts
} // namespace QVCommands

// What Form1's logic needs from a desktop toolkit. The window implements it with widgets;
// headless runs and tests implement it without a display.
class QVIToolkit {
public:
    virtual ~QVIToolkit() = default;

    // A message box; headless: one line on the error stream.
    virtual void Show_Message(const std::string& text, const std::string& caption) = 0;
    // File dialogs; an empty result means cancelled.
    virtual std::vector<std::string> Open_File_Dialog(const std::string& title,
                                                      const std::string& filter,
                                                      bool multiple) = 0;
    virtual std::string Save_File_Dialog(const std::string& title, const std::string& filter,
                                         const std::string& suggested_name) = 0;
    // Menu and toolbar commands by name.
    virtual void Set_Command_Visible(const std::string& command, bool visible) = 0;
    virtual void Set_Command_Enabled(const std::string& command, bool enabled) = 0;
    virtual void Set_Command_Text(const std::string& command, const std::string& text) = 0;
    virtual void Set_Command_Checked(const std::string& command, bool checked) = 0;
    virtual void Set_Command_Picture(const std::string& command, const std::string& picture) = 0;
    // Toolbars: place one right after another, then lay them all out again.
    virtual void Place_Toolbar_After(const std::string& toolbar, const std::string& after) = 0;
    virtual void Layout_Toolbars() = 0;
    virtual void Set_Window_Title(const std::string& title) = 0;
    // Points the property form with this caption at an object, if that form is shown.
    virtual void Refresh_Property_Form(const std::string& caption, QVCPropertyObject* object,
                                       int width, int height) = 0;
    // Status strip.
    virtual void Set_Status(const std::string& label, const std::string& text) = 0;
    virtual void Set_Progress(int percent) = 0;
    // The frame slider under "Play": its range, its position (which must not call back into
    // Form1) and the text beside it.
    virtual void Set_Slider_Range(int minimum, int maximum) = 0;
    virtual void Set_Slider_Value(int value) = 0;
    virtual void Set_Slider_Text(const std::string& text) = 0;
    // The playback timer.
    virtual void Start_Timer(int interval_ms) = 0;
    virtual void Stop_Timer() = 0;
    // Runs a call on the user-interface thread (from a worker thread).
    virtual void Post(std::function<void()> call) = 0;
};

} // namespace ZarvicImage
