#pragma once

#include "utils/QVCSingleton.h"

#include <vector>

namespace QVUtils {

// Captures the camera (viewport, projection, modelview) of the current OpenGL context so that
// every stage of a run projects with one camera; the locks freeze parts of the capture.
class QVCOGLProjector : public QVCSingleton<QVCOGLProjector> {
public:
    void Init_Project();
    void Init_UnProject();

    void Project(double x, double y, double z, double* win) const;
    void Project(double x, double y, double z, double& wx, double& wy, double& wz) const;
    void UnProject(double wx, double wy, double* obj) const;
    void UnProject(double wx, double wy, double& ox, double& oy, double& oz) const;
    void UnProject(double wx, double wy, double wz, double* obj) const;
    void UnProject(double wx, double wy, double wz, double& ox, double& oy, double& oz) const;

    // Clip-space w of an object point: not positive when the point lies behind the eye, where
    // the perspective divide mirrors it to a meaningless window position.
    double Clip_W(double x, double y, double z) const;

    // Captured window depth at a pixel inside the viewport; 0.0 before Init_UnProject.
    float Depth(int x, int y) const;

    int* Viewport() { return m_Viewport; }
    double* ProjectionMatrix() { return m_Projection; }
    double* ModelviewMatrix() { return m_Modelview; }
    bool& Project_Locked() { return m_ProjectLocked; }
    bool& View_Locked() { return m_ViewLocked; }

private:
    void Capture();

    std::vector<float> m_DepthBuffer;
    int m_Viewport[4] = {0, 0, 0, 0};
    double m_Projection[16] = {};
    double m_Modelview[16] = {};
    bool m_ProjectLocked = false;
    bool m_ViewLocked = false;
};

} // namespace QVUtils
