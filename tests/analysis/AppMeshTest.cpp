/*
 * Checks the application mesh against answers that can be worked out without it: statistics
 * recomputed from a model's text, a brute-force nearest search, and small hand-made meshes whose
 * values follow by arithmetic. Most tests read a mesh, request one kind of derived data and
 * compare the stored result. The requests build on each other: shading is computed from the
 * normals, importance from the shading, and the grey colours from an importance functor, so the
 * tests call them in that order. Boundary inputs such as null pointers, isolated vertices, unknown
 * property names and empty point sets are checked along with the ordinary ones.
 */
#include "analysis/QVCAppMesh.h"
#include "analysis/QVCShadeInput.h"
#include "mesh/QVCTriStripKernel.h"

#include "AnalysisTestFiles.h"
#include "tests/support/Box.h"

#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <limits>
#include <set>

using ZarvicImage::QVCAppMesh;
using ZarvicImage::QVCShadeInput;
// In OpenMesh's vector notation, used throughout the tests, a | b is the dot product and a % b the
// cross product.
typedef OpenMesh::Vec3d P;

namespace {

// A failed ASSERT returns from this helper only, not from the test that called it; the test then
// carries on with whatever the mesh holds and has the failure recorded against it.
void Load(QVCAppMesh& mesh, const std::string& path, int flags = 0, float scale = 0.0f)
{
    QVMesh::QVCIOOption option(flags, scale);
    ASSERT_TRUE(mesh.Read_Mesh(path, option)) << path;
}

// OBJ indices start at 1 while mesh handles start at 0, so "f 1 2 3" joins the handles 0, 1 and 2.
// The corners run counter-clockwise in the plane z = 0, which is what gives the +z normal that the
// shading and frame tests count on.
const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// A small fan of four triangles around vertex 0 with different edge lengths.
const char* kFan = "v 0 0 0\nv 2 0 0\nv 0 1 0\nv -3 0 0\nv 0 -1 0\nv 9 9 9\n"
                   "f 1 2 3\nf 1 3 4\nf 1 4 5\nf 1 5 2\n";

// Compares the length of the difference vector, not each component. A NaN in either point makes
// the comparison false and so counts as a failure.
testing::AssertionResult Near(const P& a, const P& b, double tolerance)
{
    if ((a - b).norm() <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " vs " << b;
}

} // namespace

TEST(AppMesh, NewMeshCarriesColoursAndNothingElse)
{
    QVCAppMesh mesh(new QVMesh::QVCTriStripKernel);
    EXPECT_TRUE(mesh.has_vertex_colors());
    EXPECT_EQ(mesh.get_KDTreePtr(), nullptr);
    EXPECT_FALSE(mesh.has_Curvature());
    EXPECT_FALSE(mesh.has_Shade());
    EXPECT_FALSE(mesh.has_Importance());
    EXPECT_FALSE(mesh.has_Vertex_Flags());
    EXPECT_FALSE(mesh.has_Face_Flags());
    EXPECT_EQ(mesh.Avg_Edge(), 0.0);
    EXPECT_EQ(mesh.Total_Frames(), 0);
    EXPECT_EQ(mesh.Inter_Frames(), 0);
    EXPECT_EQ(mesh.Frame_Idx(), 0);
}

// The parameter is a model's file name, which Model_Path turns into a full path.
class RealModelEdges : public testing::TestWithParam<const char*> {};

// The expected figures come from Obj_Text's own list of edges and points, so the mesh's
// connectivity is not used to check itself.
TEST_P(RealModelEdges, StatisticsAgreeWithTheFileText)
{
    const std::string path = Model_Path(GetParam());
    const Obj_Text text(path);
    QVCAppMesh mesh;
    Load(mesh, path);
    mesh.Preprocess();

    // Stops the test here if the edge sets differ, since the minimum, maximum and average below
    // are comparable only over the same edges.
    ASSERT_EQ(mesh.n_edges(), text.edges.size());
    double lo = std::numeric_limits<double>::max(), hi = 0, sum = 0;
    // -1000000.0 is the value the mesh reports for a vertex without edges. Starting from it lets
    // isolated vertices match too, because no length ever replaces it.
    std::vector<double> longest(text.points.size(), -1000000.0);
    for (const auto& e : text.edges) {
        const double length = text.Length(e);
        lo = std::min(lo, length);
        hi = std::max(hi, length);
        sum += length;
        // An edge counts for both of its ends, so each length is offered to two vertices.
        longest[e.first] = std::max(longest[e.first], length);
        longest[e.second] = std::max(longest[e.second], length);
    }
    // The reader keeps single precision, so allow for float rounding of the coordinates.
    const double tolerance = 1e-6 * hi;
    EXPECT_NEAR(mesh.Min_Edge(), lo, tolerance);
    EXPECT_NEAR(mesh.Max_Edge(), hi, tolerance);
    EXPECT_NEAR(mesh.Avg_Edge(), sum / text.edges.size(), tolerance);
    // The sizes must agree before the loop indexes both arrays with the same i.
    ASSERT_EQ(mesh.Max_VertexEdges().size(), longest.size());
    for (size_t i = 0; i < longest.size(); ++i)
        ASSERT_NEAR(mesh.Max_VertexEdges()[i], longest[i], tolerance) << "vertex " << i;
}

INSTANTIATE_TEST_SUITE_P(Models, RealModelEdges,
                         testing::Values("bunny.obj", "elephant.obj", "cow.obj", "homer.obj",
                                         "ChineseDragon-10kv.obj", "man.obj"),
    [](const testing::TestParamInfo<const char*>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so
        // "ChineseDragon-10kv.obj" becomes "ChineseDragon_10kv_obj". The results must also stay
        // distinct from one another. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = info.param;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(AppMesh, EdgeStatisticsOfSmallCases)
{
    QVCAppMesh fan;
    Load(fan, Write_Scratch("fan.obj", kFan));
    fan.Preprocess();
    // Four spokes from vertex 0 plus four rim edges; a spoke shared by two triangles counts once.
    EXPECT_EQ(fan.n_edges(), 8u);
    EXPECT_DOUBLE_EQ(fan.Max_Edge(), std::sqrt(10.0));
    EXPECT_DOUBLE_EQ(fan.Min_Edge(), 1.0);
    // The spokes measure 2, 1, 3 and 1. The rim goes from (2,0) to (0,1), (-3,0), (0,-1) and back,
    // which gives sqrt(5), sqrt(10), sqrt(10) and sqrt(5).
    const double sum = 2 + 1 + 3 + 1 + std::sqrt(5.0) + std::sqrt(10.0) + std::sqrt(10.0) +
                       std::sqrt(5.0);
    EXPECT_DOUBLE_EQ(fan.Avg_Edge(), sum / 8);
    // Vertex 0 touches only the spokes, the longest being 3. Vertex 2 has a spoke of 1 and rim
    // edges of sqrt(5) and sqrt(10), so the last one wins.
    EXPECT_DOUBLE_EQ(fan.Max_VertexEdges()[0], 3.0);
    EXPECT_DOUBLE_EQ(fan.Max_VertexEdges()[2], std::sqrt(10.0));
    EXPECT_EQ(fan.Max_VertexEdges()[5], -1000000.0); // isolated vertex

    // A mesh without any edge: statistics are 0 rather than undefined.
    QVCAppMesh points;
    points.add_vertex(P(1, 2, 3));
    points.set_Default_Property();
    points.Preprocess();
    EXPECT_EQ(points.Avg_Edge(), 0.0);
    EXPECT_EQ(points.Min_Edge(), 0.0);
    EXPECT_EQ(points.Max_Edge(), 0.0);
    EXPECT_EQ(points.Max_VertexEdges(), std::vector<double>{-1000000.0});
}

TEST(KDTree, NearestVertexIsExactAgainstBruteForce)
{
    QVCAppMesh mesh;
    Load(mesh, Model_Path("man.obj"));
    // The tree exists only after this request; a new mesh answers with a null pointer.
    mesh.Request_KDTree();
    const QVUtils::QVCKDtree* tree = mesh.get_KDTreePtr();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Size(), static_cast<int>(mesh.n_vertices()));

    mesh.Request_AABB(false);
    const P lo = mesh.get_AABB().MinPoint();
    const P span = mesh.get_AABB().Diagonal();
    std::vector<int> indices;
    std::vector<double> distances;
    for (int q = 0; q < 400; ++q) {
        // Points spread through the box on a fixed low-discrepancy sequence, plus points
        // right next to vertices.
        P query;
        if (q % 2 == 0) {
            // The fractional parts stay in [0, 1), so the query stays inside the box. For q = 2
            // they are 0.236068, 0.828428 and 0.464102, while q = 0 gives the box's minimum corner
            // itself.
            const double t[3] = {std::fmod(q * 0.618034, 1.0), std::fmod(q * 0.414214, 1.0),
                                 std::fmod(q * 0.732051, 1.0)};
            query = P(lo[0] + t[0] * span[0], lo[1] + t[1] * span[1], lo[2] + t[2] * span[2]);
        } else {
            // Multiplying by 41 before the modulo spreads the odd queries over the vertex list
            // instead of taking neighbouring indices. The small shift along x keeps the query off
            // the chosen vertex.
            query = mesh.point(mesh.vertex_handle(q * 41 % mesh.n_vertices())) + P(1e-4, 0, 0);
        }
        int best = -1;
        double best_d2 = std::numeric_limits<double>::max();
        for (QVCAppMesh::VertexHandle v : mesh.vertices()) {
            const double d2 = (mesh.point(v) - query).sqrnorm();
            // The strict comparison keeps the lowest index among equally near vertices. The index
            // check below therefore expects the tree to name that same vertex if a tie occurs.
            if (d2 < best_d2) {
                best_d2 = d2;
                best = v.idx();
            }
        }
        // Find reports squared distances, which is why the brute-force search keeps sqrnorm and
        // not the length.
        tree->Find(query.data(), 1, indices, distances);
        ASSERT_EQ(indices.size(), 1u);
        ASSERT_EQ(indices[0], best) << "query " << q;
        // The tolerance is absolute for tiny distances and grows in proportion for large ones.
        ASSERT_NEAR(distances[0], best_d2, 1e-12 * (1 + best_d2));
    }

    // k nearest come sorted by squared distance.
    tree->Find(mesh.point(mesh.vertex_handle(7)).data(), 6, indices, distances);
    ASSERT_EQ(indices.size(), 6u);
    EXPECT_EQ(indices[0], 7);
    EXPECT_EQ(distances[0], 0.0);
    EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
}

TEST(KDTree, EdgeCases)
{
    QVUtils::QVCKDtree tree;
    // Both vectors start with recognisable contents, so a search that cleared or resized them
    // would show up.
    std::vector<int> indices{42};
    std::vector<double> distances{4.2};
    const double query[3] = {0, 0, 0};
    tree.Find(query, 1, indices, distances); // before any build: untouched
    EXPECT_EQ(indices, std::vector<int>{42});
    EXPECT_EQ(distances, std::vector<double>{4.2});

    const double points[6] = {0, 0, 0, 3, 0, 0};
    tree.Build_Tree(points, 2, 3);
    const double near_second[3] = {2, 0, 0};
    // From x = 2 the second point is 1 away and the first 2 away, giving squared distances of 1
    // and 4. Asking for three neighbours still fills three slots: the spare one gets index -1 and
    // an infinite distance, so a caller must check the index before using it.
    tree.Find(near_second, 3, indices, distances);
    EXPECT_EQ(indices, (std::vector<int>{1, 0, -1})); // only two points exist
    EXPECT_EQ(distances[0], 1.0);
    EXPECT_EQ(distances[1], 4.0);
    EXPECT_TRUE(std::isinf(distances[2]));

    // The first point now lies at x = 10, so the second, at 3, is the nearest to the origin. A
    // tree still holding the old coordinates would answer 0.
    const double moved[6] = {10, 0, 0, 3, 0, 0}; // same size: rebuilt over the new values
    tree.Build_Tree(moved, 2, 3);
    tree.Find(query, 1, indices, distances);
    EXPECT_EQ(indices, std::vector<int>{1});

    tree.Build_Tree(nullptr, 2, 3); // null data: the tree stays
    EXPECT_TRUE(tree.is_Built());
    tree.Build_Tree(points, 0, 3); // empty set: no tree
    EXPECT_FALSE(tree.is_Built());
}

TEST(TangentFrame, RightHandedAndAlongTheFirstNeighbour)
{
    QVCAppMesh mesh;
    Load(mesh, Model_Path("bunny.obj"));
    mesh.Request_TangentPlane();
    ASSERT_TRUE(mesh.has_Curvature());
    int checked = 0;
    for (QVCAppMesh::VertexHandle v : mesh.vertices()) {
        const QVCAppMesh::QVCCurv& frame = mesh.property(mesh.get_VCurv_Prop(), v);
        const P& n = mesh.normal(v);
        // Dereferencing vv_begin requires at least one neighbour, so this loop suits only models
        // without isolated vertices.
        const P d = mesh.point(*mesh.vv_begin(v)) - mesh.point(v);
        const P along = d - n * (d | n); // the neighbour direction within the tangent plane
        // A neighbour lying almost along the normal leaves no usable direction in the tangent
        // plane. The limit is relative to the edge length, so the model's scale does not matter,
        // and the final count requires that no vertex of this model was skipped.
        if (along.norm() < 1e-9 * d.norm())
            continue;
        ASSERT_NEAR(frame.Vect1().norm(), 1.0, 1e-12);
        ASSERT_NEAR(frame.Vect2().norm(), 1.0, 1e-12);
        ASSERT_NEAR(frame.Vect1() | frame.Vect2(), 0.0, 1e-12);
        ASSERT_NEAR(frame.Vect1() | n, 0.0, 1e-12);
        // Vect1 x Vect2 must equal the normal. With Vect2 along the projected neighbour direction,
        // that fixes Vect1 as Vect2 x n and rules out the mirrored frame.
        ASSERT_NEAR((frame.Vect1() % frame.Vect2()) | n, 1.0, 1e-12) << "vertex " << v.idx();
        ASSERT_TRUE(Near(frame.Vect2(), along / along.norm(), 1e-9)) << "vertex " << v.idx();
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(mesh.n_vertices()));
}

TEST(TangentFrame, DegenerateCases)
{
    QVCAppMesh mesh;
    Load(mesh, Write_Scratch("fan_frame.obj", kFan));
    // Vertex 0's normal turned towards its first neighbour: no tangent direction is left.
    const QVCAppMesh::VertexHandle v0 = mesh.vertex_handle(0);
    // Each neighbour of vertex 0 lies on a coordinate axis, so whichever comes first, the
    // normalised direction is an exact unit vector and its projection cancels to exactly zero.
    // This is why the vectors below can be compared without a tolerance.
    const P d = mesh.point(*mesh.vv_begin(v0)) - mesh.point(v0);
    mesh.set_normal(v0, d / d.norm());
    // The frames are computed from the normals stored at this moment, so the altered normal has to
    // be set first.
    mesh.Request_TangentPlane();
    const QVCAppMesh::QVCCurv& frame = mesh.property(mesh.get_VCurv_Prop(), v0);
    EXPECT_EQ(frame.Vect1(), P(0, 0, 0));
    EXPECT_EQ(frame.Vect2(), P(0, 0, 0));
    // The isolated vertex has no neighbour at all.
    const QVCAppMesh::QVCCurv& lonely = mesh.property(mesh.get_VCurv_Prop(), mesh.vertex_handle(5));
    EXPECT_EQ(lonely.Vect1(), P(0, 0, 0));
    EXPECT_EQ(lonely.Vect2(), P(0, 0, 0));
    // Flat triangle: the normal is +z, the first neighbour of vertex 1 lies along -x or +y.
    QVCAppMesh flat;
    Load(flat, Write_Scratch("flat.obj", kTriangle));
    flat.Request_TangentPlane();
    for (QVCAppMesh::VertexHandle v : flat.vertices()) {
        const QVCAppMesh::QVCCurv& f = flat.property(flat.get_VCurv_Prop(), v);
        // Only the orientation is checked, because it holds whichever neighbour the vertex
        // circulator starts with.
        EXPECT_TRUE(Near(f.Vect1() % f.Vect2(), P(0, 0, 1), 1e-12));
    }
    flat.Release_Curvature();
    EXPECT_FALSE(flat.has_Curvature());
}

TEST(Shading, SteppedAndSmoothValues)
{
    // The triangle's normals are exactly +z, so s = -(L . n) = -Lz exactly.
    struct Case {
        double lz;
        // The table pins down which side each limit belongs to: s = 0.33 still gives 1.0, s = 0.76
        // still gives the middle value 0.76, and s = 0.77 drops to 0.43.
        double stepped;
        // The expected value is 1 - s, held at 1 once s is negative: s = 0.33 gives 0.67, and s =
        // -1 gives 1 instead of 2.
        double smooth;
        const char* what;
    } cases[] = {
        {-1.0, 0.43, 0.0, "facing the light, s = 1"},
        {1.0, 1.0, 1.0, "facing away, s = -1"},
        {-0.33, 1.0, 0.67, "s exactly at the range minimum"},
        {-0.76, 0.76, 0.24, "s exactly at the range maximum"},
        {-0.5, 0.76, 0.5, "half lit"},
        {-0.77, 0.43, 0.23, "just above the range"},
        {0.0, 1.0, 1.0, "grazing"},
    };
    QVCAppMesh mesh;
    Load(mesh, Write_Scratch("shade.obj", kTriangle));
    // The cases placed exactly on a limit need a normal without rounding error, hence the exact
    // comparison before they run.
    ASSERT_EQ(mesh.normal(mesh.vertex_handle(0)), P(0, 0, 1));
    // A null input is accepted and creates no shade property.
    mesh.Request_Shade(nullptr);
    EXPECT_FALSE(mesh.has_Shade());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVCShadeInput shade;
        shade.Light_Vec = QVUtils::Vec3d(0.0, 0.0, c.lz);
        // A repeated request overwrites the earlier values, so no release is needed between cases.
        mesh.Request_Shade(&shade);
        ASSERT_TRUE(mesh.has_Shade());
        for (QVCAppMesh::VertexHandle v : mesh.vertices()) {
            EXPECT_EQ(mesh.property(mesh.get_Shade_Prop(), v), c.stepped);
            EXPECT_NEAR(mesh.property(mesh.get_SmoothShade_Prop(), v), c.smooth, 1e-15);
        }
    }
    // Other ranges and values are taken from the input.
    QVCShadeInput custom;
    custom.Light_Vec = QVUtils::Vec3d(0.0, 0.0, -0.5);
    custom.Dot_Range_Minimum = 0.6;
    custom.Dot_Range_Maximum = 0.9;
    custom.Dot_Value_Minimum = 0.1;
    custom.Dot_Value_Maximum = 0.2;
    // Here s = 0.5 lies below the custom minimum of 0.6 and gives 1.0. With the light at -0.7
    // below, s = 0.7 falls between 0.6 and 0.9 and takes the custom maximum value, 0.2.
    mesh.Request_Shade(&custom);
    EXPECT_EQ(mesh.property(mesh.get_Shade_Prop(), mesh.vertex_handle(0)), 1.0);
    custom.Light_Vec = QVUtils::Vec3d(0.0, 0.0, -0.7);
    mesh.Request_Shade(&custom);
    EXPECT_EQ(mesh.property(mesh.get_Shade_Prop(), mesh.vertex_handle(0)), 0.2);
}

TEST(Importance, FollowsShadingOnlyWhenShadingIsEnabled)
{
    QVCAppMesh mesh;
    Load(mesh, Write_Scratch("importance.obj", kTriangle));
    const QVCAppMesh::VertexHandle v = mesh.vertex_handle(1);
    // Without importance every functor answers 1.
    EXPECT_EQ(QVCAppMesh::GetImportance()(mesh, v), 1.0);
    EXPECT_EQ(QVCAppMesh::GetImportanceInv()(mesh, v), 1.0);
    EXPECT_EQ(QVCAppMesh::GetImportanceSmooth()(mesh, v), 1.0);

    QVCShadeInput shade;
    shade.Light_Vec = QVUtils::Vec3d(0.0, 0.0, -0.5); // s = 0.5: stepped 0.76, smooth 0.5
    mesh.Request_Importance(nullptr);
    EXPECT_FALSE(mesh.has_Importance());
    // Importance copies the shade values present at the time of the call. Calling it before
    // Request_Shade is allowed but yields 0, so the request has to be repeated once the shade
    // exists.
    mesh.Request_Importance(&shade); // no shade computed yet: 0
    EXPECT_EQ(mesh.property(mesh.get_VImptn_Prop(), v), 0.0);

    mesh.Request_Shade(&shade);
    mesh.Request_Importance(&shade);
    EXPECT_EQ(mesh.property(mesh.get_VImptn_Prop(), v), 0.76);
    EXPECT_EQ(mesh.property(mesh.get_VImptn2_Prop(), v), 0.5);
    // GetImportance returns one minus the stored value, 1 - 0.76 = 0.24, which is not exact in
    // binary and needs a tolerance. GetImportanceInv returns the stored 0.76 unchanged.
    EXPECT_NEAR(QVCAppMesh::GetImportance()(mesh, v), 0.24, 1e-15);
    EXPECT_EQ(QVCAppMesh::GetImportanceInv()(mesh, v), 0.76);
    EXPECT_EQ(QVCAppMesh::GetImportanceSmooth()(mesh, v), 0.5);

    // Shading off (silhouette only): importance 0, GetImportance 1, every vertex black.
    shade.Enabled = false;
    mesh.Request_Importance(&shade);
    for (QVCAppMesh::VertexHandle w : mesh.vertices()) {
        EXPECT_EQ(mesh.property(mesh.get_VImptn_Prop(), w), 0.0);
        EXPECT_EQ(QVCAppMesh::GetImportance()(mesh, w), 1.0);
        // A colour that is neither black nor white, so the check after the conversion proves that
        // each vertex was written.
        mesh.set_color(w, OpenMesh::Vec3uc(9, 9, 9));
    }
    // Each vertex has the same value, so the range from smallest to largest is zero. There is
    // nothing to stretch, and the result is black, not a division by zero.
    mesh.Convert_To_Gradient(QVCAppMesh::GetImportance());
    for (QVCAppMesh::VertexHandle w : mesh.vertices())
        EXPECT_EQ(mesh.color(w), OpenMesh::Vec3uc(0, 0, 0));

    mesh.Release_Importance();
    mesh.Release_Shade();
    EXPECT_FALSE(mesh.has_Importance());
    EXPECT_FALSE(mesh.has_Shade());
}

TEST(Gradient, SpansTheFullGreyRange)
{
    QVCAppMesh mesh;
    Load(mesh, Write_Scratch("gradient.obj", kFan));
    // Values far from 0..1: only their order and spacing matter.
    const auto f = [](const QVCAppMesh&, QVCAppMesh::VertexHandle v) { return 500.0 - 40.0 * v.idx(); };
    // Vertex 0 has the value 500 and vertex 5 has 300. Vertex 1, at 460, lies 160/200 of the way
    // up and gets 0.8 * 255 = 204. The isolated vertex 5 takes part as well: it supplies the
    // minimum.
    mesh.Convert_To_Gradient(f);
    const unsigned char expected[6] = {255, 204, 153, 102, 51, 0}; // (5 - i) / 5 * 255
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mesh.color(mesh.vertex_handle(i)),
                  OpenMesh::Vec3uc(expected[i], expected[i], expected[i]));

    // Truncation, not rounding: 1/3 of the range gives 85, 0.999 of it 254.
    const auto thirds = [](const QVCAppMesh&, QVCAppMesh::VertexHandle v) {
        const double values[6] = {0.0, 1.0 / 3.0, 0.999, 1.0, 0.5, 0.0};
        return values[v.idx()];
    };
    mesh.Convert_To_Gradient(thirds);
    EXPECT_EQ(mesh.color(mesh.vertex_handle(1))[0], 85);
    EXPECT_EQ(mesh.color(mesh.vertex_handle(2))[0], 254);
    EXPECT_EQ(mesh.color(mesh.vertex_handle(3))[0], 255);
    // Half the range is 127.5, cut down to 127.
    EXPECT_EQ(mesh.color(mesh.vertex_handle(4))[0], 127);

    // Without vertex colours nothing happens.
    mesh.release_vertex_colors();
    mesh.Convert_To_Gradient(f);
    EXPECT_FALSE(mesh.has_vertex_colors());
}

// The window's smooth importance greys follow the creases as the sampler's shading does: a
// box's corners take their own face's grey, one per side; without creases, or with the
// importance not from the shading, the corners keep their vertex's grey.
TEST(Gradient, CornersSplitAtACreaseTakeTheirFacesGrey)
{
    QVCAppMesh mesh;
    Load(mesh, Write_Scratch("crease-box.obj", Box_Obj(0.0)));
    ASSERT_TRUE(mesh.has_vertex_colors());
    // Neighbouring sides of a box meet at 90 degrees, above this limit, so the edges between them
    // count as creases. The angle must be set before the conversion, which decides whether corner
    // colours are made.
    mesh.set_Crease_Angle(60.0);
    QVCShadeInput shade;
    // The three components differ so that sides facing +x, +y and +z receive different values of
    // s, about 0.30, 0.50 and 0.81. Opposite sides have a negative s.
    shade.Light_Vec = QVUtils::Vec3d(-0.3, -0.5, -0.81).Normalized();
    mesh.Request_Shade(&shade);
    mesh.Request_Importance(&shade);
    mesh.Convert_To_Gradient(QVCAppMesh::GetImportanceSmooth());
    ASSERT_TRUE(mesh.has_Corner_Colors());
    std::set<int> side_greys;
    for (QVCAppMesh::FaceHandle f : mesh.faces()) {
        // Gathers the greys at one face's corners; a single entry means the whole face is one flat
        // grey. Reading one channel is enough because the gradient writes the same value to all
        // three.
        std::set<int> greys;
        for (QVCAppMesh::HalfedgeHandle h : mesh.fh_range(f))
            greys.insert(mesh.property(mesh.get_Corner_Colors_Prop(), h)[0]);
        EXPECT_EQ(greys.size(), 1u) << "face " << f.idx();
        side_greys.insert(*greys.begin());
    }
    EXPECT_GE(side_greys.size(), 3u); // the three lit sides differ, the far ones black

    shade.Enabled = false;
    mesh.Request_Importance(&shade);
    mesh.Convert_To_Gradient(QVCAppMesh::GetImportanceSmooth());
    // A corner's colour is stored on the halfedge that points to its vertex. Boundary halfedges
    // belong to no face and so have no corner to compare.
    for (QVCAppMesh::HalfedgeHandle h : mesh.halfedges()) {
        if (!mesh.is_boundary(h)) {
            EXPECT_EQ(mesh.property(mesh.get_Corner_Colors_Prop(), h),
                      mesh.color(mesh.to_vertex_handle(h)));
        }
    }

    // No two faces meet at more than 180 degrees, so nothing splits any more, and the next
    // conversion removes the corner colours left by the previous one.
    mesh.set_Crease_Angle(180.0);
    mesh.Convert_To_Gradient(QVCAppMesh::GetImportanceSmooth());
    EXPECT_FALSE(mesh.has_Corner_Colors());
}

TEST(Transform, FourFormsAndInvalidNames)
{
    QVCAppMesh mesh;
    Load(mesh, Write_Scratch("xform.obj", kTriangle));
    OpenMesh::VPropHandleT<OpenMesh::Vec3d> rest;
    mesh.add_property(rest, "v:rest");

    // Rotation of 90 degrees about z, then a shift of (1, 2, 3).
    QVUtils::Matrix4d m;
    m(0, 0) = 0;
    m(0, 1) = -1;
    m(1, 0) = 1;
    m(1, 1) = 0;
    // The fourth column carries the shift. Vertex 1 at (1, 0, 0) is first turned to (0, 1, 0) and
    // then moved by (1, 2, 3), ending at (1, 3, 3).
    m(0, 3) = 1;
    m(1, 3) = 2;
    m(2, 3) = 3;
    const P t(0.5, -1, 2);
    // This is a copy, so it keeps the original position after the in-place transforms further
    // down.
    const P p1 = mesh.point(mesh.vertex_handle(1)); // (1, 0, 0)
    struct Case {
        // The first property argument is the target and the second the source, whether given by
        // name or by handle.
        std::function<void()> apply;
        P expected; // of vertex 1 in v:rest
    } cases[] = {
        {[&] { mesh.Apply_XForm(m, "v:rest", "v:points"); }, P(1, 3, 3)},
        {[&] { mesh.Apply_XForm(m, rest, mesh.points_pph()); }, P(1, 3, 3)},
        {[&] { mesh.Apply_XForm(t, "v:rest", "v:points"); }, P(1.5, -1, 2)},
        {[&] { mesh.Apply_XForm(t, rest, mesh.points_pph()); }, P(1.5, -1, 2)},
    };
    for (const Case& c : cases) {
        // Resets the target to a value that no case expects, so a form that writes nothing cannot
        // pass on its predecessor's result.
        mesh.property(rest, mesh.vertex_handle(1)) = P(7, 7, 7);
        c.apply();
        EXPECT_TRUE(Near(mesh.property(rest, mesh.vertex_handle(1)), c.expected, 1e-15));
        EXPECT_EQ(mesh.point(mesh.vertex_handle(1)), p1); // the source is untouched
    }

    // In place, twice: the shift accumulates.
    mesh.Apply_XForm(t, "v:points", "v:points");
    mesh.Apply_XForm(t, mesh.points_pph(), mesh.points_pph());
    // Two shifts of (0.5, -1, 2) add up to (1, -2, 4), which puts vertex 1 at (2, -2, 4).
    EXPECT_EQ(mesh.point(mesh.vertex_handle(1)), p1 + t * 2.0);

    testing::internal::CaptureStderr();
    // The three calls fail in different ways: an unknown target, an unknown source, and a
    // default-constructed handle. Each must print one line and leave the positions alone.
    mesh.Apply_XForm(t, "v:nothing", "v:points");
    mesh.Apply_XForm(m, "v:points", "v:nothing");
    mesh.Apply_XForm(t, QVCAppMesh::VPoint_Handle(), mesh.points_pph());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCAppMesh::Apply_XForm: Invalid vertex property handle\n"
              "QVCAppMesh::Apply_XForm: Invalid vertex property handle\n"
              "QVCAppMesh::Apply_XForm: Invalid vertex property handle\n");
    EXPECT_EQ(mesh.point(mesh.vertex_handle(1)), p1 + t * 2.0);
}

TEST(Gravity, RestsTheMeshOnYZero)
{
    // A second copy of the same file stays unmoved as the reference; its vertex order matches
    // because both are read alike.
    QVCAppMesh raw;
    Load(raw, Model_Path("elephant.obj"));
    QVCAppMesh mesh;
    Load(mesh, Model_Path("elephant.obj"), QVMesh::QVCIOOption::IO_AABB);
    mesh.Apply_Gravity();
    double lowest = std::numeric_limits<double>::max();
    for (QVCAppMesh::VertexHandle v : mesh.vertices()) {
        lowest = std::min(lowest, mesh.point(v)[1]);
        const P& before = raw.point(raw.vertex_handle(v.idx()));
        ASSERT_EQ(mesh.point(v)[0], before[0]);
        ASSERT_EQ(mesh.point(v)[2], before[2]);
    }
    EXPECT_NEAR(lowest, 0.0, 1e-12);
    EXPECT_NEAR(mesh.get_AABB().MinPoint()[1], 0.0, 1e-12); // the tight box, margin gone
    raw.Request_AABB(false);
    // Once the mesh rests on y = 0, the top of its box equals the model's original height.
    EXPECT_NEAR(mesh.get_AABB().MaxPoint()[1],
                raw.get_AABB().MaxPoint()[1] - raw.get_AABB().MinPoint()[1], 1e-12);

    // A mesh read without the box option gets one.
    QVCAppMesh boxless;
    Load(boxless, Write_Scratch("low.obj", "v 0 -5 0\nv 1 -3 0\nv 0 -4 1\nf 1 2 3\n"));
    boxless.Apply_Gravity();
    // The lowest vertex is at y = -5, so everything rises by 5 and vertex 1 goes from y = -3 to 2.
    EXPECT_EQ(boxless.point(boxless.vertex_handle(1)), P(1, 2, 0));
}

TEST(Flags, SizedClearedAndReleased)
{
    QVCAppMesh mesh;
    Load(mesh, Write_Scratch("flags.obj", kFan));
    testing::internal::CaptureStderr();
    // Clearing before any request reports an error and does not allocate the flags itself.
    mesh.Clear_Vertex_Flags();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QVCAppMesh::Clear_Vertex_Flags: Invalid size of vertex flags\n");
    EXPECT_FALSE(mesh.has_Vertex_Flags());

    mesh.Request_Vertex_Flags();
    mesh.Request_Face_Flags();
    // One flag per vertex, counting the isolated one, and one per face: 6 and 4 for the fan.
    EXPECT_EQ(mesh.Vertex_Flags(), std::vector<unsigned char>(6, 0));
    EXPECT_EQ(mesh.Face_Flags(), std::vector<unsigned char>(4, 0));
    mesh.Vertex_Flags()[2] = 7;
    mesh.Clear_Vertex_Flags();
    EXPECT_EQ(mesh.Vertex_Flags(), std::vector<unsigned char>(6, 0));
    mesh.Release_Vertex_Flags();
    mesh.Release_Face_Flags();
    EXPECT_FALSE(mesh.has_Vertex_Flags());
    EXPECT_FALSE(mesh.has_Face_Flags());
}

TEST(Animation, ReleaseEmptiesKeyframesAndCounters)
{
    QVCAppMesh mesh;
    // Two keyframes of three points each. The accessors return references, so the test can fill in
    // the state directly without reading an animation.
    mesh.Keyframes().assign(2, std::vector<P>(3));
    mesh.Inter_Frames() = 1;
    mesh.Frame_Idx() = 2;
    mesh.Release_Animation();
    EXPECT_EQ(mesh.Total_Frames(), 0);
    EXPECT_EQ(mesh.Total_Keys(), 0);
    EXPECT_EQ(mesh.Inter_Frames(), 0);
    EXPECT_EQ(mesh.Frame_Idx(), 0);
}

TEST(ShadeInput, ReadFromAShadingParameterObject)
{
    struct Fake_Light {
        QVUtils::Vec3d vec{0.0, 0.6, -0.8};
        QVUtils::Vec3d& Light_Vec() { return vec; }
    };
    struct Range {
        double lo, hi;
        double Minimum() const { return lo; }
        double Maximum() const { return hi; }
    };
    struct Param {
        Fake_Light light;
        bool Enabled() const { return false; }
        Fake_Light* Light() { return &light; }
        Range Dot_Range() const { return {0.1, 0.2}; }
        Range Dot_Value() const { return {0.3, 0.4}; }
    } param;
    const QVCShadeInput input = ZarvicImage::Make_Shade_Input(param);
    EXPECT_FALSE(input.Enabled);
    EXPECT_EQ(input.Light_Vec, QVUtils::Vec3d(0.0, 0.6, -0.8));
    EXPECT_EQ(input.Dot_Range_Minimum, 0.1);
    EXPECT_EQ(input.Dot_Range_Maximum, 0.2);
    EXPECT_EQ(input.Dot_Value_Minimum, 0.3);
    EXPECT_EQ(input.Dot_Value_Maximum, 0.4);
}
