#pragma once

namespace QVMesh {

// Colours, sizes and modes shared by the render kernel and the render methods of one mesh.
// Colours are RGBA bytes; the getters return four bytes ready for glColor4ubv.
class QVCRenderInfo {
public:
    enum COLOR_MODE {
        UNIFORM_COLOR = 0, // everything in the internal colour
        VERTEX_COLOR = 1,  // the mesh's vertex colours when it has them
    };

    QVCRenderInfo() { set_Default_Info(); }
    virtual ~QVCRenderInfo() = default;
    virtual void set_Default_Info();

    int get_Color_Mode() const { return m_ColorMode; }
    void set_Color_Mode(int mode) { m_ColorMode = mode; }
    unsigned int get_Shade_Mode() const { return m_ShadeMode; }
    void set_Shade_Mode(unsigned int mode) { m_ShadeMode = mode; }
    bool get_Light_Mode() const { return m_LightMode; }
    void set_Light_Mode(bool on) { m_LightMode = on; }
    float get_Point_Size() const { return m_PointSize; }
    void set_Point_Size(float size) { m_PointSize = size; }
    float get_Line_Size() const { return m_LineSize; }
    void set_Line_Size(float size) { m_LineSize = size; }

    const unsigned char* get_Mesh_Color() const { return m_MeshColor; }
    const unsigned char* get_Wire_Color() const { return m_WireColor; }
    const unsigned char* get_Vertex_Color() const { return m_VertexColor; }
    const unsigned char* get_Face_Color() const { return m_FaceColor; }
    const unsigned char* get_Edge_Color() const { return m_EdgeColor; }
    // The colour of the pass being drawn; each render method copies its own colour here.
    const unsigned char* get_Internal_Color() const { return m_InternalColor; }

    void set_Mesh_Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    { Set(m_MeshColor, r, g, b, a); }
    void set_Wire_Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    { Set(m_WireColor, r, g, b, a); }
    void set_Vertex_Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    { Set(m_VertexColor, r, g, b, a); }
    void set_Face_Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    { Set(m_FaceColor, r, g, b, a); }
    void set_Edge_Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    { Set(m_EdgeColor, r, g, b, a); }
    void set_Internal_Color(const unsigned char* rgba);

private:
    static void Set(unsigned char* c, unsigned char r, unsigned char g, unsigned char b,
                    unsigned char a)
    {
        c[0] = r;
        c[1] = g;
        c[2] = b;
        c[3] = a;
    }

    int m_ColorMode = UNIFORM_COLOR;
    unsigned int m_ShadeMode = 0;
    bool m_LightMode = true;
    float m_PointSize = 2.0f;
    float m_LineSize = 2.0f;
    unsigned char m_MeshColor[4] = {};
    unsigned char m_WireColor[4] = {};
    unsigned char m_VertexColor[4] = {};
    unsigned char m_FaceColor[4] = {};
    unsigned char m_EdgeColor[4] = {};
    unsigned char m_InternalColor[4] = {};
};

} // namespace QVMesh
