#include "decal/QVCDecalCntr.h"
#include "decal/QVCGEMap.h"
#include "param/QVCDecalParam.h"
#include "utils/QVCOGLProjector.h"
#include "utils/QVClosestPoint.h"

#include "DecalTestMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <vector>

using ZarvicImage::QVCAppMesh;
using ZarvicImage::QVCDecal;
using ZarvicImage::QVCDecalCntr;
using ZarvicImage::QVCDecalParam;
using ZarvicImage::QVCGEMap;
using namespace DecalTest;
typedef OpenMesh::Vec3d P;

namespace {

constexpr int kGridSide = 11;
constexpr double kSpacing = 0.1;
constexpr int kView = 200;

// A flat kGridSide x kGridSide grid in a tilted plane, its vertices shifted within the plane
// so that shortest edge paths wander, its quads split along alternating diagonals.
std::string Flat_Grid_Obj()
{
    const P u(2.0 / 3, 2.0 / 3, 1.0 / 3), v(-2.0 / 3, 1.0 / 3, 2.0 / 3); // orthonormal
    std::ostringstream obj;
    obj.precision(17);
    for (int r = 0; r < kGridSide; ++r)
        for (int c = 0; c < kGridSide; ++c) {
            const double x = (c - 5) * kSpacing + 0.02 * std::sin(7.0 * r + 3.0 * c);
            const double y = (r - 5) * kSpacing + 0.02 * std::cos(5.0 * r - 2.0 * c);
            const P p = u * x + v * y;
            obj << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
        }
    for (int r = 0; r + 1 < kGridSide; ++r)
        for (int c = 0; c + 1 < kGridSide; ++c) {
            const int a = r * kGridSide + c + 1, b = a + 1, d = a + kGridSide, e = d + 1;
            if ((r + c) % 2 == 0)
                obj << "f " << a << ' ' << b << ' ' << e << "\nf " << a << ' ' << e << ' ' << d
                    << '\n';
            else
                obj << "f " << a << ' ' << b << ' ' << d << "\nf " << b << ' ' << e << ' ' << d
                    << '\n';
        }
    return obj.str();
}

// Shortest edge-path distances from the centre over the vertices within the Euclidean radius,
// by repeated relaxation; unreachable vertices keep infinity.
std::vector<double> Edge_Path_Distances(const QVCAppMesh& mesh, int centre, double radius)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> dist(mesh.n_vertices(), inf);
    dist[centre] = 0.0;
    auto inside = [&](int v) { return (Point(mesh, v) - Point(mesh, centre)).norm() <= radius; };
    for (bool changed = true; changed;) {
        changed = false;
        for (auto e : mesh.edges()) {
            const int a = mesh.to_vertex_handle(mesh.halfedge_handle(e, 0)).idx();
            const int b = mesh.from_vertex_handle(mesh.halfedge_handle(e, 0)).idx();
            if (!inside(a) || !inside(b))
                continue;
            const double length = (Point(mesh, a) - Point(mesh, b)).norm();
            for (auto [from, to] : {std::pair(a, b), std::pair(b, a)})
                if (dist[from] + length < dist[to] - 1e-12) {
                    dist[to] = dist[from] + length;
                    changed = true;
                }
        }
    }
    return dist;
}

// The projector maps the cube [-1, 1]^3 onto a kView x kView window, without a GL context.
void Set_Identity_Camera()
{
    auto* projector = QVUtils::QVCOGLProjector::InstancePtr();
    int* viewport = projector->Viewport();
    viewport[0] = viewport[1] = 0;
    viewport[2] = viewport[3] = kView;
    for (int i = 0; i < 16; ++i)
        projector->ProjectionMatrix()[i] = projector->ModelviewMatrix()[i] = i % 5 == 0 ? 1 : 0;
}

std::set<int> Face_Vertices(const QVCAppMesh& mesh, int f)
{
    std::set<int> vertices;
    for (auto v : mesh.fv_range(mesh.face_handle(f)))
        vertices.insert(v.idx());
    return vertices;
}

struct GridCase {
    int row, col;
    double radius;
};

void PrintTo(const GridCase& c, std::ostream* out)
{
    *out << "centre (" << c.row << ", " << c.col << "), radius " << c.radius;
}

class FlatGridPatch : public testing::TestWithParam<GridCase> {
protected:
    void SetUp() override
    {
        Set_Identity_Camera();
        mesh = Ready_Mesh(Write_Scratch("flat_grid.obj", Flat_Grid_Obj()));
        ASSERT_TRUE(mesh);
    }
    std::unique_ptr<QVCAppMesh> mesh;
    QVCDecalParam param;
};

} // namespace

TEST_P(FlatGridPatch, CoordinatesAreTheScaledOffsetsInTheCentreFrame)
{
    const GridCase k = GetParam();
    const int centre = k.row * kGridSide + k.col;
    QVCDecalCntr decals;
    decals.Decals().push_back(New_Decal(*mesh, centre, k.radius));
    // A decal the camera does not see keeps whatever patch it had.
    QVCDecal* hidden = New_Decal(*mesh, 60, 0.3);
    hidden->Visible() = false;
    hidden->VertexIndices() = {60, 61};
    hidden->TexCoordArray() = {OpenMesh::Vec2d(0.25, 0.75)};
    hidden->Scale() = 7.0;
    decals.Decals().push_back(hidden);

    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));
    EXPECT_TRUE(All_Marks_Zero(*mesh));
    EXPECT_EQ(hidden->VertexIndices(), (std::vector<int>{60, 61}));
    EXPECT_EQ(hidden->TexCoordArray().size(), 1u);
    EXPECT_TRUE(hidden->VertexArray().empty() && hidden->FaceArray().empty());
    EXPECT_EQ(hidden->Scale(), 7.0);

    QVCDecal& d = *decals.Decals()[0];
    const std::size_t n = d.VertexIndices().size();
    ASSERT_GT(n, 1u);
    ASSERT_EQ(d.VertexIndices()[0], centre);
    ASSERT_EQ(d.VertexArray().size(), n);
    ASSERT_EQ(d.ParameterArray().size(), n);
    ASSERT_EQ(d.TexCoordArray().size(), n);

    // Exactly the vertices no farther than the radius along edges.
    const std::vector<double> dist = Edge_Path_Distances(*mesh, centre, k.radius);
    std::set<int> expected;
    for (std::size_t v = 0; v < dist.size(); ++v)
        if (dist[v] <= k.radius)
            expected.insert(static_cast<int>(v));
    const std::set<int> patch(d.VertexIndices().begin(), d.VertexIndices().end());
    EXPECT_EQ(patch, expected);
    EXPECT_EQ(patch.size(), n) << "a vertex appears twice";

    const auto& frame = mesh->property(mesh->get_VCurv_Prop(), mesh->vertex_handle(centre));
    const P p0 = Point(*mesh, centre);
    const double s = d.Scale();
    double farthest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = d.VertexIndices()[i];
        EXPECT_EQ(d.VertexArray()[i], Point(*mesh, v));
        const P offset = Point(*mesh, v) - p0;
        const OpenMesh::Vec2d want(s * (offset | frame.Vect1()), s * (offset | frame.Vect2()));
        EXPECT_LT((d.ParameterArray()[i] - want).norm(), 1e-6) << "vertex " << v;
        EXPECT_EQ(d.TexCoordArray()[i], d.ParameterArray()[i] + OpenMesh::Vec2d(0.5, 0.5));
        farthest = std::max(farthest, (d.TexCoordArray()[i] - OpenMesh::Vec2d(0.5, 0.5)).norm());
    }
    EXPECT_NEAR(farthest, std::sqrt(2.0) / 2.0, 1e-12);

    // The faces are exactly those with all three vertices in the patch, in matching triples.
    ASSERT_EQ(d.FaceArray().size(), 3 * d.FaceIndices().size());
    std::set<int> want_faces;
    for (auto f : mesh->faces()) {
        const std::set<int> corners = Face_Vertices(*mesh, f.idx());
        if (std::includes(patch.begin(), patch.end(), corners.begin(), corners.end()))
            want_faces.insert(f.idx());
    }
    EXPECT_EQ(std::set<int>(d.FaceIndices().begin(), d.FaceIndices().end()), want_faces);
    for (std::size_t k3 = 0; k3 < d.FaceIndices().size(); ++k3) {
        std::set<int> corners;
        for (int j = 0; j < 3; ++j) {
            const unsigned int position = d.FaceArray()[3 * k3 + j];
            ASSERT_LT(position, n);
            corners.insert(d.VertexIndices()[position]);
        }
        EXPECT_EQ(corners, Face_Vertices(*mesh, d.FaceIndices()[k3]));
    }

    // The window rectangle spans the projected patch, clamped and cut to whole pixels.
    double lo_x = 1e9, lo_y = 1e9, hi_x = -1e9, hi_y = -1e9;
    for (const P& p : d.VertexArray()) {
        lo_x = std::min(lo_x, (p[0] + 1) * kView / 2);
        hi_x = std::max(hi_x, (p[0] + 1) * kView / 2);
        lo_y = std::min(lo_y, (p[1] + 1) * kView / 2);
        hi_y = std::max(hi_y, (p[1] + 1) * kView / 2);
    }
    auto& corners = decals.Decals()[0]->Rectangle().Corners();
    EXPECT_EQ(corners[0], QVUtils::Pnt2d(std::trunc(lo_x), std::trunc(lo_y)));
    EXPECT_EQ(corners[2], QVUtils::Pnt2d(std::trunc(hi_x), std::trunc(hi_y)));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatGridPatch,
                         testing::Values(GridCase{5, 5, 0.35}, GridCase{5, 5, 0.16},
                                         GridCase{3, 7, 0.45}, GridCase{0, 0, 0.3},
                                         GridCase{10, 4, 0.25}, GridCase{5, 5, 2.0}));

TEST(GEMap, SecondRunReplacesThePatchAndKeepsTheMarksClear)
{
    Set_Identity_Camera();
    auto mesh = Ready_Mesh(Write_Scratch("flat_grid.obj", Flat_Grid_Obj()));
    ASSERT_TRUE(mesh);
    QVCDecalParam param;
    QVCDecalCntr decals;
    for (int v : {60, 61, 38, 0}) // overlapping patches share vertices and faces
        decals.Decals().push_back(New_Decal(*mesh, v, 0.3));
    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));
    const std::vector<int> first = decals.Decals()[1]->VertexIndices();
    const std::vector<unsigned int> faces = decals.Decals()[1]->FaceArray();
    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));
    EXPECT_EQ(decals.Decals()[1]->VertexIndices(), first);
    EXPECT_EQ(decals.Decals()[1]->FaceArray(), faces);
    EXPECT_TRUE(All_Marks_Zero(*mesh));
}

// Half a cylinder of radius 1 around the y axis: 13 columns 15 degrees apart, 9 rows 0.125
// apart, every quad split along the same diagonal so that each vertex normal is radial.
std::string Half_Cylinder_Obj()
{
    std::ostringstream obj;
    obj.precision(17);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 13; ++col) {
            const double angle = (col - 6) * M_PI / 12;
            obj << "v " << std::cos(angle) << ' ' << (row - 4) * 0.125 << ' ' << std::sin(angle)
                << '\n';
        }
    for (int row = 0; row + 1 < 9; ++row)
        for (int col = 0; col + 1 < 13; ++col) {
            const int a = row * 13 + col + 1, b = a + 1, d = a + 13, e = d + 1;
            obj << "f " << a << ' ' << e << ' ' << b << "\nf " << a << ' ' << d << ' ' << e << '\n';
        }
    return obj.str();
}

// A cylinder unrolls without stretching: the frame carried from normal to normal must lay the
// centre's ring and its generator line out as two perpendicular straight lines, each vertex at
// its distance along the edges. A frame not rotated with the normals shortens the ring.
TEST(GEMap, CylinderRingAndGeneratorUnrollToPerpendicularLines)
{
    Set_Identity_Camera();
    auto mesh = Ready_Mesh(Write_Scratch("half_cylinder.obj", Half_Cylinder_Obj()));
    ASSERT_TRUE(mesh);
    const int centre = 4 * 13 + 6;
    QVCDecalParam param;
    QVCDecalCntr decals;
    decals.Decals().push_back(New_Decal(*mesh, centre, 1.2));
    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));

    QVCDecal& d = *decals.Decals()[0];
    auto coordinate = [&](int v) {
        const auto& list = d.VertexIndices();
        const auto at = std::find(list.begin(), list.end(), v);
        EXPECT_NE(at, list.end()) << "vertex " << v << " missing";
        return at == list.end() ? OpenMesh::Vec2d(0, 0)
                                : OpenMesh::Vec2d(d.ParameterArray()[at - list.begin()] /
                                                  d.Scale());
    };
    const double chord = 2 * std::sin(M_PI / 24);
    const OpenMesh::Vec2d ring = coordinate(centre + 1) / chord;
    const OpenMesh::Vec2d generator = coordinate(centre + 13) / 0.125;
    EXPECT_NEAR(ring.norm(), 1.0, 1e-6);
    EXPECT_NEAR(generator.norm(), 1.0, 1e-6);
    EXPECT_NEAR(ring | generator, 0.0, 1e-6);
    // Ring vertices 4 columns away are 1.04 along the ring (5 columns: beyond the radius).
    for (int k = -4; k <= 4; ++k)
        EXPECT_LT((coordinate(centre + k) - ring * (k * chord)).norm(), 1e-5) << "column " << k;
    for (int m = -4; m <= 4; ++m)
        EXPECT_LT((coordinate(centre + 13 * m) - generator * (m * 0.125)).norm(), 1e-5)
            << "row " << m;
}

// A square sheet folded back on itself over the edge x = 1: the upper flap's vertex (0, 0, 0.3)
// lies 0.3 from the centre (0, 0, 0) but about 2.04 away along edges.
TEST(GEMap, VertexNearInSpaceButFarAlongEdgesIsDroppedWithItsFaces)
{
    Set_Identity_Camera();
    auto mesh = Ready_Mesh(Write_Scratch("fold.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                                     "v 0 0 0.3\nv 0 1 0.3\n"
                                                     "f 1 2 3\nf 1 3 4\nf 3 2 5\nf 3 5 6\n"));
    ASSERT_TRUE(mesh);
    QVCDecalParam param;
    QVCDecalCntr decals;
    decals.Decals().push_back(New_Decal(*mesh, 0, 1.5));
    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));

    QVCDecal& d = *decals.Decals()[0];
    EXPECT_EQ(std::set<int>(d.VertexIndices().begin(), d.VertexIndices().end()),
              (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(std::set<int>(d.FaceIndices().begin(), d.FaceIndices().end()),
              (std::set<int>{0, 1}));
    EXPECT_EQ(d.FaceArray().size(), 6u);
    EXPECT_EQ(d.ParameterArray().size(), 4u);
    EXPECT_EQ(d.TexCoordArray().size(), 4u);
    EXPECT_TRUE(All_Marks_Zero(*mesh));
}

// Every edge at the centre has length 0: no scale exists, so the patch gets no texture
// coordinates (and is never drawn) instead of coordinates of infinity.
TEST(GEMap, PatchOfZeroLengthEdgesGetsNoTextureCoordinates)
{
    Set_Identity_Camera();
    auto mesh = Ready_Mesh(Write_Scratch("collapsed.obj", "v 0.5 0.5 0\nv 0.5 0.5 0\n"
                                                          "v 0.5 0.5 0\nv 0.5 0.5 0\n"
                                                          "f 1 2 3\nf 1 3 4\n"));
    ASSERT_TRUE(mesh);
    QVCDecalParam param;
    QVCDecalCntr decals;
    decals.Decals().push_back(New_Decal(*mesh, 0, 1.0));
    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));

    QVCDecal& d = *decals.Decals()[0];
    d.TextureID() = 5;
    EXPECT_EQ(d.VertexIndices().size(), 4u);
    EXPECT_TRUE(d.TexCoordArray().empty());
    EXPECT_FALSE(d.is_Texture_Ready());
    EXPECT_TRUE(std::isfinite(d.Scale()));
    for (const OpenMesh::Vec2d& p : d.ParameterArray())
        EXPECT_EQ(p, OpenMesh::Vec2d(0, 0));
    EXPECT_TRUE(All_Marks_Zero(*mesh));
}

TEST(GEMap, TrickIsOffUntilSet)
{
    QVCGEMap own;
    EXPECT_FALSE(own.Trick());
    own.Trick() = true;
    EXPECT_TRUE(own.Trick());
}

TEST(GEMap, BadInputsFailWithTheirMessageAndChangeNoDecal)
{
    auto grid = Ready_Mesh(Write_Scratch("flat_grid.obj", Flat_Grid_Obj()));
    auto bare = std::make_unique<QVCAppMesh>(); // no frames, no flags
    ASSERT_TRUE(grid);
    QVCDecalParam param;
    struct Case {
        QVCAppMesh* mesh;
        bool with_decal;
        QVCDecalParam* param;
        const char* message;
    } cases[] = {
        {nullptr, true, &param, "QVCGEMap::Parameterize: Invalid inputs\n"},
        {grid.get(), false, &param, "QVCGEMap::Parameterize: Invalid inputs\n"},
        {grid.get(), true, nullptr, "QVCGEMap::Parameterize: Invalid inputs\n"},
        {bare.get(), true, &param,
         "QVCGEMap::Parameterize: No curvature/vertex flags/face flags information\n"},
    };
    for (const Case& c : cases) {
        std::vector<QVCDecal*> decals;
        QVCDecal decal;
        decal.VertexIdx() = 60;
        decal.Radius() = 0.3;
        if (c.with_decal)
            decals.push_back(&decal);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(QVCGEMap::InstancePtr()->Parameterize(c.mesh, decals, c.param));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_TRUE(decal.VertexIndices().empty());
    }

    // The stage form checks the container itself.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCGEMap::InstancePtr()->Parameterize(grid.get(), nullptr, &param));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCParameterizer::Parameterize: Invalid inputs\n");
}

namespace {

// A closed box from lo to hi, wound outward, each side split into n x n squares of two
// triangles; neighbouring sides share their edge vertices.
std::string Box_Obj(const P& lo, const P& hi, int n)
{
    std::ostringstream obj;
    obj.precision(17);
    std::map<std::array<int, 3>, int> index; // lattice point -> OBJ vertex number
    const auto vertex = [&](const std::array<int, 3>& at) {
        auto [it, added] = index.emplace(at, static_cast<int>(index.size()) + 1);
        if (added) {
            obj << "v";
            for (int k = 0; k < 3; ++k)
                obj << ' ' << lo[k] + (hi[k] - lo[k]) * at[k] / n;
            obj << '\n';
        }
        return it->second;
    };
    // Each side: a corner and two lattice steps whose cross product points out of the box.
    struct Side {
        std::array<int, 3> corner, u, v;
    };
    const Side sides[6] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, n}, {1, 0, 0}, {0, 1, 0}},
                           {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, n, 0}, {0, 0, 1}, {1, 0, 0}},
                           {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{n, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::ostringstream faces;
    for (const Side& side : sides)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const auto at = [&](int a, int b) {
                    std::array<int, 3> p = side.corner;
                    for (int k = 0; k < 3; ++k)
                        p[k] += side.u[k] * a + side.v[k] * b;
                    return vertex(p);
                };
                const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), e = at(i, j + 1);
                faces << "f " << a << ' ' << b << ' ' << c << "\nf " << a << ' ' << c << ' ' << e
                      << '\n';
            }
    return obj.str() + faces.str();
}

int Nearest_Vertex(const QVCAppMesh& mesh, const P& q)
{
    int nearest = 0;
    for (int v = 1; v < static_cast<int>(mesh.n_vertices()); ++v)
        if ((Point(mesh, v) - q).norm() < (Point(mesh, nearest) - q).norm())
            nearest = v;
    return nearest;
}

struct PlaneCase {
    const char* name;
    P lo, hi;
    int n;
    P point, normal; // a point on one side and that side's normal
    double radius;
};

void PrintTo(const PlaneCase& c, std::ostream* out) { *out << c.name; }

class ViewSizedPlane : public testing::TestWithParam<PlaneCase> {};

} // namespace

// A view-sized splat is laid flat in the plane of the side it lies on, so every patch vertex
// of that side keeps its distance from the splat's point. The vertices near the point also
// belong to the box's next sides (a long thin box of coarse sides, a cube of 12 triangles, a
// square rod of fine sides): a plane fitted to all of them stands across the side and
// squeezes the splat (all three fail so, by up to 4.6 times on the long box).
TEST_P(ViewSizedPlane, SplatLiesInThePlaneOfTheSideUnderItsPoint)
{
    const PlaneCase k = GetParam();
    Set_Identity_Camera();
    auto mesh = Ready_Mesh(Write_Scratch("box.obj", Box_Obj(k.lo, k.hi, k.n)));
    ASSERT_TRUE(mesh);
    QVCDecalParam param;
    QVCDecalCntr decals;
    QVCDecal* decal = New_Decal(*mesh, Nearest_Vertex(*mesh, k.point), k.radius);
    decal->Point3D() = k.point;
    decal->View_Sized() = true;
    decals.Decals().push_back(decal);
    ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));
    EXPECT_TRUE(All_Marks_Zero(*mesh));

    QVCDecal& d = *decals.Decals()[0];
    ASSERT_EQ(d.TexCoordArray().size(), d.VertexIndices().size());
    int on_side = 0;
    for (std::size_t i = 0; i < d.VertexIndices().size(); ++i) {
        const P offset = d.VertexArray()[i] - k.point;
        if (std::abs(OpenMesh::dot(offset, k.normal)) > 1e-9)
            continue;
        ++on_side;
        const double tex = std::hypot(d.TexCoordArray()[i][0] - 0.5, d.TexCoordArray()[i][1] - 0.5);
        EXPECT_NEAR(tex, offset.norm() * d.Scale(), 1e-9) << "vertex " << d.VertexIndices()[i];
    }
    EXPECT_GE(on_side, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ViewSizedPlane,
    testing::Values(PlaneCase{"long thin box", P(-17.5, -0.5, -0.5), P(17.5, 0.5, 0.5), 6,
                              P(0.3, 0.1, 0.5), P(0, 0, 1), 0.6},
                    PlaneCase{"cube of 12 triangles", P(0, 0, 0), P(1, 1, 1), 1,
                              P(0.45, 0.45, 1.0), P(0, 0, 1), 0.2},
                    PlaneCase{"square rod of fine sides", P(-5, -0.5, -0.5), P(5, 0.5, 0.5), 20,
                              P(0.1, 0.3, 0.5), P(0, 0, 1), 0.3}),
    [](const testing::TestParamInfo<PlaneCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A tetrahedron's faces round the corner nearest a splat on its slanted side include one of
// its other sides, which the splat's flat map lays over the splat's own square: it printed
// there again, behind the surface. Its patch keeps only the faces within Patch_Reach radii
// of its point; 0 keeps every face round the corner, as earlier versions did.
TEST(GEMap, ViewSizedPatchKeepsTheFacesNearItsPoint)
{
    Set_Identity_Camera();
    auto mesh = Ready_Mesh(Write_Scratch(
        "tetrahedron.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n"));
    ASSERT_TRUE(mesh);
    const P point(0.55, 0.25, 0.2); // on the slanted side x + y + z = 1, near corner (1, 0, 0)
    const double radius = 0.05;
    for (const auto& [reach, far_face] : {std::pair<double, bool>{2.0, false}, {0.0, true}}) {
        SCOPED_TRACE("Patch_Reach " + std::to_string(reach));
        QVCDecalParam param;
        param.set_Patch_Reach(reach);
        QVCDecalCntr decals;
        QVCDecal* decal = New_Decal(*mesh, Nearest_Vertex(*mesh, point), radius);
        decal->Point3D() = point;
        decal->View_Sized() = true;
        decals.Decals().push_back(decal);
        ASSERT_TRUE(QVCGEMap::InstancePtr()->Parameterize(mesh.get(), &decals, &param));
        EXPECT_TRUE(All_Marks_Zero(*mesh));
        const QVCDecal& d = *decals.Decals()[0];
        const std::vector<unsigned int>& corners = d.FaceArray();
        ASSERT_FALSE(corners.empty());
        bool on_its_side = false, far = false;
        for (std::size_t f = 0; f + 2 < corners.size(); f += 3) {
            const auto at = [&](int k) {
                const P& p = d.VertexArray()[corners[f + k]];
                return QVUtils::Vec3d(p[0], p[1], p[2]);
            };
            const QVUtils::Vec3d q =
                QVUtils::Closest_On_Triangle({point[0], point[1], point[2]}, at(0), at(1), at(2));
            const double gap = (q - QVUtils::Vec3d(point[0], point[1], point[2])).Length();
            on_its_side = on_its_side || gap < 1e-9;
            far = far || gap > 2.0 * radius;
        }
        EXPECT_TRUE(on_its_side);
        EXPECT_EQ(far, far_face);
    }
}
