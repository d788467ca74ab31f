/*
 * Checks a mesh object from construction through reading, property binding, bounds, normals and
 * picking, using models small enough to work out by hand. Tests that need geometry write a short
 * OBJ text to a scratch file and load it through Read_Mesh, which also binds the named point and
 * normal properties the later calculations use. Failed bindings and updates are judged both by the
 * state left behind and by the exact line on stderr, captured around the call. Within a test the
 * order of steps often matters, since a later expectation relies on the binding, box or selection
 * left by an earlier one.
 */
#include "mesh/QVCAxisAlignedBox.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCRenderInfo.h"
#include "mesh/QVCSolidRender.h"
#include "mesh/QVCTriangleKernel.h"
#include "mesh/QVCVertexOperation.h"

#include "tests/support/Box.h"
#include "tests/support/Cone.h"
#include "tests/support/TestFiles.h"

#include <GL/gl.h>
#include <cstring>
#include <gtest/gtest.h>

using namespace QVMesh;

namespace {

// Positions in a named property only; the standard ones stay as read.
void Read_Triangle(QVCMesh& mesh)
{
    QVCIOOption option(0, 0.0f);
    // A failed ASSERT only leaves this helper, not the calling test, so the caller would go on
    // with an empty mesh and report further failures.
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"),
                               option));
}

} // namespace

TEST(MeshModel, NewMeshIsWiredForRendering)
{
    QVCMesh mesh;
    EXPECT_NE(mesh.get_IOManager(), nullptr);
    EXPECT_NE(mesh.get_RenderKernel(), nullptr);
    EXPECT_EQ(mesh.get_RenderMethod(), QVCSolidRender::InstancePtr());
    // The cast gives null for a kernel of another type as well as for a missing one, so this
    // checks both the presence and the type.
    EXPECT_NE(dynamic_cast<QVCTriangleKernel*>(mesh.get_MeshKernel()), nullptr);
    ASSERT_NE(mesh.get_RenderInfo(), nullptr);
    EXPECT_EQ(mesh.get_AABBPtr(), nullptr);
    EXPECT_EQ(mesh.get_VBOPtr(), nullptr);
    // -1 stands for no selection, because 0 is a valid primitive index.
    EXPECT_EQ(mesh.Selected_Primitive(), -1);
    EXPECT_FALSE(mesh.get_VPoint_Prop().is_valid());
    EXPECT_FALSE(mesh.is_Valid());

    // An explicit null kernel is kept as null; it does not fall back to the default triangle
    // kernel.
    QVCMesh bare(nullptr);
    EXPECT_EQ(bare.get_MeshKernel(), nullptr);
}

TEST(MeshModel, RenderInfoDefaults)
{
    QVCRenderInfo info;
    EXPECT_EQ(info.get_Color_Mode(), QVCRenderInfo::UNIFORM_COLOR);
    EXPECT_EQ(info.get_Shade_Mode(), static_cast<unsigned int>(GL_SMOOTH));
    EXPECT_TRUE(info.get_Light_Mode());
    EXPECT_EQ(info.get_Point_Size(), 2.0f);
    EXPECT_EQ(info.get_Line_Size(), 2.0f);
    const unsigned char mesh_color[4] = {100, 149, 237, 255};
    const unsigned char wire_color[4] = {20, 20, 20, 255};
    const unsigned char red[4] = {255, 0, 0, 255};
    // The getters return pointers, so the four bytes are compared with memcmp; EXPECT_EQ on them
    // would compare addresses.
    EXPECT_EQ(memcmp(info.get_Mesh_Color(), mesh_color, 4), 0);
    EXPECT_EQ(memcmp(info.get_Wire_Color(), wire_color, 4), 0);
    for (const unsigned char* c : {info.get_Vertex_Color(), info.get_Face_Color(), info.get_Edge_Color()})
        EXPECT_EQ(memcmp(c, red, 4), 0);
}

TEST(MeshModel, NamedPropertiesKeepThePreviousBindingOnAnUnknownName)
{
    QVCMesh mesh;
    Read_Triangle(mesh);
    EXPECT_EQ(mesh.get_VPoint_Name(), "v:points");
    // Reading binds the named properties to OpenMesh's standard ones, so both handles refer to the
    // same storage until another name is set.
    EXPECT_EQ(mesh.get_VPoint_Prop(), mesh.points_pph());
    EXPECT_EQ(mesh.get_VNormal_Prop(), mesh.vertex_normals_pph());
    EXPECT_EQ(mesh.get_FNormal_Prop(), mesh.face_normals_pph());
    EXPECT_FALSE(mesh.get_VColor_Prop().is_valid()); // a plain mesh has no colours

    OpenMesh::VPropHandleT<OpenMesh::Vec3d> rest;
    mesh.add_property(rest, "v:rest");
    // This name exists but holds float instead of Vec3d, so binding it as positions must fail just
    // like an unknown name.
    OpenMesh::VPropHandleT<float> weights;
    mesh.add_property(weights, "v:weights");

    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {{"v:rest", true}, {"no such property", false}, {"v:weights", false}};
    // The order of the cases matters: the first binds v:rest, and the two refused names after it
    // must leave exactly that binding in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = mesh.get_VPoint_Prop();
        testing::internal::CaptureStderr();
        const auto handle = mesh.set_VPoint_Name(c.name);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.accepted) {
            EXPECT_EQ(handle, rest);
            EXPECT_EQ(mesh.get_VPoint_Name(), c.name);
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(handle, before);
            EXPECT_EQ(mesh.get_VPoint_Name(), "v:rest");
            EXPECT_EQ(err, "QVCMesh::set_VPoint_Name : Invalid name of the vertex property\n");
        }
    }

    // The expected state after a refusal depends on what was bound before: the colours had no
    // binding and stay invalid, while the normals keep the standard handles bound by reading.
    struct Message_Case {
        std::function<bool()> bind; // true when the handle stayed invalid
        const char* message;
    } messages[] = {
        {[&] { return !mesh.set_VColor_Name("v:colors").is_valid(); },
         "QVCMesh::set_VColor_Name : Invalid name of the vertex property"},
        {[&] { return mesh.set_VNormal_Name("v:nothing") == mesh.vertex_normals_pph(); },
         "QVCMesh::set_VNormal_Name : Invalid name of the vertex property"},
        {[&] { return mesh.set_FNormal_Name("f:nothing") == mesh.face_normals_pph(); },
         "QVCMesh::set_FNormal_Name : Invalid name of the face property"},
        {[&] { return !mesh.set_FColor_Name("f:colors").is_valid(); },
         "QVCMesh::set_FColor_Name : Invalid name of the face property"},
    };
    for (const Message_Case& m : messages) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(m.bind());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(m.message) + "\n");
    }
}

// The share of the area square to an axis or along it: a box of 2 x 1 x 1.4 seen along its
// axes is all of it; turned 40 degrees about y, only its top and bottom (2 x 2.8 of 12.4) lie
// along z; seen along a diagonal, none of it.
TEST(MeshModel, SquareShareCountsTheAreaFacingAlongOrAcrossTheAxis)
{
    struct Case {
        double turn;
        OpenMesh::Vec3d axis;
        double share;
    } cases[] = {{0.0, {0, 0, 1}, 1.0},
                 {0.0, {1, 0, 0}, 1.0},
                 {40.0, {0, 0, 1}, 5.6 / 12.4},
                 {0.0, {1, 1, 1}, 0.0},
                 {0.0, {0, 0, 0}, 0.0}};
    // The axis need not have unit length, as (1, 1, 1) shows, and a zero axis must give a share of
    // 0 instead of a division by zero. In the turned case the four upright sides are 40 or 50
    // degrees off z, so they count neither as facing it nor as lying along it.
    for (const Case& k : cases) {
        QVCMesh mesh;
        QVCIOOption option(0, 0.0f);
        ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("box.obj", Box_Obj(k.turn)), option));
        EXPECT_NEAR(mesh.Square_Share(k.axis), k.share, 1e-6) << k.turn << " " << k.axis;
    }
}

// A cone standing on its base: the centroid lies inside the base's hull by the inradius of
// its 32 sides (over its width); on its side it touches along one line and would tip over.
// A box stands on every side; a model without area stands nowhere.
TEST(MeshModel, SupportMarginTellsWhichEndAModelStandsOn)
{
    const double base = std::cos(M_PI / 32.0) / 2.0;
    struct Case {
        const char* name;
        std::string obj;
        int axis;
        double lo, hi;
    } cases[] = {{"cone on its base", Cone_Obj(1.0, 2.0), 2, base - 1e-6, base + 1e-6},
                 {"cone on its side", Cone_Obj(1.0, 2.0), 1, -1.0, -1.0},
                 {"cone along y on its base", Cone_Obj(1.0, 2.0, true), 1, base - 1e-6, base + 1e-6},
                 {"box on its end", Box_Obj(0.0), 2, 0.25 - 1e-6, 0.25 + 1e-6},
                 {"box on its side", Box_Obj(0.0), 1, 0.35 - 1e-6, 0.35 + 1e-6},
                 {"face without area", "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n", 2, -1.0, -1.0}};
    // For the box the margin is the inradius of the base over its longer side: standing along z
    // the base is 2 x 1, giving 0.5 / 2 = 0.25; along y it is 2 x 1.4, giving 0.7 / 2 = 0.35.
    // Exactly -1 marks an axis the model cannot stand along, hence equal bounds there.
    for (const Case& k : cases) {
        QVCMesh mesh;
        QVCIOOption option(0, 0.0f);
        ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("stand.obj", k.obj), option)) << k.name;
        const double margin = mesh.Support_Margins()[k.axis];
        // Two one-sided checks also reject NaN, since every ordered comparison with it is false.
        EXPECT_GE(margin, k.lo) << k.name;
        EXPECT_LE(margin, k.hi) << k.name;
    }
}

TEST(MeshModel, BoxCornersFollowTheFixedOrder)
{
    // A null box still reports a unit cube around the origin, so callers must ask is_Null before
    // they trust its corners.
    QVCAxisAlignedBox<double> box;
    EXPECT_TRUE(box.is_Null());
    EXPECT_EQ(box.MinPoint(), OpenMesh::Vec3d(-0.5, -0.5, -0.5));
    EXPECT_EQ(box.MaxPoint(), OpenMesh::Vec3d(0.5, 0.5, 0.5));
    box.Extents(OpenMesh::Vec3d(1, 2, 3), OpenMesh::Vec3d(4, 5, 6));
    EXPECT_FALSE(box.is_Null());
    // Corners 0 to 3 go round the face at minimum z starting from the minimum point; 4 to 7 go
    // round the face at maximum z starting from the maximum point. Code that indexes corners
    // depends on this order.
    const OpenMesh::Vec3d expected[8] = {{1, 2, 3}, {1, 5, 3}, {4, 5, 3}, {4, 2, 3},
                                         {4, 5, 6}, {1, 5, 6}, {1, 2, 6}, {4, 2, 6}};
    ASSERT_EQ(box.Corners().size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(box.Corners()[i], expected[i]) << "corner " << i;
    EXPECT_EQ(box.Center(), OpenMesh::Vec3d(2.5, 3.5, 4.5));
    EXPECT_EQ(box.Diagonal(), OpenMesh::Vec3d(3, 3, 3));

    QVCAxisAlignedBox<double> moved;
    // Setting one end is enough to end the null state; the other end keeps its default of -0.5.
    moved.MaxPoint(2, 2, 2);
    EXPECT_FALSE(moved.is_Null());
    EXPECT_EQ(moved.Corners()[4], OpenMesh::Vec3d(2, 2, 2));
    EXPECT_EQ(moved.Corners()[0], OpenMesh::Vec3d(-0.5, -0.5, -0.5));
}

TEST(MeshModel, BoxAndCentroidOfFarAwayCoordinates)
{
    // Coordinates beyond 99999 in every direction must still be bounded by the box.
    QVCMesh mesh;
    // The flag makes reading leave a box behind, which Update_AABB needs because it does not
    // create one itself.
    QVCIOOption option(QVCIOOption::IO_AABB, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("far.obj", "v 200000 -300000 150000\n"
                                                        "v 200004 -300000 150000\n"
                                                        "v 200000 -299996 150002\nf 1 2 3\n"),
                               option));
    mesh.Update_AABB(false);
    EXPECT_EQ(mesh.get_AABB().MinPoint(), OpenMesh::Vec3d(200000, -300000, 150000));
    EXPECT_EQ(mesh.get_AABB().MaxPoint(), OpenMesh::Vec3d(200004, -299996, 150002));
    // The x values are 200000, 200004 and 200000, so their mean lies 4/3 above 200000. With a
    // single triangle, the mean of the corners is also its centre of area.
    EXPECT_NEAR(mesh.Centroid()[0], 200000 + 4.0 / 3.0, 1e-9);

    mesh.Release_AABB();
    mesh.Update_AABB(false); // no box: nothing happens
    EXPECT_EQ(mesh.get_AABBPtr(), nullptr);
}

TEST(MeshModel, BoxUpdateNeedsPositions)
{
    QVCMesh mesh;
    // Adding a vertex by hand does not bind the point property as reading does, so the box is
    // created but its update is refused and it stays null.
    mesh.add_vertex({1, 1, 1});
    testing::internal::CaptureStderr();
    mesh.Request_AABB(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCMesh::Update_AABB : Invalid vertex property handle\n");
    EXPECT_TRUE(mesh.get_AABB().is_Null());
}

TEST(MeshModel, OwnNormalsAreUnweightedAndDegenerateFacesGiveZero)
{
    QVCMesh mesh;
    QVCIOOption option(0, 0.0f);
    // A degenerate face (all three corners on a line) next to a proper one.
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("degenerate.obj", "v 0 0 0\nv 2 0 0\nv 0 2 0\n"
                                                               "v 1 0 0\nv 0 0 3\n"
                                                               "f 1 2 3\nf 1 5 2\n"),
                               option));
    const auto points = mesh.get_VPoint_Prop();
    EXPECT_EQ(mesh.Cal_Face_Normal(points, mesh.face_handle(0)), OpenMesh::Vec3d(0, 0, 1));
    // Corners 0, 4 and 1 give the edges (0, 0, 3) and (2, 0, 0), whose cross product (0, 6, 0)
    // normalises to +y.
    EXPECT_EQ(mesh.Cal_Face_Normal(points, mesh.face_handle(1)), OpenMesh::Vec3d(0, 1, 0));

    // Move vertex 4 onto the line of 0 and 1: the second face collapses.
    mesh.point(mesh.vertex_handle(4)) = OpenMesh::Vec3d(3, 0, 0);
    // Moving a point leaves the stored normals stale until this call.
    mesh.Update_Normals();
    EXPECT_EQ(mesh.normal(mesh.face_handle(1)), OpenMesh::Vec3d(0, 0, 0));
    // Vertex 0 belongs to both faces; the collapsed one adds a zero vector, so the normal of the
    // other remains. Vertex 4 touches only the collapsed face and gets zero, not NaN.
    EXPECT_EQ(mesh.normal(mesh.vertex_handle(0)), OpenMesh::Vec3d(0, 0, 1));
    EXPECT_EQ(mesh.normal(mesh.vertex_handle(4)), OpenMesh::Vec3d(0, 0, 0));

    testing::internal::CaptureStderr();
    // Each call pairs one default-made, invalid handle with a valid one, so a single bad handle is
    // enough for a refusal.
    mesh.Update_Face_Normals(QVCMesh::VPoint_Handle(), mesh.get_FNormal_Prop());
    mesh.Update_Vertex_Normals(mesh.get_VNormal_Prop(), QVCMesh::FNormal_Handle());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCMesh::Update_Face_Normals : Invalid vertex or face property handle\n"
              "QVCMesh::Update_Vertex_Normals : Invalid vertex or face property handle\n");
}

TEST(MeshModel, FindPrimitive)
{
    QVCMesh mesh;
    Read_Triangle(mesh);
    // Without a primitive operation nothing can be found, even exactly at a vertex.
    EXPECT_FALSE(mesh.Find_Primitive(OpenMesh::Vec3d(1, 0, 0)));
    EXPECT_EQ(mesh.Selected_Primitive(), -1);

    mesh.set_PrimitiveOperation(QVCVertexOperation::InstancePtr());
    // The pick tolerance lies between the two distances tried: 0.005 from vertex 1 hits and 0.02
    // misses. The miss also clears the earlier selection.
    EXPECT_TRUE(mesh.Find_Primitive(OpenMesh::Vec3d(1.005, 0, 0)));
    EXPECT_EQ(mesh.Selected_Primitive(), 1);
    EXPECT_FALSE(mesh.Find_Primitive(OpenMesh::Vec3d(1.02, 0, 0)));
    EXPECT_EQ(mesh.Selected_Primitive(), -1);

    EXPECT_TRUE(mesh.Find_Primitive(OpenMesh::Vec3d(0, 1, 0)));
    mesh.set_PrimitiveOperation(QVCVertexOperation::InstancePtr()); // same: selection kept
    EXPECT_EQ(mesh.Selected_Primitive(), 2);
    // Changing to another operation, here none, drops the selection, as an index found by the old
    // one would no longer have a meaning.
    mesh.set_PrimitiveOperation(nullptr);
    EXPECT_EQ(mesh.Selected_Primitive(), -1);
    EXPECT_FALSE(mesh.Find_Primitive(OpenMesh::Vec3d(0, 1, 0)));
}
