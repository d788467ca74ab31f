#pragma once

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QPushButton;
class QMenu;
class QToolBar;

namespace ZarvicImage {
class Form1;
class QVCPropertyObject;
} // namespace ZarvicImage

namespace ZarvicGui {

class QVCQtPanel;
class QVCQtToolkit;

// The program's window: menus, the three toolbars, the main view, the light panel and the
// status strip around Form1's logic. Images and videos: a video's toolbar (playback, record and
// the frame slider) shows when a video is open and is enabled once its keyframes are read.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    ZarvicImage::Form1& Form() const { return *mp_Form; }
    QVCQtToolkit& Toolkit() const { return *mp_Toolkit; }
    QVCQtPanel* Panel() const { return mp_Panel; }
    QVCQtPanel* Light_Panel() const { return mp_LightPanel; }
    // A command's action by the name the toolkit knows it by.
    QAction* Command(const std::string& name) const;
    // Whether start-up (which needs the main view's context) has run.
    bool is_Ready() const { return m_Ready; }
    // "Form: (W,H) Panel: (w,h) Mouse: (x,y)"
    std::string Form_Status() const;

    // The option commands: property forms over the current item's objects.
    void MenuParamBtn_Click();
    void MenuRenderBtn_Click();
    void ToolBarZarvicParamBtn_Click();
    void ToolBarVideoParamBtn_Click();
    // The "Animation Properties" form (a right click on "Play", or Option > Player).
    void Show_Animation_Properties();

    // A model to open as soon as the view is ready (the one named on the command line).
    void Open_At_Start(const std::string& path);
    // Opens a model by name, as File > Open does, or the video of a ".zv" file; a failure is
    // one message with the reason.
    bool Open_Model(const std::string& path);
    // View > Reset View: the camera a model without a camera file of its own opens with.
    void Reset_View();
    // Help > About: the program, its version and what it does.
    void Show_About();
    // Models opened before, the latest first (kept in the settings).
    QStringList Recent_Files() const;
    // Shown while a picture is made: stops the run between two stages.
    QPushButton* Stop_Button() const { return mp_StopButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* New_Action(const std::string& name, const QString& text, const QString& tooltip,
                        std::function<void()> handler);
    void Build_Menus();
    void Build_Toolbars();
    void Build_Video_Toolbar();
    void Set_Panel_Properties();
    void Form_Init();
    void Update_Status();
    void Run(void (ZarvicImage::Form1::*command)());
    void Refresh_Forms();
    bool Drop_Files(QObject* target, const std::vector<std::string>& files);
    void Generate();
    // Puts the current model at the top of the recent files when it is a new one.
    void Note_Opened_Model();
    void Build_Recent_Menu();
    void Save_Settings() const;

    QVCQtToolkit* mp_Toolkit;
    QVCQtPanel* mp_Panel;
    QVCQtPanel* mp_LightPanel;
    std::unique_ptr<ZarvicImage::Form1> mp_Form;
    bool m_Ready = false;
    std::string m_StartModel;
    std::string m_NotedModel;
    QMenu* mp_RecentMenu = nullptr;
    QPushButton* mp_StopButton = nullptr;
    bool m_StopRequested = false;
    std::string m_FormSizeStr, m_PanelSizeStr, m_MousePosStr = "Mouse: ()";
};

} // namespace ZarvicGui
