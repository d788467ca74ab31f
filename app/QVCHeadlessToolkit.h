#pragma once

#include "app/QVIToolkit.h"

#include <deque>
#include <map>
#include <mutex>

namespace ZarvicImage {

// The toolkit of runs without a window: message boxes become error lines, dialogs answer
// with the paths given in advance, and posted calls wait until Run_Posted.
class QVCHeadlessToolkit : public QVIToolkit {
public:
    void Show_Message(const std::string& text, const std::string& caption) override;
    std::vector<std::string> Open_File_Dialog(const std::string& title, const std::string& filter,
                                              bool multiple) override;
    std::string Save_File_Dialog(const std::string& title, const std::string& filter,
                                 const std::string& suggested_name) override;
    void Set_Command_Visible(const std::string& command, bool visible) override;
    void Set_Command_Enabled(const std::string& command, bool enabled) override;
    void Set_Command_Text(const std::string& command, const std::string& text) override;
    void Set_Command_Checked(const std::string& command, bool checked) override;
    void Set_Command_Picture(const std::string& command, const std::string& picture) override;
    void Place_Toolbar_After(const std::string& toolbar, const std::string& after) override;
    void Layout_Toolbars() override;
    void Set_Window_Title(const std::string& title) override;
    void Refresh_Property_Form(const std::string& caption, QVCPropertyObject* object, int width,
                               int height) override;
    void Set_Status(const std::string& label, const std::string& text) override;
    void Set_Progress(int percent) override;
    void Set_Slider_Range(int minimum, int maximum) override;
    void Set_Slider_Value(int value) override;
    void Set_Slider_Text(const std::string& text) override;
    void Start_Timer(int interval_ms) override;
    void Stop_Timer() override;
    void Post(std::function<void()> call) override;

    // Answers of the next dialogs, in order.
    std::deque<std::vector<std::string>> Open_Answers;
    std::deque<std::string> Save_Answers;

    // What the window would show.
    std::vector<std::string> Messages;
    std::map<std::string, bool> Visible;
    std::map<std::string, bool> Enabled;
    std::map<std::string, std::string> Texts;
    std::map<std::string, bool> Checked;
    std::map<std::string, std::string> Pictures;
    std::map<std::string, std::string> Toolbar_Placed_After;
    std::string Title;
    // Forms shown by the user; Refresh_Property_Form updates only these.
    std::map<std::string, QVCPropertyObject*> Shown_Forms;
    std::map<std::string, std::string> Status;
    int Progress = 0;
    int Timer_Interval = 0; // 0 while stopped
    int Slider_Minimum = 0, Slider_Maximum = 0, Slider_Value = 0;
    std::string Slider_Text;

    // Runs the calls posted so far; returns how many ran.
    int Run_Posted();

private:
    std::mutex m_PostedMutex;
    std::deque<std::function<void()>> m_Posted;
};

} // namespace ZarvicImage
