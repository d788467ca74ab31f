#pragma once

#include "app/panel/QVOGLPanelControl.h"

#include <QOpenGLWidget>
#include <QPoint>

namespace ZarvicGui {

// The window's OpenGL view: a QOpenGLWidget with a compatibility-profile context (the engine
// draws with fixed-function OpenGL and needs stencil and alpha) that raises the panel's Paint
// and turns mouse drags into trackball moves.
class QVCQtPanel : public QOpenGLWidget, public QVOGLPanel::QVOGLPanelControl {
    Q_OBJECT

public:
    explicit QVCQtPanel(QWidget* parent = nullptr);
    ~QVCQtPanel() override;

    // Also binds the widget's framebuffer object, so that drawing and read-backs outside
    // paintGL (pipeline, picture output) reach the pixels this view shows.
    bool Make_Current() override;
    void Invalidate() override;
    int Width() const override { return width(); }
    int Height() const override { return height(); }

    // Asks for the buffers Pixel_Format() names; takes effect only before the widget is
    // first shown.
    void Apply_Pixel_Format();
    // Whether glewInit succeeded in this widget's context.
    bool Glew_Ready() const { return m_GlewReady; }
    // How many pixels one unit of panning moves the picture, so that a right drag keeps the
    // model's centre under the mouse.
    double Pixels_Per_Unit_At_Centre();

signals:
    // The context exists and GLEW is initialised; raised once.
    void Context_Ready();
    // Mouse position over the view in pixels, origin top-left.
    void Mouse_Moved(int x, int y);
    void Resized(int width, int height);

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int w, int h) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPoint m_LastPos;
    bool m_GlewReady = false;
};

} // namespace ZarvicGui
