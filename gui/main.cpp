// zarvic-gui: the desktop program. A model named on the command line opens at start.
#include "gui/MainWindow.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("zarvic");
    QApplication::setApplicationName("zarvic-gui");
    ZarvicGui::MainWindow window;
    const QStringList arguments = QApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith('-')) {
            window.Open_At_Start(arguments[i].toStdString());
            break;
        }
    window.show();
    return app.exec();
}
