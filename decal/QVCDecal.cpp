#include "decal/QVCDecal.h"

#include <GL/glew.h>

namespace ZarvicImage {

void QVCDecal::Draw_Patch() const
{
    // Handed to OpenGL as floats: Mesa turns double arrays into the same floats itself, but
    // on every draw and slowly (a fifth of the analysis of a 10k-vertex model).
    thread_local std::vector<float> vertices, tex_coords;
    vertices.clear();
    tex_coords.clear();
    for (const OpenMesh::Vec3d& p : m_VertexArray)
        vertices.insert(vertices.end(), {static_cast<float>(p[0]), static_cast<float>(p[1]),
                                         static_cast<float>(p[2])});
    for (const OpenMesh::Vec2d& t : m_TexCoordArray)
        tex_coords.insert(tex_coords.end(), {static_cast<float>(t[0]), static_cast<float>(t[1])});
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, tex_coords.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_FaceArray.size()), GL_UNSIGNED_INT,
                   m_FaceArray.data());
}

} // namespace ZarvicImage
