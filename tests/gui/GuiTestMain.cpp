// The window tests need one QApplication for the whole program, on a real display (xvfb-run):
// Qt's offscreen platform offers no QOpenGLWidget.
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The window keeps its geometry, recent files and folders in the settings: the tests'
    // own, emptied, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("zarvic-tests");
    QApplication::setApplicationName("zarvic-gui-tests");
    QSettings().clear();
    return RUN_ALL_TESTS();
}
