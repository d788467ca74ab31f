/*
 * Builds the main window around one Form1: two drawing panels, menus, toolbars and a status strip,
 * with a toolkit that keeps actions, toolbars and property forms under string names. Menu and
 * toolbar commands of Form1 go through Run(), which afterwards updates the recent files and the
 * open property forms; opening by path and dropping files end with the same two steps. A model
 * given at start waits until the main panel reports its context and Form_Init() has set m_Ready.
 * While a picture is generated, Form1 polls m_StopRequested through a callback.
 */
#include "gui/MainWindow.h"

#include "app/Form1.h"
#include "gui/InputForm.h"
#include "gui/QVCQtPanel.h"
#include "gui/QVCQtToolkit.h"
#include "utils/QVFileExtension.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QSettings>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <utility>

namespace ZarvicGui {

using ZarvicImage::Form1;
namespace Commands = ZarvicImage::QVCommands;

namespace {

// The width also places forms: one to the left of the window starts at the frame's left edge minus
// 280.
const QSize Form_Size(280, 360);
constexpr const char* Recent_Key = "files/recent";
constexpr const char* Geometry_Key = "window/geometry";
constexpr int Recent_Count = 8;

} // namespace

// The toolkit and both panels exist before Form1 because its constructor takes all three. The
// menus and toolbars come after it, since their handlers call Form1 through mp_Form.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), mp_Toolkit(new QVCQtToolkit(this)), mp_Panel(new QVCQtPanel(this)),
      mp_LightPanel(new QVCQtPanel(this))
{
    setWindowTitle("Zarvic Image");
    // The light panel only shows a sphere: no stencil, alpha or accumulation buffer.
    mp_LightPanel->Pixel_Format() = {0, 0, 0};
    mp_LightPanel->Apply_Pixel_Format();
    mp_LightPanel->setFixedSize(38, 38);
    setCentralWidget(mp_Panel);
    // With the filter installed, this window sees the panels' events before the panels do.
    // eventFilter() tells the two apart by pointer to decide which drop handler runs.
    for (QVCQtPanel* panel : {mp_Panel, mp_LightPanel}) {
        panel->setAcceptDrops(true);
        panel->installEventFilter(this);
    }

    mp_Form = std::make_unique<Form1>(mp_Panel, mp_LightPanel, mp_Toolkit);
    mp_Toolkit->Property_Changed = [this](ZarvicImage::QVCPropertyObject* changed) {
        mp_Form->InputForm_PropertyChanged(changed);
    };
    Build_Menus();
    Build_Toolbars();
    Build_Video_Toolbar();
    mp_Toolkit->Build_Status_Strip();
    mp_StopButton = new QPushButton("Stop", this);
    mp_StopButton->setObjectName("StopGenerate");
    mp_StopButton->setToolTip("Stop making the picture and keep the previous one");
    // Always there, enabled only while a picture is made: showing it must not change the
    // view's size in the middle of a run.
    mp_StopButton->setFixedHeight(mp_Toolkit->Progress_Bar()->height());
    mp_StopButton->setEnabled(false);
    statusBar()->addPermanentWidget(mp_StopButton);
    connect(mp_StopButton, &QPushButton::clicked, this, [this] { m_StopRequested = true; });
    Set_Panel_Properties();

    // The queued connection runs Form_Init() from the event loop, after the code that emitted the
    // signal has returned, rather than in the middle of it.
    connect(mp_Panel, &QVCQtPanel::Context_Ready, this, &MainWindow::Form_Init,
            Qt::QueuedConnection);
    connect(mp_Panel, &QVCQtPanel::Resized, this, [this] { Update_Status(); });
    connect(mp_Panel, &QVCQtPanel::Mouse_Moved, this, [this](int x, int y) {
        m_MousePosStr = "Mouse: (" + std::to_string(x) + "," + std::to_string(y) + ")";
        Update_Status();
    });
    // This size holds when no geometry is stored: the missing key gives an empty byte array, which
    // restoreGeometry() refuses without changing the window. Stored geometry must come second to
    // win.
    resize(726, 654);
    restoreGeometry(QSettings().value(Geometry_Key).toByteArray());
    Update_Status();
}

// Form1 is destroyed in the body, while the panels it was given still exist: Qt deletes the
// window's child widgets only later, in the base class destructors.
MainWindow::~MainWindow()
{
    Save_Settings();
    // The item's and the splat pictures' textures belong to the main view's context.
    mp_Panel->Make_Current();
    mp_Form.reset();
}

// Creates an action and registers it with the toolkit under its name, which is how Command() finds
// it later. The name is therefore a lookup key, separate from the visible text. An empty handler
// leaves the action unconnected. The caller still has to add the action to a menu or toolbar.
QAction* MainWindow::New_Action(const std::string& name, const QString& text,
                                const QString& tooltip, std::function<void()> handler)
{
    auto* action = new QAction(text, this);
    if (!tooltip.isEmpty())
        action->setToolTip(tooltip);
    if (handler)
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    mp_Toolkit->Add_Command(name, action);
    return action;
}

QAction* MainWindow::Command(const std::string& name) const { return mp_Toolkit->Command(name); }

// Takes a pointer to a Form1 method, so one function can wrap every such command. Both follow-up
// steps run whatever the command did; if it opened nothing new, Note_Opened_Model() finds the file
// it already noted and returns.
void MainWindow::Run(void (Form1::*command)())
{
    (mp_Form.get()->*command)();
    Note_Opened_Model();
    Refresh_Forms();
}

namespace {

// While it lives, mouse and key input reaches only one widget (the run's Stop button): the
// window repaints between the stages of a run, but no other command starts in the middle.
class Input_Only_For : public QObject {
public:
    explicit Input_Only_For(QWidget* allowed) : mp_Allowed(allowed)
    {
        // Installed on the application object, the filter is asked about events for every object
        // in the main thread, not just this window's children, until the destructor removes it.
        qApp->installEventFilter(this);
    }
    ~Input_Only_For() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Drop:
            // Returning true drops the event before its receiver sees it. Types not listed, such
            // as paint events, take the default branch and are delivered as usual.
            return watched != mp_Allowed;
        default:
            return false;
        }
    }

private:
    QWidget* mp_Allowed;
};

} // namespace

void MainWindow::Generate()
{
    // The run blocks this thread between its stages: the cursor says so, the status strip
    // shows each stage, and the Stop button is polled between them.
    m_StopRequested = false;
    mp_StopButton->setEnabled(true);
    // The filter lives until the end of this function, so the cursor, callback and button are put
    // back while it is still in force.
    Input_Only_For only_stop(mp_StopButton);
    // Each poll first handles the events that are waiting, repaints included, and only then reads
    // the flag, so a change made by one of their handlers counts in the same poll.
    mp_Form->Cancel_Requested = [this] {
        QApplication::processEvents();
        return m_StopRequested;
    };
    // Qt keeps override cursors on a stack, so this call needs exactly one matching restore after
    // the run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Run(&Form1::ToolBarExecuBtn_Click);
    QApplication::restoreOverrideCursor();
    // Form1 outlives this run; with the callback cleared, its later commands no longer process
    // events or read m_StopRequested through it.
    mp_Form->Cancel_Requested = nullptr;
    mp_StopButton->setEnabled(false);
}

// Before Form_Init() has run, the path is only stored, and a second call replaces the first.
// Form_Init() opens whatever is stored then.
void MainWindow::Open_At_Start(const std::string& path)
{
    if (m_Ready)
        Open_Model(path);
    else
        m_StartModel = path;
}

bool MainWindow::Open_Model(const std::string& path)
{
    // A video says itself why it cannot be opened.
    const bool video = QVUtils::Lower_Extension(path) == ".zv";
    // A video is opened from a list of files, so its path goes in as a list of one.
    const bool opened = video ? mp_Form->Open_Zarvic_Video({path}) : mp_Form->Open_Zarvic_Image(path);
    if (!opened && !video)
        mp_Toolkit->Show_Message("Cannot open " + QFileInfo(QString::fromStdString(path))
                                                      .fileName()
                                                      .toStdString() +
                                     ": " + mp_Form->Open_Error(),
                                 "");
    // Both steps run after a failure too, because they look at the item Form1 holds now and not at
    // the path that was asked for.
    Note_Opened_Model();
    Refresh_Forms();
    return opened;
}

void MainWindow::Reset_View()
{
    // Back to the view a model or a video opens with when it has no camera file.
    mp_Form->Reset_Camera();
    mp_Panel->Invalidate();
    mp_LightPanel->update();
}

void MainWindow::Show_About()
{
    mp_Toolkit->Show_Message("zarvic-gui " ZARVIC_VERSION "\n\nTurns a 3D triangle mesh into a "
                             "black-and-white picture of ink splats.",
                             "About zarvic-gui");
}

QStringList MainWindow::Recent_Files() const
{
    // The paths are ordered newest first; without a stored value the list is empty.
    return QSettings().value(Recent_Key).toStringList();
}

// Runs after every command, so it has to be cheap when nothing was opened. Comparing with
// m_NotedModel means the settings are written and the menu rebuilt only when the current file
// differs from the last one noted. Opening A, then B, then A again still notes A twice, since B
// came between.
void MainWindow::Note_Opened_Model()
{
    ZarvicImage::QVCAppItem* item = mp_Form->AppItem();
    if (!item || !item->CurMeshItem())
        return;
    // A video is noted by its ".zv" file; a list of keyframes has no one file to reopen.
    const ZarvicImage::QVEnumAppMode mode = item->AppProp().App_Mode();
    const std::string file = mode == ZarvicImage::QVEnumAppMode::Zarvic_Image
                                 ? item->CurMeshItem()->MeshProp().File()
                             : mode == ZarvicImage::QVEnumAppMode::Zarvic_Video
                                 ? mp_Form->Video_File()
                                 : std::string();
    if (file.empty() || file == m_NotedModel)
        return;
    m_NotedModel = file;
    // The list outlives the process, and a relative path would point elsewhere when the program is
    // next started from another folder.
    const QString path = QFileInfo(QString::fromStdString(file)).absoluteFilePath();
    QStringList recent = Recent_Files();
    // Removing before prepending moves a known path to the front without a duplicate: a, b, c
    // becomes c, a, b when c is opened again. With eight other paths stored, a new one pushes out
    // the oldest.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > Recent_Count)
        recent.removeLast();
    QSettings settings;
    settings.setValue(Recent_Key, recent);
    settings.setValue(QVCQtToolkit::Last_Folder_Key, QFileInfo(path).absolutePath());
    Build_Recent_Menu();
}

// Rebuilds the whole submenu from the stored list. clear() also deletes the old actions, as the
// menu owns them, so no pointer to an entry may be kept.
void MainWindow::Build_Recent_Menu()
{
    if (!mp_RecentMenu)
        return;
    mp_RecentMenu->clear();
    const QStringList recent = Recent_Files();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The number doubles as the keyboard mnemonic: the first entry reads "&1 name". With at
        // most eight entries it stays a single digit. The lambda holds its own copy of the path
        // because the list is local.
        QAction* action = mp_RecentMenu->addAction(
            QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()),
            this, [this, path] { Open_Model(path.toStdString()); });
        action->setToolTip(path);
    }
    mp_RecentMenu->setEnabled(!recent.isEmpty());
}

// Both closeEvent() and the destructor call this, so the geometry is also kept when the window is
// destroyed without having been closed.
void MainWindow::Save_Settings() const
{
    QSettings settings;
    settings.setValue(Geometry_Key, saveGeometry());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    Save_Settings();
    QMainWindow::closeEvent(event);
}

// Form1 commands are wrapped in Run(); entries that only concern this window call its own methods
// directly. Names from Commands must stay shared constants, because other code in this file looks
// up some of them again.
void MainWindow::Build_Menus()
{
    QMenu* file = menuBar()->addMenu("&File");
    QMenu* open = file->addMenu("&Open");
    QAction* open_model = New_Action("MenuOpnZI", "Z&I Data", "Open ZI Files",
                                     [this] { Run(&Form1::MenuOpnZI_Click); });
    open_model->setShortcut(QKeySequence::Open);
    open->addAction(open_model);
    open->addAction(New_Action("MenuOpnZV", "Z&V Data", "Open ZV Files",
                               [this] { Run(&Form1::MenuOpnZV_Click); }));
    open->addAction(New_Action("MenuOpnCam", "&Camera", "Open Camera Setting",
                               [this] { Run(&Form1::MenuOpnCam_Click); }));
    QAction* open_light =
        New_Action("MenuOpnLight", "&Light", "", [this] { Run(&Form1::MenuOpnLight_Click); });
    // The action is hidden but still created and registered, so Command("MenuOpnLight") can find
    // it.
    open_light->setVisible(false);
    open->addAction(open_light);
    QMenu* save = file->addMenu("&Save");
    QAction* save_image = New_Action(Commands::Save_Image, "&Image", "",
                                     [this] { Run(&Form1::MenuSavImg_Click); });
    save_image->setShortcut(QKeySequence::Save);
    save->addAction(save_image);
    save->addAction(New_Action("MenuSavCam", "&Camera", "Save Camera Setting",
                               [this] { Run(&Form1::MenuSavCam_Click); }));
    QAction* save_light =
        New_Action("MenuSavLight", "&Light", "", [this] { Run(&Form1::MenuSavLight_Click); });
    save_light->setVisible(false);
    save->addAction(save_light);
    mp_RecentMenu = file->addMenu("Open &Recent");
    mp_RecentMenu->setObjectName("RecentFiles");
    // Fills the submenu from the previous session's list; mp_RecentMenu must be set first, or the
    // call returns at once.
    Build_Recent_Menu();
    file->addSeparator();
    QAction* quit = New_Action("MenuQuit", "&Quit", "", [this] { close(); });
    quit->setShortcut(QKeySequence("Ctrl+Q"));
    file->addAction(quit);

    QMenu* view = menuBar()->addMenu("&View");
    QAction* reset = New_Action("MenuResetView", "&Reset View", "Show the whole model again",
                                [this] { Reset_View(); });
    reset->setShortcut(QKeySequence("Ctrl+0"));
    view->addAction(reset);

    QMenu* option = menuBar()->addMenu("&Option");
    QAction* render = New_Action("MenuRender", "&Render", "Open Render Setting",
                                 [this] { MenuRenderBtn_Click(); });
    render->setShortcut(QKeySequence("Ctrl+R"));
    option->addAction(render);
    QAction* player = New_Action("MenuPlayer", "Player", "Open Player Setting",
                                 [this] { Show_Animation_Properties(); });
    player->setShortcut(QKeySequence("Ctrl+M"));
    option->addAction(player);
    QAction* param = New_Action("MenuParam", "&Parameters", "", [this] { MenuParamBtn_Click(); });
    param->setShortcut(QKeySequence("Ctrl+P"));
    option->addAction(param);
    QMenu* help = menuBar()->addMenu("&Help");
    QAction* about = New_Action("MenuAbout", "&About", "", [this] { Show_About(); });
    about->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(about);
    for (QMenu* menu : {file, open, save, option, view})
        menu->setToolTipsVisible(true);
}

void MainWindow::Build_Toolbars()
{
    QToolBar* files = addToolBar("File Operations");
    files->setIconSize(QSize(40, 40));
    // This is a separate action from the menu's "MenuOpnZI", with its own name and icon, though
    // both run the same handler. The shortcut is set on the menu's action alone, so the key has
    // one target.
    QAction* open_model = New_Action("OpenModel", "Open Model", "Open model",
                                     [this] { Run(&Form1::MenuOpnZI_Click); });
    open_model->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    files->addAction(open_model);
    QAction* open_anime = New_Action("OpenAnimation", "Open Animation", "Open animation",
                                     [this] { Run(&Form1::MenuOpnZV_Click); });
    open_anime->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    files->addAction(open_anime);
    QAction* save = New_Action("Save", "Save", "Save files", [this] { Run(&Form1::MenuSavImg_Click); });
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    files->addAction(save);
    mp_Toolkit->Add_Toolbar(Commands::File_Toolbar, files);

    QToolBar* zi = addToolBar(Commands::ZI_Toolbar);
    zi->addAction(New_Action("ZarvicImage", "Zarvic Image", "Generate zarvic image",
                             [this] { Generate(); }));
    // The toolbar takes over the light panel as a child here, so hiding the toolbar hides the
    // panel too.
    zi->addWidget(mp_LightPanel);
    QAction* zi_param = New_Action("ZIParameter", "ZI Parameter", "ZI parameters",
                                   [this] { ToolBarZarvicParamBtn_Click(); });
    zi->addAction(zi_param);
    mp_Toolkit->Add_Toolbar(Commands::ZI_Toolbar, zi);
    // Hidden until an image is loaded.
    zi->setVisible(false);
}

void MainWindow::Build_Video_Toolbar()
{
    // Hidden until a video is open; disabled while its keyframes are read.
    QToolBar* zv = addToolBar(Commands::ZV_Toolbar);
    struct Button {
        const char* name;
        const char* tooltip;
        QStyle::StandardPixmap icon;
        // The table holds Form1 method pointers, so a playback button needs only one more row and
        // the loop does the rest.
        void (Form1::*handler)();
    };
    const Button buttons[] = {
        {"Start", "Go to the start", QStyle::SP_MediaSkipBackward, &Form1::ToolBarStartBtn_Click},
        {"Rewind", "Rewind", QStyle::SP_MediaSeekBackward, &Form1::ToolBarRewBtn_Click},
        {Commands::Play, "Play the animation", QStyle::SP_MediaPlay, &Form1::ToolBarPlayBtn_Click},
        {"Fwd", "Forward", QStyle::SP_MediaSeekForward, &Form1::ToolBarFwdBtn_Click},
        {"End", "Go to the end", QStyle::SP_MediaSkipForward, &Form1::ToolBarEndBtn_Click},
        {Commands::Record, "Save zarvic images", QStyle::SP_DialogSaveButton,
         &Form1::ToolBarRecBtn_Click},
    };
    for (const Button& b : buttons) {
        // The pointer is copied so that the lambda can capture it by value; the row it comes from
        // is in a local array that is gone by the time the button is clicked.
        const auto handler = b.handler;
        QAction* action = New_Action(b.name, b.name, b.tooltip, [this, handler] { Run(handler); });
        action->setIcon(style()->standardIcon(b.icon));
        zv->addAction(action);
    }
    // A click flips the checked state before the handler runs.
    Command(Commands::Record)->setCheckable(true);
    // A right click on "Play" opens the playback settings.
    if (QWidget* play = zv->widgetForAction(Command(Commands::Play)))
        play->installEventFilter(this);

    auto* slider = new QSlider(Qt::Horizontal, zv);
    slider->setObjectName("AnimeSlider");
    // An empty range pins the slider at 0 until the range is set to something larger.
    slider->setRange(0, 0);
    slider->setMinimumWidth(160);
    auto* text = new QLabel("0", zv);
    text->setObjectName("AnimeSliderText");
    text->setMinimumWidth(32);
    zv->addWidget(slider);
    zv->addWidget(text);
    mp_Toolkit->Add_Slider(slider, text);
    // Qt emits this for values set by code as well as by dragging, but only when the value really
    // changes.
    connect(slider, &QSlider::valueChanged, this,
            [this](int value) { mp_Form->AnimeSlider_ValueChanged(value); });
    mp_Toolkit->Timer_Tick = [this] { mp_Form->Timer_Tick(); };

    zv->addAction(New_Action("ZVParameters", "ZV Parameters", "ZV parameters",
                             [this] { ToolBarVideoParamBtn_Click(); }));
    zv->setEnabled(false);
    zv->setVisible(false);
    mp_Toolkit->Add_Toolbar(Commands::ZV_Toolbar, zv);
}

// The loop first resets both panels to default settings; the lines after it change single values.
// Moving them above the loop would lose the trackball changes.
void MainWindow::Set_Panel_Properties()
{
    using QVOGLPanel::QVEnumMouseButton;
    for (QVCQtPanel* panel : {mp_Panel, mp_LightPanel}) {
        panel->Camera_Property() = QVOGLPanel::QVCCameraProp();
        panel->Display_Property().Grid_Draw = false;
        panel->Trackball_Property() = QVOGLPanel::QVCTrackballProp();
    }
    mp_Panel->Trackball_Property().Delta_Res = 500.0;
    // Models open centred, scaled and resting on the ground; without a camera file of their
    // own they are seen from the camera that frames such a model.
    mp_Panel->Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();
    // The light panel only turns.
    mp_LightPanel->Trackball_Property().Move_Trigger.Mouse = QVEnumMouseButton::None;
    mp_LightPanel->Trackball_Property().Zoom_Trigger.Mouse = QVEnumMouseButton::None;
    // Painting the light panel in the window's palette colour lets the sphere blend into the
    // toolbar around it. The colour is read once here.
    const QColor bar = palette().color(QPalette::Window);
    mp_LightPanel->Display_Property().Back_Color = {
        static_cast<std::uint8_t>(bar.red()), static_cast<std::uint8_t>(bar.green()),
        static_cast<std::uint8_t>(bar.blue()), 255};
}

// m_Ready makes this a one-time step even if the panel reports a context again. It is set before
// the waiting model is opened, so calls to Open_At_Start() from then on open their path directly.
void MainWindow::Form_Init()
{
    if (m_Ready)
        return;
    mp_Form->Form_Init();
    mp_Form->OGLLightTrack_Load();
    m_Ready = true;
    mp_Panel->update();
    // std::exchange() empties the stored path while handing it over, so it is opened once.
    if (!m_StartModel.empty())
        Open_Model(std::exchange(m_StartModel, std::string()));
}

std::string MainWindow::Form_Status() const
{
    return m_FormSizeStr + " " + m_PanelSizeStr + " " + m_MousePosStr;
}

// Recomputes both sizes on each call, while the mouse part comes from the Mouse_Moved handler,
// which stores its text before calling this.
void MainWindow::Update_Status()
{
    m_FormSizeStr = "Form: (" + std::to_string(width()) + "," + std::to_string(height()) + ")";
    m_PanelSizeStr = "Panel: (" + std::to_string(mp_Panel->width()) + "," +
                     std::to_string(mp_Panel->height()) + ")";
    mp_Toolkit->Set_Status(QVCQtToolkit::Form_Status, Form_Status());
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Update_Status();
}

void MainWindow::Refresh_Forms()
{
    // The captions are lookup keys and must match those passed to Show_Property_Form() below
    // letter for letter. A form that was never created gives null and is passed over, as is a
    // hidden one.
    for (const char* caption :
         {"Mesh Parameters", "Application Parameters", "Mesh Properties",
          "Application Properties", "Zarvic Image Parameters", "Zarvic Video Parameters",
          "Animation Properties"})
        if (InputForm* form = mp_Toolkit->Find_Property_Form(caption))
            if (form->isVisible())
                form->Grid()->Refresh_Values();
}

void MainWindow::MenuParamBtn_Click()
{
    ZarvicImage::QVCAppItem* item = mp_Form->AppItem();
    if (!item || !item->CurMeshItem())
        return;
    // The frame rectangle includes the title bar and borders, so forms line up with the window's
    // outer edge. With the frame's left edge at 400, this form starts at x = 120.
    const QRect frame = frameGeometry();
    InputForm* mesh = mp_Toolkit->Show_Property_Form(
        "Mesh Parameters", &item->CurMeshItem()->MeshParam(), Form_Size,
        QPoint(frame.left() - Form_Size.width(), frame.top()));
    // The second form goes right below the first. QRect::bottom() is the last row inside: a frame
    // from y = 100 with height 390 has bottom 489, and the next form starts at 490.
    mp_Toolkit->Show_Property_Form("Application Parameters", &item->AppParam(), Form_Size,
                                   QPoint(mesh->x(), mesh->frameGeometry().bottom() + 1));
}

// Mirrors MenuParamBtn_Click() on the window's right side, so the parameter and property forms can
// be open together.
void MainWindow::MenuRenderBtn_Click()
{
    ZarvicImage::QVCAppItem* item = mp_Form->AppItem();
    if (!item || !item->CurMeshItem())
        return;
    const QRect frame = frameGeometry();
    InputForm* mesh = mp_Toolkit->Show_Property_Form(
        "Mesh Properties", &item->CurMeshItem()->MeshProp(), Form_Size,
        QPoint(frame.right() + 1, frame.top()));
    mp_Toolkit->Show_Property_Form("Application Properties", &item->AppProp(), Form_Size,
                                   QPoint(mesh->x(), mesh->frameGeometry().bottom() + 1));
}

void MainWindow::ToolBarZarvicParamBtn_Click()
{
    // The parameters edited here belong to Form1, not to a mesh, so an item without a current mesh
    // is enough, unlike in the menu handlers above.
    if (!mp_Form->AppItem())
        return;
    const QRect frame = frameGeometry();
    mp_Toolkit->Show_Property_Form("Zarvic Image Parameters", &mp_Form->ZIParam(), Form_Size,
                                   QPoint(frame.left() - Form_Size.width(), frame.top()));
}

void MainWindow::ToolBarVideoParamBtn_Click()
{
    if (!mp_Form->AppItem())
        return;
    const QRect frame = frameGeometry();
    mp_Toolkit->Show_Property_Form("Zarvic Video Parameters", &mp_Form->ZVParam(), Form_Size,
                                   QPoint(frame.left() - Form_Size.width(), frame.top()));
}

void MainWindow::Show_Animation_Properties()
{
    ZarvicImage::QVCAppItem* item = mp_Form->AppItem();
    if (!item || !item->CurMeshItem())
        return;
    const QRect frame = frameGeometry();
    mp_Toolkit->Show_Property_Form("Animation Properties", &item->CurMeshItem()->AnimeProp(),
                                   Form_Size, QPoint(frame.right() + 1, frame.top()));
}

// Returns false, with no further effect, for a target that is neither panel. True only means the
// files were handed to Form1, not that they could be opened.
bool MainWindow::Drop_Files(QObject* target, const std::vector<std::string>& files)
{
    if (target == mp_Panel)
        mp_Form->OGLPanel_DragDrop(files);
    else if (target == mp_LightPanel)
        mp_Form->OGLLightTrack_DragDrop(files);
    else
        return false;
    Note_Opened_Model();
    Refresh_Forms();
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* play = nullptr;
    // The panels are filtered before the video toolbar is built, so the lookup can come back
    // empty. play then stays null and matches no watched object.
    if (QToolBar* zv = mp_Toolkit->Toolbar(Commands::ZV_Toolbar))
        play = zv->widgetForAction(Command(Commands::Play));
    if (watched == play && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Show_Animation_Properties();
        return true;
    }
    if (watched != mp_Panel && watched != mp_LightPanel)
        return QMainWindow::eventFilter(watched, event);
    // The light panel shows the light as the main view sees it: it follows the main camera.
    if (watched == mp_Panel &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::Wheel))
        mp_LightPanel->update();
    // From here on, drags and drops are handled fully: returning true keeps them from the panel's
    // own handlers. Mouse moves and wheel turns fall through to the end and still reach the panel.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
        // both.
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->setDropAction(drag->proposedAction());
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> files;
        // Only local files have a path to open; other URLs are skipped. If none is left, Form1
        // still receives the empty list.
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                files.push_back(url.toLocalFile().toStdString());
        drop->acceptProposedAction();
        Drop_Files(watched, files);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace ZarvicGui
