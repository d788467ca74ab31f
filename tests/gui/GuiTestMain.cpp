// The window tests need one QApplication for the whole program, on a real display (xvfb-run):
// Qt's offscreen platform offers no QOpenGLWidget.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
