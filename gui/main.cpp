// zarvic-gui: the desktop program.
#include "gui/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("zarvic-gui");
    ZarvicGui::MainWindow window;
    window.show();
    return app.exec();
}
