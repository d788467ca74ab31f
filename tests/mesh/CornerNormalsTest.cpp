#include "mesh/QVCMesh.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace QVMesh;

namespace {

const char* kCube = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                    "f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\n"
                    "f 4 8 7\nf 4 7 3\nf 1 5 8\nf 1 8 4\nf 2 3 7\nf 2 7 6\n";

// A sheet of 4 x 2 cells folded along x = 0 so that its two halves turn `degrees` apart, the
// fold running from border to border.
std::string Folded_Sheet(double degrees)
{
    const double half = degrees * M_PI / 360.0;
    std::string text;
    for (int j = 0; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            const double d = std::abs(i) * 0.5;
            text += "v " + std::to_string(i < 0 ? -d * std::cos(half) : d * std::cos(half)) + " " +
                    std::to_string(j * 0.5) + " " + std::to_string(-d * std::sin(half)) + "\n";
        }
    auto id = [](int i, int j) { return std::to_string(1 + j * 5 + i); };
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i) {
            text += "f " + id(i, j) + " " + id(i + 1, j) + " " + id(i + 1, j + 1) + "\n";
            text += "f " + id(i, j) + " " + id(i + 1, j + 1) + " " + id(i, j + 1) + "\n";
        }
    return text;
}

void Read(QVCMesh& mesh, const std::string& name, const std::string& text)
{
    QVCIOOption option(0, 0.0f);
    ASSERT_TRUE(mesh.Read_Mesh(Write_Scratch(name, text), option));
}

bool Same(const OpenMesh::Vec3d& a, const OpenMesh::Vec3d& b, double tolerance = 1e-12)
{
    return (a - b).norm() <= tolerance;
}

} // namespace

TEST(CornerNormals, EveryCornerOfACubeTakesItsFacesNormal)
{
    QVCMesh mesh;
    Read(mesh, "cube.obj", kCube);
    EXPECT_FALSE(mesh.has_Corner_Normals()); // off until asked for
    mesh.set_Crease_Angle(60.0);
    ASSERT_TRUE(mesh.has_Corner_Normals());
    for (QVCMesh::HalfedgeHandle h : mesh.halfedges()) {
        if (mesh.is_boundary(h))
            continue;
        EXPECT_TRUE(Same(mesh.Corner_Normal(h), mesh.normal(mesh.face_handle(h))))
            << "halfedge " << h.idx();
    }
    // Back to averages across every edge: the vertex normals, as before.
    mesh.set_Crease_Angle(180.0);
    EXPECT_FALSE(mesh.has_Corner_Normals());
    for (QVCMesh::HalfedgeHandle h : mesh.halfedges()) {
        if (mesh.is_boundary(h))
            continue;
        EXPECT_EQ(mesh.Corner_Normal(h), mesh.normal(mesh.to_vertex_handle(h)));
    }
}

TEST(CornerNormals, OnlyFoldsSharperThanTheCreaseAngleSplitAndOnlyAtTheFold)
{
    struct Case {
        double fold, crease;
        bool split;
    };
    for (const Case& c : {Case{90.0, 60.0, true}, Case{50.0, 60.0, false},
                          Case{90.0, 100.0, false}, Case{70.0, 60.0, true}}) {
        SCOPED_TRACE("fold " + std::to_string(c.fold) + ", crease " + std::to_string(c.crease));
        QVCMesh mesh;
        Read(mesh, "fold.obj", Folded_Sheet(c.fold));
        mesh.set_Crease_Angle(c.crease);
        EXPECT_EQ(mesh.has_Corner_Normals(), c.split);
        for (QVCMesh::HalfedgeHandle h : mesh.halfedges()) {
            if (mesh.is_boundary(h))
                continue;
            const QVCMesh::VertexHandle v = mesh.to_vertex_handle(h);
            const bool on_fold = std::abs(mesh.point(v)[0]) < 1e-9;
            if (c.split && on_fold) {
                // Each side of the fold (border to border) shades with its own flat normal.
                EXPECT_TRUE(Same(mesh.Corner_Normal(h), mesh.normal(mesh.face_handle(h))));
            } else {
                // Off the fold, or below the angle, the vertex normal bit for bit.
                EXPECT_EQ(mesh.Corner_Normal(h), mesh.normal(v));
            }
        }
    }
}

TEST(CornerNormals, DegenerateFacesAndFileNormalsMakeNoCreases)
{
    // A face of zero area beside a flat one has no direction to turn from.
    QVCMesh flat;
    Read(flat, "sliver.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 2 0 0\nf 1 2 3\nf 2 1 4\n");
    flat.set_Crease_Angle(10.0);
    EXPECT_FALSE(flat.has_Corner_Normals());

    // Normals the file brings are the author's: kept as they are.
    QVCMesh given;
    std::string text;
    for (const char* line : {"v 0 0 0", "v 1 0 0", "v 1 1 0", "v 0 1 0", "v 0 0 1",
                                    "v 1 0 1", "v 1 1 1", "v 0 1 1"})
        text += std::string(line) + "\nvn 0 0 1\n";
    for (const char* face : {"1 3 2", "1 4 3", "5 6 7", "5 7 8", "1 2 6", "1 6 5", "4 8 7",
                             "4 7 3", "1 5 8", "1 8 4", "2 3 7", "2 7 6"}) {
        int a, b, c;
        std::sscanf(face, "%d %d %d", &a, &b, &c);
        text += "f " + std::to_string(a) + "//" + std::to_string(a) + " " + std::to_string(b) +
                "//" + std::to_string(b) + " " + std::to_string(c) + "//" + std::to_string(c) + "\n";
    }
    Read(given, "cube_vn.obj", text);
    given.set_Crease_Angle(60.0);
    EXPECT_FALSE(given.has_Corner_Normals());
}

// A cube exported with one normal per face corner (its flat faces) shades with creases, as
// the file meant, and not with whichever face's normal came last at each vertex.
TEST(CornerNormals, NormalsGivenPerFaceCornerBecomeCreases)
{
    std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                       "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n";
    const char* faces[] = {"1 3 2", "1 4 3", "5 6 7", "5 7 8", "1 2 6", "1 6 5",
                           "4 8 7", "4 7 3", "1 5 8", "1 8 4", "2 3 7", "2 7 6"};
    for (int f = 0; f < 12; ++f) {
        int a, b, c;
        std::sscanf(faces[f], "%d %d %d", &a, &b, &c);
        const std::string n = "//" + std::to_string(1 + f / 2);
        text += "f " + std::to_string(a) + n + " " + std::to_string(b) + n + " " +
                std::to_string(c) + n + "\n";
    }
    QVCMesh mesh;
    Read(mesh, "cube_fn.obj", text);
    mesh.set_Crease_Angle(60.0);
    ASSERT_TRUE(mesh.has_Corner_Normals());
    for (QVCMesh::HalfedgeHandle h : mesh.halfedges()) {
        if (!mesh.is_boundary(h)) {
            EXPECT_TRUE(Same(mesh.Corner_Normal(h), mesh.normal(mesh.face_handle(h))));
        }
    }
}

TEST(CornerNormals, FollowTheSurfaceWhenItMoves)
{
    QVCMesh mesh;
    Read(mesh, "fold.obj", Folded_Sheet(90.0));
    mesh.set_Crease_Angle(60.0);
    ASSERT_TRUE(mesh.has_Corner_Normals());
    // Flattened, the sheet has no fold left; Update_Normals must drop the split.
    for (QVCMesh::VertexHandle v : mesh.vertices()) {
        OpenMesh::Vec3d p = mesh.point(v);
        p[2] = 0.0;
        mesh.set_point(v, p);
    }
    mesh.Update_Normals();
    EXPECT_FALSE(mesh.has_Corner_Normals());
}
