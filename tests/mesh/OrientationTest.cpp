#include "mesh/QVCIOManager.h"
#include "mesh/QVCMesh.h"
#include "mesh/QVCMeshReader.h"
#include "mesh/QVCOrientation.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace QVMesh;

namespace {

using Vec3d = OpenMesh::Vec3d;

// A grid of nu x nv points of f(u, v), u and v in [0, 1]; wrapped directions join their ends.
// Triangles wind counter-clockwise seen along +du x dv.
QVCMeshData Grid(const std::function<Vec3d(double, double)>& f, int nu, int nv, bool wrap_u,
                 bool wrap_v)
{
    QVCMeshData d;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            d.Points.push_back(f(wrap_u ? double(i) / nu : double(i) / (nu - 1),
                                 wrap_v ? double(j) / nv : double(j) / (nv - 1)));
    const auto at = [&](int i, int j) { return (i % nu) * nv + (j % nv); };
    for (int i = 0; i < (wrap_u ? nu : nu - 1); ++i)
        for (int j = 0; j < (wrap_v ? nv : nv - 1); ++j) {
            d.Triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            d.Triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return d;
}

// A torus around the y axis with its faces outward.
QVCMeshData Torus(double R, double r)
{
    return Grid([=](double u, double v) {
        const double a = 2 * M_PI * u, b = 2 * M_PI * v;
        return Vec3d((R + r * std::cos(b)) * std::cos(a), r * std::sin(b),
                     (R + r * std::cos(b)) * std::sin(a));
    }, 48, 16, true, true);
}

// A unit cube with its faces outward.
QVCMeshData Cube()
{
    QVCMeshData d;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 2; ++z)
                d.Points.emplace_back(x, y, z);
    d.Triangles = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                   {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    return d;
}

QVCMeshData Turned(QVCMeshData d)
{
    for (auto& t : d.Triangles)
        std::swap(t[1], t[2]);
    return d;
}

// Half a sphere, open at the bottom, faces outward.
QVCMeshData Dome()
{
    return Grid([](double u, double v) {
        const double a = 2 * M_PI * u, b = 0.5 * M_PI * (0.05 + 0.95 * v);
        return Vec3d(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
    }, 32, 8, true, false);
}

// A flat sheet: no inside at all.
QVCMeshData Sheet()
{
    return Grid([](double u, double v) { return Vec3d(u, 0.0, v); }, 6, 6, false, false);
}

} // namespace

TEST(Orientation, InwardSurfacesAreTurnedAndOthersLeftAlone)
{
    // Grid winding runs along du x dv: for the torus and dome that points inward, so the
    // cases say which way each one faces as built.
    struct Case {
        const char* name;
        QVCMeshData data;
        bool closed;
        bool turned;
    };
    const QVCMeshData torus = Torus(1.0, 0.35), thin = Torus(3.0, 0.05);
    const Case cases[] = {
        {"cube facing out", Cube(), true, false},
        {"cube facing in", Turned(Cube()), true, true},
        {"torus", torus, true, QVCOrientation::Facing(torus) < 0.0},
        {"torus turned", Turned(torus), true, QVCOrientation::Facing(torus) > 0.0},
        {"thin torus", thin, true, QVCOrientation::Facing(thin) < 0.0},
        {"thin torus turned", Turned(thin), true, QVCOrientation::Facing(thin) > 0.0},
        {"dome", Dome(), false, QVCOrientation::Facing(Dome()) < 0.0},
        {"dome turned", Turned(Dome()), false, QVCOrientation::Facing(Dome()) > 0.0},
        {"flat sheet", Sheet(), false, false},
        {"flat sheet turned", Turned(Sheet()), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVCOrientation::Closed(c.data), c.closed);
        QVCMeshData d = c.data;
        EXPECT_EQ(QVCOrientation::Orient_Outward(d), c.turned);
        EXPECT_EQ(d.Triangles == c.data.Triangles, !c.turned);
        if (c.closed || c.turned) {
            EXPECT_GT(QVCOrientation::Facing(d), 0.0); // out, whichever way it came
        }
    }
    // The thin torus far from its centre says little through the sum; being closed decides.
    EXPECT_GT(std::fabs(QVCOrientation::Facing(thin)), 0.0);
    EXPECT_LT(std::fabs(QVCOrientation::Facing(thin)), QVCOrientation::kClearly);
    EXPECT_NEAR(QVCOrientation::Facing(Cube()), 1.0, 1e-12);
    EXPECT_NEAR(QVCOrientation::Facing(Sheet()), 0.0, 1e-12);
}

TEST(Orientation, FileNormalsAreJudgedOnTheirOwn)
{
    QVCMeshData d = Cube();
    d.Has_Normals = true;
    for (const Vec3d& p : d.Points)
        d.Normals.push_back(-(p - Vec3d(0.5, 0.5, 0.5)).normalized()); // inward
    const std::vector<std::array<int, 3>> faces = d.Triangles;
    EXPECT_TRUE(QVCOrientation::Orient_Outward(d));
    EXPECT_EQ(d.Triangles, faces);
    for (std::size_t i = 0; i < d.Points.size(); ++i)
        EXPECT_GT(d.Normals[i] | (d.Points[i] - Vec3d(0.5, 0.5, 0.5)), 0.0);
    EXPECT_FALSE(QVCOrientation::Orient_Outward(d));
}

TEST(Orientation, ReadTurnsAnInsideOutFileOnlyWhenAsked)
{
    // The cube of Cube() with every face wound the other way.
    const std::string path = Write_Scratch(
        "inside_out.obj", "v 0 0 0\nv 0 0 1\nv 0 1 0\nv 0 1 1\nv 1 0 0\nv 1 0 1\nv 1 1 0\n"
                          "v 1 1 1\nf 1 4 2\nf 1 3 4\nf 5 8 7\nf 5 6 8\nf 1 6 5\nf 1 2 6\n"
                          "f 3 8 4\nf 3 7 8\nf 1 7 3\nf 1 5 7\nf 2 8 6\nf 2 4 8\n");
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        QVCMesh mesh;
        QVCIOOption option(asked ? QVCIOOption::IO_Orient_Outward : 0, 0.0f);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(mesh.Read_Mesh(path, option));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("faced inward") != std::string::npos, asked) << said;
        // Vertex 0 sits at the corner (0, 0, 0): outward is towards -x, -y, -z.
        const Vec3d n = mesh.normal(mesh.vertex_handle(0));
        EXPECT_EQ(n[0] < 0.0 && n[1] < 0.0 && n[2] < 0.0, asked) << n;
    }
}
