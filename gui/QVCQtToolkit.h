#pragma once

#include "app/QVIToolkit.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMainWindow;
class QProgressBar;
class QSlider;
class QToolBar;

namespace ZarvicGui {

class InputForm;

// Form1's toolkit made of Qt widgets: message boxes, file dialogs, the window's actions and
// toolbars by name, the status strip, the property forms, the playback timer and posting to
// the user-interface thread.
class QVCQtToolkit : public QObject, public ZarvicImage::QVIToolkit {
    Q_OBJECT

public:
    // Names of the two labels of the status strip for Set_Status.
    static constexpr const char* Form_Status = "Form";
    static constexpr const char* App_Status = "App";

    explicit QVCQtToolkit(QMainWindow* window);
    ~QVCQtToolkit() override;

    // Registers the widgets the commands name.
    void Add_Command(const std::string& name, QAction* action);
    void Add_Toolbar(const std::string& name, QToolBar* toolbar);
    QAction* Command(const std::string& name) const;
    QToolBar* Toolbar(const std::string& name) const;
    // Builds the status strip of the window: form label, application label, progress bar.
    void Build_Status_Strip();
    QLabel* Status_Label(const std::string& label) const;
    QProgressBar* Progress_Bar() const { return mp_Progress; }
    // The frame slider and the label beside it that Set_Slider_* drive.
    void Add_Slider(QSlider* slider, QLabel* text);

    // The property form with this caption, created on first use as a static form.
    InputForm* Property_Form(const std::string& caption);
    InputForm* Find_Property_Form(const std::string& caption) const;
    // Sets caption, object and size (when both are non-zero) and shows the form, without
    // waiting for it, at the given top-left corner in screen coordinates.
    InputForm* Show_Property_Form(const std::string& caption,
                                  ZarvicImage::QVCPropertyObject* object, QSize size,
                                  QPoint top_left);
    // Called with the form's object whenever a value changes in a property form.
    std::function<void(ZarvicImage::QVCPropertyObject*)> Property_Changed;

    // A filter "description|pattern|description|pattern" as Qt's "description (pattern);;...".
    static QString Qt_Filter(const std::string& filter);

    // Tests and scripted runs answer dialogs and message boxes through these instead of
    // showing a modal window.
    std::function<std::vector<std::string>(const std::string& title, const std::string& filter,
                                           bool multiple)>
        Open_Dialog_Hook;
    std::function<std::string(const std::string& title, const std::string& filter,
                              const std::string& suggested_name)>
        Save_Dialog_Hook;
    std::function<void(const std::string& text, const std::string& caption)> Message_Hook;
    // Called on each tick of the playback timer.
    std::function<void()> Timer_Tick;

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
    void Refresh_Property_Form(const std::string& caption,
                               ZarvicImage::QVCPropertyObject* object, int width,
                               int height) override;
    void Set_Status(const std::string& label, const std::string& text) override;
    void Set_Progress(int percent) override;
    void Set_Slider_Range(int minimum, int maximum) override;
    void Set_Slider_Value(int value) override;
    void Set_Slider_Text(const std::string& text) override;
    void Start_Timer(int interval_ms) override;
    void Stop_Timer() override;
    void Post(std::function<void()> call) override;

private:
    QMainWindow* mp_Window;
    std::map<std::string, QAction*> m_Commands;
    std::map<std::string, QToolBar*> m_Toolbars;
    std::map<std::string, InputForm*> m_Forms; // owned by the window (Qt parent)
    QLabel* mp_FormLabel = nullptr;
    QLabel* mp_AppLabel = nullptr;
    QProgressBar* mp_Progress = nullptr;
    QSlider* mp_Slider = nullptr;
    QLabel* mp_SliderText = nullptr;
    QTimer m_Timer;
};

} // namespace ZarvicGui
