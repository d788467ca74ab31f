/*
 * Draws a mesh in shades of grey under one directional light, using a small GLSL program and the
 * matrices and framebuffer that are current. Render checks the mesh and the context, builds the
 * program, saves the state it will change, sends the faces and puts the state back. Each failure
 * it detects is reported and returns false before anything is drawn. An OpenGL context must be
 * current, and the buffers are not cleared here.
 */
#include "app/QVCShadedRender.h"

#include "mesh/QVCMesh.h"
#include "utils/Throw_Debug_Msg.h"

#include <GL/glew.h>

#include <cmath>
#include <string>
#include <vector>

namespace ZarvicImage {

namespace {

// The vertex normal goes through untransformed: the light is given in mesh coordinates.
const char* const vertex_source = R"(#version 120
varying vec3 v_normal;
void main()
{
    v_normal = gl_Normal;
    gl_Position = ftransform();
}
)";

// The light vector points from the light toward the surface, hence the minus sign: light (0, 0,
// -1) on normal (0, 0, 1) gives 1, and a surface turned away is held at 0. Interpolation between
// corners shortens normals, so they are normalised again for each fragment.
const char* const fragment_source = R"(#version 120
uniform vec3 u_light;
uniform bool u_two_sided;
varying vec3 v_normal;
void main()
{
    vec3 n = u_two_sided && !gl_FrontFacing ? -v_normal : v_normal;
    float grey = max(0.0, -dot(u_light, normalize(n)));
    gl_FragColor = vec4(grey, grey, grey, 1.0);
}
)";

// Returns 0 on failure, a name OpenGL never gives to a shader, and fills error only then. The
// failed shader is deleted here, so the caller has nothing to free.
GLuint Compile(GLenum kind, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
}

// Owns the program for one drawing; programs belong to a context, so none is kept.
class Program {
public:
    Program()
    {
        const GLuint vs = Compile(GL_VERTEX_SHADER, vertex_source, m_Error);
        // Skipped when the vertex shader failed, so the first message stays in m_Error.
        const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment_source, m_Error) : 0;
        if (vs && fs) {
            m_Id = glCreateProgram();
            glAttachShader(m_Id, vs);
            glAttachShader(m_Id, fs);
            glLinkProgram(m_Id);
            GLint ok = GL_FALSE;
            glGetProgramiv(m_Id, GL_LINK_STATUS, &ok);
            if (ok != GL_TRUE) {
                char log[512] = {};
                glGetProgramInfoLog(m_Id, sizeof log, nullptr, log);
                m_Error = log;
                glDeleteProgram(m_Id);
                m_Id = 0;
            }
        }
        // The shaders can go once linking is done: OpenGL keeps an attached shader until its
        // program is deleted.
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
    }
    ~Program()
    {
        if (m_Id)
            glDeleteProgram(m_Id);
    }
    // A copy would hold the same id and delete the program twice.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint Id() const { return m_Id; }
    const std::string& Error() const { return m_Error; }

private:
    GLuint m_Id = 0;
    std::string m_Error;
};

// Every face as a fan of triangles, each corner with its normal (split at the mesh's creases,
// see QVCMesh::Corner_Normal). The mesh's own drawing feeds normals only when its display
// lighting is on, so the faces are sent here.
void Draw_Faces(QVMesh::QVCMesh& mesh)
{
    const auto points = mesh.get_VPoint_Prop();
    std::vector<QVMesh::QVCMesh::HalfedgeHandle> corners;
    glBegin(GL_TRIANGLES);
    for (QVMesh::QVCMesh::FaceHandle f : mesh.faces()) {
        corners.assign(mesh.fh_begin(f), mesh.fh_end(f));
        // A face with corners 0 to 4 gives the triangles 0 1 2, 0 2 3 and 0 3 4, which suits
        // convex faces. Writing i + 1 < size avoids the unsigned wrap that size - 1 would give for
        // an empty list.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            for (QVMesh::QVCMesh::HalfedgeHandle h : {corners[0], corners[i], corners[i + 1]}) {
                // The normal goes first because glVertex takes whatever normal is current at that
                // moment.
                glNormal3dv(mesh.Corner_Normal(h).data());
                glVertex3dv(mesh.property(points, mesh.to_vertex_handle(h)).data());
            }
    }
    glEnd();
}

} // namespace

bool QVCShadedRender::Render(QVMesh::QVCMesh& mesh, const QVUtils::Vec3d& light_vec,
                             bool two_sided)
{
    if (!mesh.get_VPoint_Prop().is_valid() || !mesh.get_VNormal_Prop().is_valid()) {
        Throw_Debug_Msg("QVCShadedRender", "Render", "the mesh has no positions or normals");
        return false;
    }
    // GLEW loads this as a function pointer, which stays null where the context does not offer it.
    if (!glCreateShader) {
        Throw_Debug_Msg("QVCShadedRender", "Render", "no GLSL in this context");
        return false;
    }
    // Lives until the function returns, so it is deleted after the previous program is back in
    // use.
    Program program;
    if (!program.Id()) {
        Throw_Debug_Msg("QVCShadedRender", "Render", "shader program: " + program.Error());
        return false;
    }
    const double length = std::sqrt(light_vec.x * light_vec.x + light_vec.y * light_vec.y +
                                    light_vec.z * light_vec.z);
    // For (3, 0, 4) the length is 5 and the scale 0.2, giving (0.6, 0, 0.8). A zero vector stays
    // zero instead of dividing by zero, and the mesh is drawn black.
    const double scale = length > 0.0 ? 1.0 / length : 0.0;

    GLint previous = 0;
    // glPushAttrib does not save the current program, so it is kept by hand.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    // The first bit covers the depth test switch and the second the depth function, both changed
    // below.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Must come before the glUniform calls, which write to the program in use.
    glUseProgram(program.Id());
    glUniform3f(glGetUniformLocation(program.Id(), "u_light"),
                static_cast<float>(light_vec.x * scale), static_cast<float>(light_vec.y * scale),
                static_cast<float>(light_vec.z * scale));
    // Back faces are lit only on a mesh with a border; a closed mesh is drawn one-sided even if
    // two_sided is set.
    glUniform1i(glGetUniformLocation(program.Id(), "u_two_sided"),
                two_sided && mesh.Has_Border() ? 1 : 0);
    Draw_Faces(mesh);
    glUseProgram(static_cast<GLuint>(previous));
    glPopAttrib();
    return true;
}

} // namespace ZarvicImage
