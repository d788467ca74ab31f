// zarvic-gui: the desktop program. A model named on the command line opens at start.
//
// `zarvic-gui --screenshots DIR MODEL` opens the model, shows the window, the property forms
// and a generated picture, writes each as a PNG into DIR and quits: the pictures of the
// window in docs/GUI.md are made this way (tools/gui_screenshots.sh).
#include "gui/MainWindow.h"
#include "utils/QVHugePageHeap.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

// Lets the window repaint and settle after a step.
void Settle(int ms)
{
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(ms);
    while (wait.isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The screen's pixels around the window and whatever is open beside it.
bool Save_Screen(const QString& path, QRect area)
{
    QScreen* screen = QApplication::primaryScreen();
    area = area.intersected(screen->geometry());
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path);
}

int Screenshot_Tour(ZarvicGui::MainWindow& window, const QString& dir, const QString& model)
{
    if (!QDir().mkpath(dir))
        return 1;
    window.move(300, 40);
    window.show();
    while (!window.is_Ready())
        Settle(50);
    if (!window.Open_Model(model.toStdString()))
        return 1;
    Settle(500);
    bool ok = window.grab().save(dir + "/window-model.png");

    window.Command("MenuParam")->trigger();
    window.Command("ZIParameter")->trigger();
    Settle(500);
    ok = Save_Screen(dir + "/window-forms.png", QRect(0, 0, 1100, 800)) && ok;
    for (QWidget* form : QApplication::topLevelWidgets())
        if (form != &window)
            form->hide();

    window.Command("ZarvicImage")->trigger();
    Settle(500);
    ok = window.grab().save(dir + "/window-picture.png") && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QVUtils::Prefer_Huge_Page_Heap();
    QApplication app(argc, argv);
    QApplication::setOrganizationName("zarvic");
    QApplication::setApplicationName("zarvic-gui");
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == "--screenshots") {
        // Pictures for the documentation come from a window that remembers nothing.
        QApplication::setApplicationName("zarvic-gui-screenshots");
        ZarvicGui::MainWindow window;
        window.resize(726, 654);
        const int status = Screenshot_Tour(window, arguments[2], arguments[3]);
        if (status != 0)
            std::fprintf(stderr, "zarvic-gui: the screenshots could not be made\n");
        return status;
    }
    ZarvicGui::MainWindow window;
    for (int i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith('-')) {
            window.Open_At_Start(arguments[i].toStdString());
            break;
        }
    window.show();
    return app.exec();
}
