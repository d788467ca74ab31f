/*
 * Derives the eye position and axes in object space from a column-major modelview matrix, and
 * draws a lit sphere under a projection of its own, restoring the caller's matrices afterwards.
 */
#include "utils/QVCLight.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace QVUtils {

void QVCLight::Update(const double* m)
{
    m_Matrix.Set(m);
    Matrix4d rotation(m);
    rotation[12] = rotation[13] = rotation[14] = 0.0;
    // For a rotation R and translation t the eye is at -R^T t: no rotation and t = (0, 0, -5) give
    // (0, 0, 5).
    m_Position = rotation.Transposed().Transform_Point(Vec3d(-m[12], -m[13], -m[14]));
    m_Up = Vec3d(m[1], m[5], m[9]).Normalize();
    m_Direction = Vec3d(-m[2], -m[6], -m[10]).Normalize();
}

void QVCLight::Render() const
{
    glPushAttrib(GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glColor3d(0.7, 0.7, 0.7);
    GLUquadric* sphere = gluNewQuadric();
    gluSphere(sphere, 1.0, 30, 30);
    gluDeleteQuadric(sphere);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace QVUtils
