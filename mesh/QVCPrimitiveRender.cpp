/*
 * Draws a primitive's vertices, edges and faces in immediate mode, preceded by the neighbourhood
 * the flags ask for. Draw first gathers that neighbourhood from the mesh into a second Primitive,
 * then saves the GL state, draws faces, lines and points in that order for both, and restores the
 * state. The decorator takes no part in this and only hands its call on.
 */
#include "mesh/QVCPrimitiveRender.h"

#include "mesh/QVCMesh.h"
#include "mesh/QVCRenderInfo.h"

#include <GL/glew.h>

#include <algorithm>

namespace QVMesh {

namespace {

// A linear search, so gathering stays cheap only while the lists are as short as those around one
// primitive.
template <class H>
bool Contains(const std::vector<H>& list, H h)
{
    return std::find(list.begin(), list.end(), h) != list.end();
}

template <class H>
void Add_Once(std::vector<H>& list, H h)
{
    if (!Contains(list, h))
        list.push_back(h);
}

// Needs a valid point property; Draw checks for it once, before any helper reads a position.
const OpenMesh::Vec3d& Position(const QVCMesh& mesh, QVCMesh::VertexHandle v)
{
    return mesh.property(mesh.get_VPoint_Prop(), v);
}

void Draw_Points(const QVCMesh& mesh, const std::vector<QVCMesh::VertexHandle>& vertices,
                 const unsigned char* color, float size)
{
    glPointSize(size);
    glColor4ubv(color);
    glBegin(GL_POINTS);
    for (QVCMesh::VertexHandle v : vertices)
        glVertex3dv(Position(mesh, v).data());
    glEnd();
}

void Draw_Lines(const QVCMesh& mesh, const std::vector<QVCMesh::EdgeHandle>& edges,
                const unsigned char* color, float width)
{
    glLineWidth(width);
    glColor4ubv(color);
    glBegin(GL_LINES);
    for (QVCMesh::EdgeHandle e : edges) {
        // Either halfedge of an edge has both of its ends, so the first one is enough.
        QVCMesh::HalfedgeHandle h = mesh.halfedge_handle(e, 0);
        glVertex3dv(Position(mesh, mesh.from_vertex_handle(h)).data());
        glVertex3dv(Position(mesh, mesh.to_vertex_handle(h)).data());
    }
    glEnd();
}

// Faces lie slightly in front of the surface so that they cover it.
void Draw_Faces(const QVCMesh& mesh, const std::vector<QVCMesh::FaceHandle>& faces,
                const unsigned char* color)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The offset is -0.55 times the face's depth slope: a slope of 0.02 lowers its depth by 0.011.
    // It acts on filled polygons only, so lines and points are not shifted.
    glPolygonOffset(-0.55f, 0.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4ubv(color);
    glBegin(GL_TRIANGLES);
    for (QVCMesh::FaceHandle f : faces)
        for (QVCMesh::VertexHandle v : mesh.fv_range(f))
            glVertex3dv(Position(mesh, v).data());
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
}

} // namespace

void QVCPrimitiveRender::Draw(QVCMesh& mesh, QVCRenderInfo& info, const Primitive& primitive,
                              bool flag_a, bool flag_b, bool flag_c, float point_size)
{
    if (!mesh.get_VPoint_Prop().is_valid())
        return;
    Primitive near;
    // Neighbours are reached from each vertex in turn and can turn up twice. For an edge ab in
    // triangle abc, c is found from a and again from b but is kept once, while b is skipped
    // because it belongs to the primitive.
    for (QVCMesh::VertexHandle v : primitive.vertices) {
        for (QVCMesh::VertexHandle w : mesh.vv_range(v))
            if (!Contains(primitive.vertices, w))
                Add_Once(near.vertices, w);
        for (QVCMesh::EdgeHandle e : mesh.ve_range(v))
            if (!Contains(primitive.edges, e))
                Add_Once(near.edges, e);
        for (QVCMesh::FaceHandle f : mesh.vf_range(v))
            if (!Contains(primitive.faces, f))
                Add_Once(near.faces, f);
    }

    // These groups cover the state changed here and in the helpers. The current colour is in none
    // of them, so the last glColor4ubv outlasts glPopAttrib.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT |
                 GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    // The neighbourhood colours pass through the render info and are reset to red afterwards.
    if (flag_c) {
        // Alpha 217 of 255 is about 0.85, so some 15 percent of what lies behind shows through.
        info.set_Face_Color(153, 153, 153, 217);
        Draw_Faces(mesh, near.faces, info.get_Face_Color());
        info.set_Face_Color(255, 0, 0, 255);
    }
    if (flag_b) {
        info.set_Edge_Color(0, 255, 255, 255);
        Draw_Lines(mesh, near.edges, info.get_Edge_Color(), 7.0f);
        info.set_Edge_Color(255, 0, 0, 255);
    }
    if (flag_a) {
        info.set_Vertex_Color(0, 0, 255, 255);
        Draw_Points(mesh, near.vertices, info.get_Vertex_Color(), 7.0f);
        info.set_Vertex_Color(255, 0, 0, 255);
    }
    // The colours are read only now, after the resets above, so the primitive does not take on a
    // neighbourhood colour.
    Draw_Faces(mesh, primitive.faces, info.get_Face_Color());
    Draw_Lines(mesh, primitive.edges, info.get_Edge_Color(), 7.0f);
    Draw_Points(mesh, primitive.vertices, info.get_Vertex_Color(), point_size);
    glPopAttrib();
}

QVCPrimitiveRender* QVCPrimitiveRenderDec::set_Component(QVCPrimitiveRender* component)
{
    // Render would call itself forever with itself as component. Null is accepted and clears the
    // component.
    if (component == this)
        return nullptr;
    m_Component = component;
    return m_Component;
}

void QVCPrimitiveRenderDec::Render(QVCMesh& mesh, QVCRenderInfo* info, int index, bool flag_a,
                                   bool flag_b, bool flag_c)
{
    if (m_Component)
        m_Component->Render(mesh, info, index, flag_a, flag_b, flag_c);
}

} // namespace QVMesh
