/*
 * Pins down how a point is matched to a vertex, face or edge of a mesh. The first two tests try
 * the point-in-face and point-on-edge predicates on a bare triangle and segment. The later ones
 * read small OBJ meshes and ask the shared finder instances for an index, where -1 means no match.
 * The last puts a finder inside a decorator and checks that the search is passed on.
 */
#include "mesh/QVCEdgeOperation.h"
#include "mesh/QVCFaceOperation.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCPrimitiveOperation.h"
#include "mesh/QVCVertexOperation.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace QVMesh;
typedef OpenMesh::Vec3d P;

TEST(PointInFace, Cases)
{
    const P a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case {
        P p;
        bool inside;
        const char* what;
    } cases[] = {
        {P(0.25, 0.25, 0), true, "inside, on the plane"},
        {P(0.25, 0.25, 0.1), true, "slightly above the plane"},
        {P(0.6, 0.6, 0), false, "on the plane, outside the long edge"},
        {P(-0.1, 0.5, 0), false, "on the plane, outside edge CA"},
        {P(0.25, 0.25, 5), false, "inside the prism but far from the plane"},
        {P(0, 0, 0), true, "a corner"},
        {P(0.5, 0, 0), true, "on an edge"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(IfPointInFace(t.p, a, b, c), t.inside) << t.what;
}

// The tolerance follows the angle APB, not the distance from the line. At 0.05 off the line, that
// angle is about 169 degrees for x = 0.5 but only about 150 for x = 0.9, so the first is accepted
// and the second refused.
TEST(PointOnEdge, Cases)
{
    const P a(0, 0, 0), b(1, 0, 0);
    struct Case {
        P p;
        bool on;
        const char* what;
    } cases[] = {
        {P(0.5, 0, 0), true, "the midpoint"},
        {P(0.5, 0.05, 0), true, "near the middle, a little off"},
        {P(0.5, 0.4, 0), false, "too far off the line"},
        {P(1.5, 0, 0), false, "beyond B"},
        {P(-0.5, 0, 0), false, "before A"},
        {P(0.9, 0.05, 0), false, "near B, where the angle at P opens up"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(IfPointOnEdge(t.p, a, b), t.on) << t.what;
}

TEST(PrimitiveOperation, FindsVertexFaceAndEdge)
{
    QVCMesh mesh;
    QVCIOOption option(0, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("quad_ops.obj",
                                             "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n"),
                               option));
    QVCVertexOperation& vertex = *QVCVertexOperation::InstancePtr();
    // The pair brackets the vertex tolerance: 0.005 away still matches, 0.02 away does not.
    EXPECT_EQ(vertex.Find(mesh, P(1, 1, 0.005)), 2);
    EXPECT_EQ(vertex.Find(mesh, P(1, 1, 0.02)), -1);

    QVCFaceOperation& face = *QVCFaceOperation::InstancePtr();
    EXPECT_EQ(face.Find(mesh, P(0.7, 0.2, 0)), 0);
    EXPECT_EQ(face.Find(mesh, P(0.2, 0.7, 0)), 1);
    EXPECT_EQ(face.Find(mesh, P(2, 2, 0)), -1);

    QVCEdgeOperation& edge = *QVCEdgeOperation::InstancePtr();
    const int found = edge.Find(mesh, P(0.5, 0.5, 0)); // on the diagonal 0-2
    ASSERT_NE(found, -1);
    QVCMesh::HalfedgeHandle h = mesh.halfedge_handle(mesh.edge_handle(found), 0);
    // The end indices add up to 2 only on the diagonal 0-2; the sides give 1, 3, 5 and 3. The sum
    // also spares the test from caring which way the halfedge runs.
    const int ends = mesh.from_vertex_handle(h).idx() + mesh.to_vertex_handle(h).idx();
    EXPECT_EQ(ends, 2);

    // Deleted primitives are skipped.
    mesh.request_face_status();
    mesh.request_edge_status();
    mesh.request_vertex_status();
    // Deletion only marks the face through the status properties requested above. No garbage
    // collection follows, so the indices stay put and the finder has to skip the mark itself.
    mesh.delete_face(mesh.face_handle(0), false);
    EXPECT_EQ(face.Find(mesh, P(0.7, 0.2, 0)), -1);

    QVCMesh empty;
    EXPECT_EQ(vertex.Find(empty, P(0, 0, 0)), -1);
    EXPECT_EQ(face.Find(empty, P(0, 0, 0)), -1);
    EXPECT_EQ(edge.Find(empty, P(0, 0, 0)), -1);
}

TEST(PrimitiveOperation, DecoratorForwardsAndRefusesItself)
{
    QVCMesh mesh;
    QVCIOOption option(0, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch("tri_ops.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"),
                               option));
    QVCPrimitiveOperationDec dec;
    EXPECT_EQ(dec.Find(mesh, P(1, 0, 0)), -1);
    EXPECT_EQ(dec.set_Component(QVCVertexOperation::InstancePtr()), QVCVertexOperation::InstancePtr());
    // A refused component must leave the earlier one in place, which the next two checks confirm.
    EXPECT_EQ(dec.set_Component(&dec), nullptr);
    EXPECT_EQ(dec.get_Component(), QVCVertexOperation::InstancePtr());
    EXPECT_EQ(dec.Find(mesh, P(1, 0, 0)), 1);
}
