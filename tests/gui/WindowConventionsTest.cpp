// What the window does the way desktop programs do: busy cursor and progress while a picture
// is made, the keys, the model on the command line, recent files, remembered geometry and
// folder, the wheel, reset view, and a right drag that keeps the model under the mouse.
#include "tests/gui/GuiWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QWheelEvent>

#include "utils/QVCOGLProjector.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using QVOGLPanel::QVCCamera;

namespace {

// Returns a std::string so that texts can be collected in a std::set and compared with literals.
std::string Status_Text(ZarvicGui::MainWindow& window)
{
    return window.Toolkit().Status_Label(ZarvicGui::QVCQtToolkit::App_Status)->text().toStdString();
}

// Where the camera's look-at centre is in the view, in pixels from the bottom left, as the
// last repaint projected it.
std::pair<double, double> Centre_On_Screen(ZarvicGui::QVCQtPanel& panel)
{
    const auto& c = panel.Camera().Center();
    double win[3];
    // The projector is one shared instance and knows nothing of the panel passed in. Callers
    // therefore repaint with Grab() first, or the result belongs to an older camera.
    QVUtils::QVCOGLProjector::InstancePtr()->Project(c.x, c.y, c.z, win);
    return {win[0], win[1]};
}

// `button` is the one that caused the event, `held` the ones down after it: a press passes the
// button in both, a move has no causing button, and a release has nothing held.
void Send_Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(Window_Test, GeneratingShowsItsStagesUnderABusyCursor)
{
    Open_Bunny();
    QProgressBar* bar = window->Toolkit().Progress_Bar();
    std::vector<int> values;
    std::vector<std::string> texts;
    bool busy = true;
    // Context object of the connection: declared after the variables the lambda captures, it is
    // destroyed before them and cuts the connection, while the bar lives on with the window.
    QObject scope;
    // The slot runs inside the signal, so text and cursor are read at the very moment a stage
    // reports, while the run is still going on.
    QObject::connect(bar, &QProgressBar::valueChanged, &scope, [&](int value) {
        values.push_back(value);
        texts.push_back(Status_Text(*window));
        const QCursor* cursor = QApplication::overrideCursor();
        // Once false it stays false, so a single stage without the wait cursor fails the test.
        busy = busy && cursor && cursor->shape() == Qt::WaitCursor;
    });
    Trigger("ZarvicImage");
    ASSERT_TRUE(Form().Last_Run_Succeeded());
    ASSERT_GE(values.size(), 3u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), 100);
    EXPECT_TRUE(busy) << "no wait cursor while the stages ran";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor stays after the run";
    // Each stage says what it does.
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end() - 1).size(), values.size() - 1);
    EXPECT_EQ(Status_Text(*window), "");
}

TEST_F(Window_Test, TheUsualKeysAndHelpAbout)
{
    struct Key { const char* command; QKeySequence keys; };
    for (const Key& k : {Key{"MenuOpnZI", QKeySequence("Ctrl+O")},
                         Key{ZarvicImage::QVCommands::Save_Image, QKeySequence("Ctrl+S")},
                         Key{"MenuQuit", QKeySequence("Ctrl+Q")},
                         Key{"MenuAbout", QKeySequence("F1")}}) {
        ASSERT_NE(window->Command(k.command), nullptr) << k.command;
        EXPECT_EQ(window->Command(k.command)->shortcut(), k.keys) << k.command;
    }
    // The fixture collects the about text in `messages`, where it can be read after the trigger.
    Trigger("MenuAbout");
    ASSERT_EQ(messages.size(), 1u);
    // The two literals are joined at compile time, so ZARVIC_TEST_VERSION has to be defined as a
    // quoted string.
    EXPECT_TRUE(Contains(messages[0], "zarvic-gui " ZARVIC_TEST_VERSION));
    // Comes last because it closes the window that the other checks use.
    Trigger("MenuQuit");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Window_Test, TheModelOnTheCommandLineOpensWhenTheViewIsReady)
{
    ZarvicGui::MainWindow second;
    second.Open_At_Start(Model_Path("bunny.obj"));
    second.show();
    ASSERT_TRUE(Wait_For([&] { return second.is_Ready() && second.Form().AppItem(); }));
    EXPECT_TRUE(Contains(second.windowTitle().toStdString(), "bunny.obj"));
    Settle();
    const QImage view = second.Panel()->grabFramebuffer();
    // At least 2 % of the picture must be drawn on: an 800 x 600 view needs more than 9600 pixels.
    EXPECT_GT(Non_Background_Pixels(view), view.width() * view.height() / 50);
}

TEST_F(Window_Test, OpenedModelsAreRecentFilesAndTheirFolderIsRemembered)
{
    // The sizes checked below count from an empty list, so entries left by another test would
    // break them.
    EXPECT_TRUE(window->Recent_Files().isEmpty());
    Open_Bunny();
    const QString bunny = QFileInfo(QString::fromStdString(Model_Path("bunny.obj"))).absoluteFilePath();
    ASSERT_FALSE(window->Recent_Files().isEmpty());
    EXPECT_EQ(window->Recent_Files().front(), bunny);
    // A default QSettings reads the store of the running application, the same one the window
    // writes to.
    EXPECT_EQ(QSettings().value(ZarvicGui::QVCQtToolkit::Last_Folder_Key).toString(),
              QFileInfo(bunny).absolutePath());

    // The recent files menu opens the model again.
    QMenu* recent = window->findChild<QMenu*>("RecentFiles");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 1);
    ZarvicImage::QVCAppItem* first = Form().AppItem();
    recent->actions().front()->trigger();
    Settle();
    // A different item shows that the model was really loaded again and not just kept.
    EXPECT_NE(Form().AppItem(), first);
    // Opening the same path twice must not list it twice.
    EXPECT_EQ(window->Recent_Files().size(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Window_Test, WindowGeometryIsRemembered)
{
    window->resize(640, 500);
    Settle();
    // Read after settling, since the window system may grant another size than the 640 x 500 asked
    // for; the remembered size is the granted one.
    const QSize size = window->size();
    // The first window has to be gone before the next one is built, because the new one starts
    // from what the old one left behind. From here on `window` is null.
    window.reset();
    ZarvicGui::MainWindow again;
    EXPECT_EQ(again.size(), size);
}

TEST_F(Window_Test, WheelZoomsAndResetViewShowsTheWholeModel)
{
    Open_Bunny();
    const double zoom = Panel().Camera().Zoom_Factor();
    // Qt counts 120 units for one notch of a usual wheel, so 240 is two notches away from the
    // user, which must zoom in.
    QWheelEvent wheel(QPointF(50, 50), window->Panel()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->Panel(), &wheel);
    EXPECT_GT(Panel().Camera().Zoom_Factor(), zoom);
    // The light panel only turns.
    const QVCCamera light = window->Light_Panel()->Camera();
    QApplication::sendEvent(window->Light_Panel(), &wheel);
    EXPECT_TRUE(window->Light_Panel()->Camera() == light);

    // Together with the wheel above, the reset now has both a turn and a zoom to undo.
    Panel().Mouse_Drag(QVOGLPanel::QVEnumMouseButton::Left, 70, 20);
    Trigger("MenuResetView");
    const QVCCamera framed = Panel().Camera();
    // The reset fits the camera to this model, so the result differs from the general default
    // camera, while the zoom factor is back at 1.
    EXPECT_FALSE(framed == QVCCamera::Default_Model_Camera());
    EXPECT_EQ(framed.Zoom_Factor(), 1.0);
    // Reset gives the view the model opened with.
    Open_Bunny();
    EXPECT_TRUE(Panel().Camera() == framed);
}

TEST_F(Window_Test, ARightDragKeepsTheModelUnderTheMouse)
{
    Open_Bunny();
    // Repaints so that the projector holds the current camera; the same is needed after the drag.
    Grab();
    const auto before = Centre_On_Screen(Panel());
    QWidget* view = window->Panel();
    const QPoint from(200, 200), to(260, 170);
    Send_Mouse(view, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    // A stop on the way: the steps (20, -10) and (40, -20) must add up to the full (60, -30), so a
    // drag that counted from the wrong point would show.
    Send_Mouse(view, QEvent::MouseMove, from + QPoint(20, -10), Qt::NoButton, Qt::RightButton);
    Send_Mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    Send_Mouse(view, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    Grab();
    const auto after = Centre_On_Screen(Panel());
    // Window rows grow downwards, the view's upwards.
    EXPECT_NEAR(after.first - before.first, to.x() - from.x(), 1.0);
    // The mouse goes up by 30 rows, from 200 to 170, so the centre must rise by 30 in the view.
    EXPECT_NEAR(after.second - before.second, -(to.y() - from.y()), 1.0);
}

namespace {

// Column and row of the brightest pixel inside the sphere, and its darkest and brightest grey.
struct Light_Spot {
    // The extremes start swapped, so any pixel inside can lower `darkest` from 255 or raise
    // `brightest` from 0.
    int x = 0, y = 0, darkest = 255, brightest = 0;
};

Light_Spot Find_Light(const QImage& picture)
{
    Light_Spot spot;
    const double cx = picture.width() / 2.0, cy = picture.height() / 2.0;
    // Stays within 80 % of the shorter half side, away from the sphere's edge and the background.
    // A 100 x 80 picture gives a centre of (50, 40) and a radius of 32.
    const double r = 0.8 * std::min(cx, cy);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Adding 0.5 measures from the middle of the pixel; comparing squares saves the root.
            if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) > r * r)
                continue;
            const int grey = qGray(picture.pixel(x, y));
            spot.darkest = std::min(spot.darkest, grey);
            // Strictly greater, so among equally bright pixels the first one in row order wins.
            if (grey > spot.brightest) {
                spot.brightest = grey;
                spot.x = x;
                spot.y = y;
            }
        }
    return spot;
}

} // namespace

TEST_F(Window_Test, TheLightPanelShowsWhereTheLightComesFrom)
{
    Open_Bunny();
    ZarvicGui::QVCQtPanel& light = *window->Light_Panel();
    Settle();
    const Light_Spot before = Find_Light(light.grabFramebuffer());
    EXPECT_GT(before.brightest - before.darkest, 60) << "the sphere is not shaded";

    // Turning the light to the left moves the lit side of the sphere.
    light.Mouse_Drag(QVOGLPanel::QVEnumMouseButton::Left, -40, 0);
    // The drag is called directly and not sent as a mouse event, so the repaint is asked for here.
    light.update();
    Settle();
    const Light_Spot turned = Find_Light(light.grabFramebuffer());
    // Only the distance counts, at least 5 columns to either side, so the test does not depend on
    // the direction of the turn.
    EXPECT_GE(std::abs(turned.x - before.x), 5) << before.x << " -> " << turned.x;
}
