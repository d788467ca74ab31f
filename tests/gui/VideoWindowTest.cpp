/*
 * Drives the main window with keyframe videos that come from the command line, the open menu, the
 * recent files menu or a drop on the view. The tests write turned keyframes and a .zv file into a
 * scratch folder and queue its path in open_answers for the file dialog. They then wait until the
 * video toolbar is enabled, which marks the end of loading, because reading goes on after the
 * command has returned. Frame counts, slider, camera and recorded files are checked after that
 * wait.
 */
#include "GuiWindow.h"
#include "gui/InputForm.h"
#include "tests/support/Keyframes.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using ZarvicImage::QVEnumZarvicMode;
namespace Commands = ZarvicImage::QVCommands;

namespace {

// Takes the window as an argument because the command line test looks at a second window beside
// the fixture's.
QToolBar* Video_Toolbar(ZarvicGui::MainWindow& window)
{
    return window.Toolkit().Toolbar(Commands::ZV_Toolbar);
}

// A walk of bunny keyframes beside its .zv file: 3 keyframes, 1 frame between: 5 frames.
fs::path Walk(const std::string& folder)
{
    const fs::path dir = Scratch_Subdir(folder);
    // Angles and numbers are paired by position, so both lists need the same length; the numbers
    // end up in the file names, walk_0.obj to walk_2.obj.
    Write_Turned_Keyframes(dir, "walk", Model_Path("bunny.obj"), {0, 15, 30}, {0, 1, 2});
    // 0 and 2 are the first and last keyframe, and the 1 before the blank line is the number of
    // frames between neighbours: 3 keyframes + 2 gaps * 1 = 5 frames. The temporary stream closes
    // at the end of the statement, so the file is complete before a test opens it.
    std::ofstream(dir / "walk.zv") << "walk\n0\n2\n0\n1\n\n";
    return dir;
}

} // namespace

TEST_F(Window_Test, AVideoNamedOnTheCommandLineOpensWhenTheViewIsReady)
{
    const fs::path dir = Walk("gui-start-video");
    ZarvicGui::MainWindow second;
    // The path is handed over before show(), so the window has to hold on to it until its view is
    // ready.
    second.Open_At_Start((dir / "walk.zv").string());
    second.show();
    ASSERT_TRUE(Wait_For([&] {
        // The order matters: AppItem() is null until something is open, and the toolbar tells that
        // the whole video is there. Without the ASSERT, the lines below could dereference null.
        return second.is_Ready() && second.Form().AppItem() && Video_Toolbar(second)->isEnabled();
    }));
    EXPECT_EQ(second.windowTitle(), "Zarvic Video");
    EXPECT_EQ(second.Form().AppItem()->CurMeshItem()->Mesh()->Total_Frames(), 5);
}

TEST_F(Window_Test, OpenedVideoLoadsWhileTheWindowKeepsRunningAndTheSliderShowsFrames)
{
    // Twelve 10,000-vertex keyframes take the reader a while.
    const fs::path dir = Scratch_Subdir("gui-dragon");
    std::vector<double> angles;
    std::vector<int> numbers;
    for (int k = 0; k < 12; ++k) {
        // Gives 0, 5, ... 55 degrees for keyframes 0 to 11.
        angles.push_back(5.0 * k);
        numbers.push_back(k);
    }
    Write_Turned_Keyframes(dir, "dragon", Model_Path("ChineseDragon-10kv.obj"), angles, numbers);
    // No frames between the keyframes here, so 12 keyframes make exactly 12 frames.
    std::ofstream(dir / "dragon.zv") << "dragon\n0\n11\n0\n0\n\n";

    // The window's own timer keeps ticking while the keyframes are read.
    int ticks = 0, ticks_while_loading = 0;
    QTimer ticker;
    // The counters are captured by reference; they are declared before the timer, so the timer and
    // its connection go first when the test ends early.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        // The bool adds 1 for a tick during loading and 0 otherwise.
        ticks_while_loading += Form().Animation_Loading();
    });
    ticker.start(1);
    open_answers.push_back((dir / "dragon.zv").string());
    window->Command("MenuOpnZV")->trigger();
    // Sampled before the wait, because loading has ended by the time the expectations below run.
    const bool loading_at_once = Form().Animation_Loading();
    EXPECT_FALSE(Video_Toolbar(*window)->isEnabled());
    // The wait has to run the event loop, or neither the ticker nor the end of loading would get
    // through.
    ASSERT_TRUE(Wait_For([&] { return Video_Toolbar(*window)->isEnabled(); }));
    ticker.stop();
    // The first keyframe is read at once, the other eleven on the reader's thread.
    EXPECT_TRUE(loading_at_once);
    EXPECT_GT(ticks_while_loading, 0) << "the event loop stood still while reading";
    EXPECT_TRUE(Video_Toolbar(*window)->isVisible());
    EXPECT_EQ(window->windowTitle(), "Zarvic Video");
    EXPECT_EQ(Form().AppItem()->CurMeshItem()->Mesh()->Total_Frames(), 12);
    auto* slider = Video_Toolbar(*window)->findChild<QSlider*>("AnimeSlider");
    ASSERT_NE(slider, nullptr);
    // Frames count from 0, so 12 frames end at 11.
    EXPECT_EQ(slider->maximum(), 11);
    EXPECT_EQ(window->Toolkit().Status_Label(ZarvicGui::QVCQtToolkit::App_Status)->text(),
              "Interpolate animation done");

    // Moving the slider shows a frame and its number, without making a zarvic frame.
    slider->setValue(7);
    Settle();
    EXPECT_EQ(Form().AppItem()->CurMeshItem()->Mesh()->Frame_Idx(), 7);
    EXPECT_EQ(Video_Toolbar(*window)->findChild<QLabel*>("AnimeSliderText")->text(), "7");
    EXPECT_EQ(Form().AppItem()->CurMeshItem()->DecalCntr(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Window_Test, OpenedVideoFilesAreRecentFilesAndOpenAgainFromTheMenu)
{
    const fs::path dir = Walk("gui-walk-recent");
    // The recent files list holds absolute paths, so the expected path is brought into the same
    // form.
    const QString walk = QFileInfo(QString::fromStdString((dir / "walk.zv").string())).absoluteFilePath();
    open_answers.push_back((dir / "walk.zv").string());
    Trigger("MenuOpnZV");
    ASSERT_TRUE(Wait_For([&] { return Video_Toolbar(*window)->isEnabled(); }));
    ASSERT_FALSE(window->Recent_Files().isEmpty());
    EXPECT_EQ(window->Recent_Files().front(), walk);

    // The bunny goes to the front of the list and pushes the video to index 1, which is the entry
    // triggered below.
    Open_Bunny();
    QMenu* recent = window->findChild<QMenu*>("RecentFiles");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 2);
    recent->actions().at(1)->trigger();
    ASSERT_TRUE(Wait_For([&] { return Video_Toolbar(*window)->isEnabled(); }));
    EXPECT_EQ(window->windowTitle(), "Zarvic Video");
    EXPECT_EQ(Form().AppItem()->CurMeshItem()->Mesh()->Total_Frames(), 5);
    // Opening it again moves the video back to the front.
    EXPECT_EQ(window->Recent_Files().front(), walk);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Window_Test, ResetViewGivesAVideoTheViewItOpenedWith)
{
    const fs::path dir = Walk("gui-walk-reset");
    open_answers.push_back((dir / "walk.zv").string());
    Trigger("MenuOpnZV");
    ASSERT_TRUE(Wait_For([&] { return Video_Toolbar(*window)->isEnabled(); }));
    // A copy, so that the drag cannot change the value compared with later.
    const QVOGLPanel::QVCCamera opened = Panel().Camera();
    Panel().Mouse_Drag(QVOGLPanel::QVEnumMouseButton::Left, 70, 20);
    // If the drag left the camera alone, the last check would pass even with a reset that does
    // nothing.
    ASSERT_FALSE(Panel().Camera() == opened);
    Trigger("MenuResetView");
    EXPECT_TRUE(Panel().Camera() == opened);
}

TEST_F(Window_Test, RecordingAVideoWritesEveryFrameWithThreeDigitNumbers)
{
    const fs::path dir = Walk("gui-walk");
    open_answers.push_back((dir / "walk.zv").string());
    Trigger("MenuOpnZV");
    ASSERT_TRUE(Wait_For([&] { return Video_Toolbar(*window)->isEnabled(); }));

    // Saving a video chooses the names, switches recording on and makes frame 0.
    save_answers.push_back((dir / "rec.eps").string());
    Trigger(Commands::Save_Image);
    EXPECT_TRUE(Form().AppItem()->Record());
    EXPECT_TRUE(window->Command(Commands::Record)->isChecked());
    EXPECT_TRUE(fs::exists(dir / "rec_000.eps"));
    EXPECT_TRUE(fs::exists(dir / "scn_rec_000.bmp"));

    Trigger(Commands::Play);
    // Recording switches itself off after the last frame, so the flag turning false is the sign
    // that all files are written.
    ASSERT_TRUE(Wait_For([&] { return !Form().AppItem()->Record(); }, 60000));
    for (int f = 0; f < 5; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "rec_%03d.eps", f);
        EXPECT_TRUE(fs::exists(dir / name)) << name;
        std::snprintf(name, sizeof name, "scn_rec_%03d.bmp", f);
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    // Five frames are numbered 0 to 4, so a file 005 would mean one frame too many.
    EXPECT_FALSE(fs::exists(dir / "rec_005.eps"));
    EXPECT_FALSE(window->Command(Commands::Record)->isChecked());
    EXPECT_EQ(Form().AppItem()->CurMeshItem()->Mesh()->Frame_Idx(), 4);
    // The view shows the last frame's splats.
    EXPECT_GT(Non_Background_Pixels(Grab()), 1000);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Window_Test, DroppedObjFilesBecomeKeyframesAndRightClickOnPlayOpensThePlayerForm)
{
    const fs::path dir = Walk("gui-drop");
    QMimeData data;
    // Keyframe 1 is left out on purpose: the count of 2 below shows that just the dropped files
    // are used, not the whole walk.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir / "walk_0.obj").string())),
                  QUrl::fromLocalFile(QString::fromStdString((dir / "walk_2.obj").string()))});
    // A drop is preceded by a drag enter, as in a real drag. Both events only point to the mime
    // data, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->Panel(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->Panel(), &drop);
    ASSERT_TRUE(Wait_For([&] { return Video_Toolbar(*window)->isEnabled(); }));
    EXPECT_EQ(Form().AppItem()->CurMeshItem()->Mesh()->Total_Keys(), 2);

    // The press goes to the button that the toolbar made for the action, since an action itself
    // receives no mouse events; the result is null if the action is not on this toolbar.
    QWidget* play = Video_Toolbar(*window)->widgetForAction(window->Command(Commands::Play));
    ASSERT_NE(play, nullptr);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 3), play->mapToGlobal(QPointF(3, 3)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(play, &right);
    Settle();
    auto* form = window->Toolkit().Find_Property_Form("Animation Properties");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // The right click did not start playing.
    EXPECT_FALSE(Form().Timer_Running());
}
