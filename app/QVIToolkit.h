#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ZarvicImage {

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
    // Status strip.
    virtual void Set_Status(const std::string& label, const std::string& text) = 0;
    virtual void Set_Progress(int percent) = 0;
    // The playback timer.
    virtual void Start_Timer(int interval_ms) = 0;
    virtual void Stop_Timer() = 0;
    // Runs a call on the user-interface thread (from a worker thread).
    virtual void Post(std::function<void()> call) = 0;
};

} // namespace ZarvicImage
