/*
 * Points OpenGL at a mesh's vertices, normals and colours, lets the mesh kernel draw from them,
 * and puts the client state back. Plan looks at the mesh and the render info and picks the source:
 * the vertex buffer if it is filled, else the property arrays. Render then takes one of two ways:
 * Draw_Corners, which builds its own triangle list and needs no mesh kernel, or Begin, the
 * kernel's draw calls and End. The float copies live in thread-local vectors shared by both ways,
 * so a thread must finish with one mesh before it starts the next.
 */
#include "mesh/QVCRenderKernel.h"

#include "mesh/QVCMesh.h"
#include "mesh/QVCMeshKernel.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCVBO.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace QVMesh {

namespace {

// What Begin enables, decided once so that End undoes exactly the same.
struct Array_Plan {
    bool draw = false;      // a mesh with positions to draw
    bool buffer = false;    // arrays come from the vertex buffer
    bool normals = false;   // lighting on and normals to feed it
    bool colors = false;    // per-vertex colours
    bool corners = false;   // drawn corner by corner: normals or colours split at creases
};

// Render, Begin and End each work the plan out again from the same inputs, so the light mode,
// colour mode, arrays and buffer must not change between Begin and End; otherwise a push could be
// left without its pop.
Array_Plan Plan(const QVCMesh& mesh, const QVCRenderInfo* info)
{
    Array_Plan plan;
    // A default plan has draw false, which makes the callers return before they touch info or any
    // OpenGL state.
    if (!info || mesh.n_vertices() == 0)
        return plan;
    const QVOGLExt::QVCVBO* vbo = mesh.get_VBOPtr();
    plan.buffer = vbo && vbo->ID() != 0 && vbo->Switch();
    plan.draw = plan.buffer || mesh.get_VPoint_Prop().is_valid();
    plan.normals = info->get_Light_Mode() && mesh.has_vertex_normals() &&
                   (plan.buffer || mesh.get_VNormal_Prop().is_valid());
    plan.colors = info->get_Color_Mode() == QVCRenderInfo::VERTEX_COLOR &&
                  mesh.has_vertex_colors() && (plan.buffer || mesh.get_VColor_Prop().is_valid());
    // Corner drawing reads positions from the mesh itself, so a filled buffer alone does not allow
    // it.
    plan.corners = mesh.get_VPoint_Prop().is_valid() && mesh.has_Corner_Normals() &&
                   ((plan.normals && mesh.get_VNormal_Prop().is_valid()) ||
                    (plan.colors && mesh.has_Corner_Colors()));
    return plan;
}

// Mesa turns double arrays into floats on every draw, slowly; the same floats made here once
// per draw cost a fraction of that. The arrays must outlive the draw calls of one Render.
template <typename Vec>
const float* As_Floats(const Vec* values, std::size_t n, std::vector<float>& floats)
{
    floats.resize(3 * n);
    for (std::size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            floats[3 * i + k] = static_cast<float>(values[i][k]);
    return floats.data();
}

// OpenGL keeps the addresses of these arrays, not their contents, until the draw call, so they
// cannot be locals of the function that sets the pointers. Points and normals are in use together
// and need a vector each.
thread_local std::vector<float> g_Points, g_Normals;
thread_local std::vector<unsigned char> g_Colors;

// Every face's three corners in turn, each with its own normal and colour, drawn as separate
// triangles: a vertex on a crease has a normal and a grey for each side of it. Vertex colours
// stand in where the corners have none.
void Draw_Corners(QVCMesh& mesh, const Array_Plan& plan, bool colors)
{
    const auto points = mesh.get_VPoint_Prop();
    const std::size_t n = 3 * mesh.n_faces();
    g_Points.clear();
    g_Normals.clear();
    g_Colors.clear();
    g_Points.reserve(3 * n);
    for (QVCMesh::FaceHandle f : mesh.faces())
        for (QVCMesh::HalfedgeHandle h : mesh.fh_range(f)) {
            const OpenMesh::Vec3d& p = mesh.property(points, mesh.to_vertex_handle(h));
            g_Points.insert(g_Points.end(), {static_cast<float>(p[0]), static_cast<float>(p[1]),
                                             static_cast<float>(p[2])});
            if (plan.normals) {
                const OpenMesh::Vec3d& c = mesh.Corner_Normal(h);
                g_Normals.insert(g_Normals.end(),
                                 {static_cast<float>(c[0]), static_cast<float>(c[1]),
                                  static_cast<float>(c[2])});
            }
            if (colors) {
                const OpenMesh::Vec3uc& c =
                    mesh.has_Corner_Colors()
                        ? mesh.property(mesh.get_Corner_Colors_Prop(), h)
                        : mesh.property(mesh.get_VColor_Prop(), mesh.to_vertex_handle(h));
                g_Colors.insert(g_Colors.end(), {c[0], c[1], c[2]});
            }
        }
    glVertexPointer(3, GL_FLOAT, 0, g_Points.data());
    if (plan.normals)
        glNormalPointer(GL_FLOAT, 0, g_Normals.data());
    if (colors)
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, g_Colors.data());
    // Counted from what was gathered, as faces() passes over deleted faces that n_faces() still
    // includes: 18 floats make 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g_Points.size() / 3));
}

void Render_Corners(QVCMesh& mesh, const QVCRenderInfo& info, const Array_Plan& plan)
{
    // With colours in the vertex buffer alone there is nothing to read per corner, and the single
    // internal colour is used.
    const bool colors =
        plan.colors && (mesh.has_Corner_Colors() || mesh.get_VColor_Prop().is_valid());
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (plan.normals)
        glEnableClientState(GL_NORMAL_ARRAY);
    if (colors)
        glEnableClientState(GL_COLOR_ARRAY);
    else
        glColor4ubv(info.get_Internal_Color());
    if (!info.get_Light_Mode())
        glDisable(GL_LIGHTING);
    Draw_Corners(mesh, plan, colors);
    glPopClientAttrib();
}

// While a buffer is bound, OpenGL takes the pointer argument as a byte offset into it.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }

} // namespace

void QVCRenderKernel::Begin(QVCMesh& mesh, QVCMeshKernel*, QVCRenderInfo* info)
{
    const Array_Plan plan = Plan(mesh, info);
    if (!plan.draw)
        return;
    // Bound before the pointer calls, which record the buffer bound at that moment.
    if (plan.buffer)
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, mesh.get_VBOPtr()->ID());
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    if (plan.normals)
        glEnableClientState(GL_NORMAL_ARRAY);
    if (plan.colors)
        glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);

    if (plan.buffer)
        glVertexPointer(3, GL_DOUBLE, 0, Offset(0));
    else
        glVertexPointer(3, GL_FLOAT, 0,
                        As_Floats(mesh.property(mesh.get_VPoint_Prop()).data(), mesh.n_vertices(),
                                  g_Points));
    // Colours are bytes in both sources, so the property array can be passed without conversion.
    if (plan.colors)
        glColorPointer(3, GL_UNSIGNED_BYTE, 0,
                       plan.buffer ? Offset(mesh.VBO_Colors_Offset())
                                   : mesh.property(mesh.get_VColor_Prop()).data());
    else
        glColor4ubv(info->get_Internal_Color());
    if (plan.normals && plan.buffer)
        glNormalPointer(GL_DOUBLE, 0, Offset(mesh.VBO_Normals_Offset()));
    else if (plan.normals)
        glNormalPointer(GL_FLOAT, 0,
                        As_Floats(mesh.property(mesh.get_VNormal_Prop()).data(), mesh.n_vertices(),
                                  g_Normals));
    if (!info->get_Light_Mode())
        glDisable(GL_LIGHTING);
}

void QVCRenderKernel::End(QVCMesh& mesh, QVCMeshKernel*, QVCRenderInfo* info)
{
    const Array_Plan plan = Plan(mesh, info);
    if (!plan.draw)
        return;
    glDisableClientState(GL_VERTEX_ARRAY);
    if (plan.colors)
        glDisableClientState(GL_COLOR_ARRAY);
    if (plan.normals)
        glDisableClientState(GL_NORMAL_ARRAY);
    glPopClientAttrib();
    // Begin bound the buffer before its push, so the pop can bring that binding back; hence the
    // unbind comes last.
    if (plan.buffer)
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void QVCRenderKernel::Render(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info)
{
    const Array_Plan plan = Plan(mesh, info);
    if (!plan.draw)
        return;
    // An indexed vertex carries one normal and one colour, so split corners cannot go through the
    // mesh kernel.
    if (plan.corners) {
        Render_Corners(mesh, *info, plan);
        return;
    }
    Begin(mesh, kernel, info);
    if (kernel)
        kernel->Render(mesh);
    End(mesh, kernel, info);
}

QVCRenderKernel* QVCRenderKernelDec::set_Component(QVCRenderKernel* component)
{
    // Forwarding to itself would recurse without end. Null is accepted and switches forwarding
    // off.
    if (component == this)
        return nullptr;
    m_Component = component;
    return m_Component;
}

void QVCRenderKernelDec::Begin(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info)
{
    if (m_Component)
        m_Component->Begin(mesh, kernel, info);
}

void QVCRenderKernelDec::End(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info)
{
    if (m_Component)
        m_Component->End(mesh, kernel, info);
}

// The Begin and End run inside this call are the component's own, not this object's.
void QVCRenderKernelDec::Render(QVCMesh& mesh, QVCMeshKernel* kernel, QVCRenderInfo* info)
{
    if (m_Component)
        m_Component->Render(mesh, kernel, info);
}

} // namespace QVMesh
