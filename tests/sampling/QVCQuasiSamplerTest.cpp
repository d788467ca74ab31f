#include "sampling/QVCQuasiSampler.h"
#include "tests/support/ClassicScope.h"

#include "decal/QVCDecalCntr.h"
#include "param/QVCDecalParam.h"
#include "param/QVCSampleParam.h"
#include "sampling/MyQuasiSampler.h"

#include "SamplerScene.h"

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace ZarvicImage;
using SamplerTest::Scene;

namespace {

// A mesh, its mask and the sampler's parameters.
struct Sampled_Mesh : Scene {
    std::unique_ptr<QVCAppMesh> mesh;
    std::unique_ptr<QVCStencilMask> mask;
    QVCSampleParam sample;
    QVCDecalParam decal;

    // Light along `direction` (0, 0, -1: into the view) for both cues.
    void Light(const QVUtils::Vec3d& direction)
    {
        for (QVCLightParam* cue : {static_cast<QVCLightParam*>(&sample.Importance().Shading()),
                                   static_cast<QVCLightParam*>(&sample.Importance().Silhouette())})
            cue->Light()->Light_Vec() = direction;
    }
    bool Run(QVCDecalCntr& decals)
    {
        return QVCQuasiSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals, &sample,
                                                      &decal);
    }
};

// The bunny seen from the front, light travelling into the view.
struct QuasiSampler : Sampled_Mesh {
    // These cases pin down the classic stage exactly.
    ZarvicTest::Classic_Scope classic;

    void SetUp() override
    {
        Scene::SetUp();
        mesh = SamplerTest::Load_Mesh(Model_Path("bunny.obj"));
        ASSERT_TRUE(mesh);
        Look_At_Front(*mesh);
        mask = Make_Mask(*mesh);
        Light(QVUtils::Vec3d(0, 0, -1));
    }
    double Longest_Edge(int v) const { return mesh->Max_VertexEdges()[v]; }
};

using Decal_Key = std::tuple<int, double, double, double, double>;

std::vector<Decal_Key> Keys(QVCDecalCntr& decals)
{
    std::vector<Decal_Key> keys;
    for (QVCDecal* d : decals.Decals())
        keys.emplace_back(d->VertexIdx(), d->Point2D()[0], d->Point2D()[1], d->Point2D()[2],
                          d->Radius());
    return keys;
}

} // namespace

TEST_F(QuasiSampler, DecalsSitOnCoveredPixelsOncePerVertexAndRepeat)
{
    QVCDecalCntr decals;
    ASSERT_TRUE(Run(decals));
    ASSERT_GT(decals.Decals().size(), 100u);
    EXPECT_EQ(decal.Number(), static_cast<int>(decals.Decals().size()));

    std::set<int> vertices;
    for (QVCDecal* d : decals.Decals()) {
        const int v = d->VertexIdx();
        ASSERT_GE(v, 0);
        EXPECT_TRUE(mask->Intersect(d->Point2D()[0], d->Point2D()[1]));
        EXPECT_TRUE(vertices.insert(v).second) << "second decal on vertex " << v;
        EXPECT_GE(d->Radius(), Longest_Edge(v));
        EXPECT_EQ(d->Radius(), d->Radius2());
        EXPECT_EQ(d->Point3D(), mesh->point(mesh->vertex_handle(v)));
    }
    for (unsigned char flag : mesh->Vertex_Flags())
        ASSERT_EQ(flag, 0);

    QVCDecalCntr again;
    ASSERT_TRUE(Run(again));
    EXPECT_EQ(Keys(again), Keys(decals));
}

// The centre vertex is the surface under the sample point: it lies within a few edges of the
// point the pixel shows, and its own projection falls near the pixel.
TEST_F(QuasiSampler, CentresAreTheVisibleSurfaceUnderTheirPixel)
{
    for (bool shading : {true, false}) {
        SCOPED_TRACE(shading ? "shading on" : "only the silhouette band");
        sample.Importance().Shading().set_Enabled(shading);
        QVCDecalCntr decals;
        ASSERT_TRUE(Run(decals));
        ASSERT_FALSE(decals.Decals().empty());
        int near_surface = 0;
        for (QVCDecal* d : decals.Decals()) {
            float depth = 0.0f;
            ASSERT_TRUE(mask->get_Depth(d->Point2D()[0], d->Point2D()[1], depth));
            EXPECT_FLOAT_EQ(d->Point2D()[2], depth);
            double seen[3];
            QVUtils::QVCOGLProjector::InstancePtr()->UnProject(d->Point2D()[0], d->Point2D()[1],
                                                                depth, seen);
            const OpenMesh::Vec3d gap = d->Point3D() - OpenMesh::Vec3d(seen[0], seen[1], seen[2]);
            near_surface += gap.norm() <= 2.0 * mesh->Max_Edge();
        }
        EXPECT_EQ(near_surface, static_cast<int>(decals.Decals().size()));
    }
}

// Only the band: decals gather in it (a point may sit a little off the tile position where
// the importance was read, so a few spill over its inner edge). Without jitter a decal in the
// band, at full importance, has exactly Radius_Ratio average edges, one off the band none,
// both floored at the longest edge of the vertex.
TEST_F(QuasiSampler, SilhouetteBandAloneGivesFullRadiiInTheBand)
{
    sample.Importance().Shading().set_Enabled(false);
    decal.set_Use_Jitter(false);
    QVCDecalCntr decals;
    ASSERT_TRUE(Run(decals));
    ASSERT_FALSE(decals.Decals().empty());
    const cv::Mat* band = mask->Silho_Image().Matrix();
    ASSERT_TRUE(band);
    const QVCGrid& rect = mask->Rectangle();
    const double full = decal.Radius_Ratio() * mesh->Avg_Edge();
    std::size_t in_band = 0;
    for (QVCDecal* d : decals.Decals()) {
        const int row = static_cast<int>(d->Point2D()[1] - rect.Corners()[0].y);
        const int col = static_cast<int>(d->Point2D()[0] - rect.Corners()[0].x);
        const double longest = Longest_Edge(d->VertexIdx());
        if (band->at<unsigned char>(row, col) == 255) {
            ++in_band;
            EXPECT_DOUBLE_EQ(d->Radius(), std::max(full, longest));
        } else {
            EXPECT_DOUBLE_EQ(d->Radius(), longest);
        }
    }
    EXPECT_GT(in_band, decals.Decals().size() * 8 / 10);
}

TEST_F(QuasiSampler, NoImportanceGivesNoDecal)
{
    const struct { const char* name; bool shading, silhouette; int density; } cases[] = {
        {"both cues off", false, false, 100},
        {"density 0", true, true, 0},
        {"negative density acts as 0", true, true, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sample.Importance().Shading().set_Enabled(c.shading);
        sample.Importance().Silhouette().set_Enabled(c.silhouette);
        sample.Importance().set_Density(c.density);
        decal.set_Number(7);
        QVCDecalCntr decals;
        ASSERT_TRUE(Run(decals));
        EXPECT_TRUE(decals.Decals().empty());
        EXPECT_EQ(decal.Number(), 0);
    }
}

TEST_F(QuasiSampler, BandImageGoesToTheMask)
{
    sample.Importance().Silhouette().set_Ratio(0.0);
    QVCDecalCntr decals;
    ASSERT_TRUE(Run(decals));
    ASSERT_TRUE(mask->Silho_Image().Matrix());
    EXPECT_EQ(cv::countNonZero(*mask->Silho_Image().Matrix()), 0);

    sample.Importance().Silhouette().set_Ratio(0.14);
    ASSERT_TRUE(Run(decals));
    const cv::Mat& band = *mask->Silho_Image().Matrix();
    const int on = cv::countNonZero(band);
    EXPECT_GT(on, 0);
    EXPECT_LT(on, static_cast<int>(mask->Area()));
}

TEST_F(QuasiSampler, BadInputsAreRefused)
{
    QVCDecalCntr decals;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCQuasiSampler::InstancePtr()->Sample(nullptr, mask.get(), &decals, &sample,
                                                         &decal));
    EXPECT_FALSE(QVCQuasiSampler::InstancePtr()->Sample(mesh.get(), mask.get(), &decals,
                                                         &sample, nullptr));
    QVCStencilMask empty;
    EXPECT_FALSE(QVCQuasiSampler::InstancePtr()->Sample(mesh.get(), &empty, &decals, &sample,
                                                         &decal));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(err, "QVCQuasiSampler::Sample: Invalid inputs\n"));
    EXPECT_TRUE(Contains(err, "QVCQuasiSampler::Sample: Invalid mask rectangle\n"));
    EXPECT_TRUE(decals.Decals().empty());
}

// Image rows run bottom-up while the tile sampler's y runs top-down: row r covers
// y in (h - r - 1, h - r], and the top edge y = 0 belongs to the top row.
TEST(MyQuasiSampler, ReadsTheRowUnderThePoint)
{
    const unsigned int w = 3, h = 4;
    std::vector<unsigned int> image(w * h);
    for (unsigned int i = 0; i < image.size(); ++i)
        image[i] = 100 + i; // row r, column c holds 100 + 3r + c
    MyQuasiSampler sampler(image, w, h);
    const struct { double x, y; unsigned int value; } cases[] = {
        {0.0, 3.5, 100}, {2.9, 3.5, 102}, {1.5, 4.0 - 1e-9, 101}, {0.2, 3.0, 103},
        {0.2, 2.999, 103}, {1.0, 0.5, 110}, {2.5, 1e-9, 111}, {2.5, 0.0, 111}, {0.0, 0.0, 109},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sampler.getImportanceAt(OrvekSampler::Point2D(c.x, c.y)), c.value)
            << "at (" << c.x << ", " << c.y << ")";
}

TEST(MyQuasiSampler, PointsFollowTheImportanceImage)
{
    // Only the upper half of the image (rows 50..99) is important: in tile-sampler terms the
    // points must lie at y < 50.
    const unsigned int w = 100, h = 100;
    std::vector<unsigned int> image(w * h, 0);
    std::fill(image.begin() + w * h / 2, image.end(), 2550u);
    MyQuasiSampler sampler(image, w, h);
    const std::vector<OrvekSampler::Point2D> points = sampler.getSamplingPoints(10);
    ASSERT_GT(points.size(), 50u);
    for (const auto& p : points)
        EXPECT_LE(p.y, 50.0);
}

namespace {

// A flat square facing the camera: every vertex has the same normal, so the object is shaded
// evenly, as a single face or an evenly lit model is. The view-sized sampler.
struct EvenObject : Sampled_Mesh {
    void SetUp() override
    {
        Scene::SetUp();
        ASSERT_FALSE(QVUtils::g_Classic);
        mesh = SamplerTest::Load_Mesh(
            Write_Scratch("even_square.obj", SamplerTest::Grid_Obj(12, -0.6, -0.6, 0.1, 0.0)));
        ASSERT_TRUE(mesh);
        Look_Down_Z(1.0);
        mask = Make_Mask(*mesh);
    }
    std::size_t Decals()
    {
        QVCDecalCntr decals;
        EXPECT_TRUE(Run(decals));
        return decals.Decals().size();
    }
    // The importance at the middle of the square.
    int Middle_Importance()
    {
        const cv::Mat importance =
            QVCQuasiSampler::Render_View_Importance(*mesh, *mask, sample.Importance());
        return importance.at<unsigned char>(importance.rows / 2, importance.cols / 2);
    }
};

} // namespace

TEST_F(EvenObject, KeepsTheImportanceOfItsOwnDarkness)
{
    // Lit head-on the square is at its lightest: the floor importance (0.2), not the full
    // importance the stretch of a one-grey range would give it; lit from behind, the darkest.
    struct Case {
        QVUtils::Vec3d light;
        double range;
        int importance;
    };
    const Case cases[] = {{{0, 0, -1}, 64, 51}, {{0, 0, -1}, 0, 255}, {{0, 0, 1}, 64, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE("range " + std::to_string(c.range) + ", light z " + std::to_string(c.light.z));
        Light(c.light);
        sample.Importance().View().set_Stretch_Range(c.range);
        EXPECT_EQ(Middle_Importance(), c.importance);
    }
}

TEST_F(EvenObject, SplatsAreSpacedWiderWhereTheyWouldInkMostOfTheObject)
{
    // Full importance all over (lit from behind) would ink nearly all of it: the cap leaves
    // about a third of the splats. Lit head-on the object is light and nothing changes.
    struct Case {
        QVUtils::Vec3d light;
        bool capped;
    };
    for (const Case& c : {Case{{0, 0, 1}, true}, Case{{0, 0, -1}, false}}) {
        SCOPED_TRACE(c.capped ? "dark" : "light");
        Light(c.light);
        sample.Importance().View().set_Most_Ink(1.0);
        const std::size_t free = Decals();
        sample.Importance().View().set_Most_Ink(0.5);
        const std::size_t capped = Decals();
        ASSERT_GT(free, 50u);
        if (c.capped) {
            EXPECT_LT(capped, free / 2);
            EXPECT_GT(capped, free / 5);
        } else {
            EXPECT_EQ(capped, free);
        }
    }
}

namespace {

// A roof seen from above: two slopes of 6 x 12 cells meeting at a ridge along x = 0, turned
// 90 degrees apart, lit so that the right slope faces the light and the left is edge-on to it.
// Wound the other way, the camera sees the backs of its faces (a roof seen from inside).
std::string Roof_Text(bool wound_back)
{
    std::string text;
    for (int j = 0; j <= 12; ++j)
        for (int i = 0; i <= 12; ++i) {
            const double x = -0.6 + 0.1 * i;
            text += "v " + std::to_string(x) + " " + std::to_string(-0.6 + 0.1 * j) + " " +
                    std::to_string(-std::abs(x)) + "\n";
        }
    auto id = [](int i, int j) { return " " + std::to_string(1 + j * 13 + i); };
    auto face = [&](const std::string& a, const std::string& b, const std::string& c) {
        return "f" + a + (wound_back ? c + b : b + c) + "\n";
    };
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 12; ++i) {
            text += face(id(i, j), id(i + 1, j), id(i + 1, j + 1));
            text += face(id(i, j), id(i + 1, j + 1), id(i, j + 1));
        }
    return text;
}

struct Roof : Sampled_Mesh {
    void SetUp() override
    {
        Scene::SetUp();
        mesh = SamplerTest::Load_Mesh(Write_Scratch("roof.obj", Roof_Text(false)));
        ASSERT_TRUE(mesh);
        Look_Down_Z(1.0);
        mask = Make_Mask(*mesh);
        Light(QVUtils::Vec3d(-std::sqrt(0.5), 0.0, -std::sqrt(0.5)));
    }
};

} // namespace

TEST_F(Roof, EachSideOfACreaseTakesTheImportanceOfItsOwnSlope)
{
    // The picture is the object's rectangle, the ridge down its middle; 100 pixels to a unit,
    // so 4 pixels off the ridge lie inside the cells whose ridge corners would take the
    // averaged normal of both slopes.
    for (double crease : {60.0, 180.0}) {
        SCOPED_TRACE("crease " + std::to_string(crease));
        sample.Importance().Shading().set_Crease_Angle(crease);
        const cv::Mat importance =
            QVCQuasiSampler::Render_View_Importance(*mesh, *mask, sample.Importance());
        const int ridge = importance.cols / 2;
        const auto at = [&](int dx) {
            return static_cast<int>(importance.at<unsigned char>(importance.rows / 2, ridge + dx));
        };
        // One slope faces the light (near the floor), the other is turned from it (darkest).
        const int left = at(-30), right = at(30);
        EXPECT_EQ(std::max(left, right), 255);
        EXPECT_LT(std::min(left, right), 128);
        if (crease < 90.0) {
            for (int dx = 4; dx <= 38; ++dx) {
                ASSERT_EQ(at(-dx), left) << dx;
                ASSERT_EQ(at(dx), right) << dx;
            }
        } else {
            EXPECT_GT(std::abs(at(-4) - left), 20);
            EXPECT_GT(std::abs(at(4) - right), 20);
        }
    }
}

TEST_F(Roof, TheBackOfAnOpenSurfaceShadesAsTheSideTheCameraSees)
{
    std::unique_ptr<QVCAppMesh> back =
        SamplerTest::Load_Mesh(Write_Scratch("roof_back.obj", Roof_Text(true)));
    ASSERT_TRUE(back);
    ASSERT_LT(back->normal(*back->faces_begin())[2], 0.0); // its faces turn from the camera
    const cv::Mat front =
        QVCQuasiSampler::Render_View_Importance(*mesh, *mask, sample.Importance());
    // Two-sided, the roof seen from inside takes the importance of the roof seen from
    // outside; one-sided, its slopes shade by the fronts the camera cannot see.
    for (bool two_sided : {true, false}) {
        SCOPED_TRACE(two_sided ? "two-sided" : "one-sided");
        sample.Importance().Shading().set_Two_Sided(two_sided);
        const cv::Mat seen = QVCQuasiSampler::Render_View_Importance(*back, *mask, sample.Importance());
        ASSERT_EQ(seen.size(), front.size());
        double largest = 0.0;
        cv::minMaxLoc(cv::abs(seen - front) + cv::abs(front - seen), nullptr, &largest);
        if (two_sided)
            EXPECT_LE(largest, 1.0);
        else
            EXPECT_GT(largest, 100.0);
    }
}

// A square with a part hidden just behind its middle, finer than the square: over the part
// the vertices nearest to the surface the camera sees are the hidden part's. A splat's patch
// grows from its centre vertex, so one grown from a vertex of the hidden part never reaches
// the square and the splat takes no ink. The cases take both ways of finding the face under
// a splat: the square's faces long against the mesh's edges (a grid of the long faces), and
// as short as the part's (the faces around nearby vertices); and a part less than a pixel
// behind, as the inner side of a thin wall is, nearer than the depth buffer's offset.
TEST_F(EvenObject, SplatsGrowFromTheFaceTheyLieOnNotFromANearerPart)
{
    struct Case {
        const char* name;
        int square_cells;
        int part_cells;
        double part_step;
        double part_z; // the view's pixels are 0.01 wide
    };
    const Case cases[] = {{"two large triangles", 1, 8, 0.1, -0.03},
                          {"faces of the part's own size", 3, 3, 0.2, -0.03},
                          {"a part 0.8 pixels behind", 1, 8, 0.1, -0.008}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int square_vertices = (c.square_cells + 1) * (c.square_cells + 1);
        const double half = 0.5 * c.part_cells * c.part_step;
        mesh = SamplerTest::Load_Mesh(Write_Scratch(
            "square_before_part.obj",
            SamplerTest::Grid_Obj(c.square_cells, -0.6, -0.6, 1.2 / c.square_cells, 0.0) +
                SamplerTest::Grid_Obj(c.part_cells, -half, -half, c.part_step, c.part_z,
                                      square_vertices + 1)));
        ASSERT_TRUE(mesh);
        mask = Make_Mask(*mesh);
        for (bool seen_face : {true, false}) {
            SCOPED_TRACE(seen_face ? "seen face" : "nearest vertex");
            decal.set_Seen_Face(seen_face);
            QVCDecalCntr decals;
            ASSERT_TRUE(Run(decals));
            std::size_t over_part = 0, on_square = 0;
            for (QVCDecal* d : decals.Decals()) {
                const OpenMesh::Vec3d& p = d->Point3D();
                if (std::abs(p[0]) > half - 0.01 || std::abs(p[1]) > half - 0.01)
                    continue;
                ++over_part;
                on_square += d->VertexIdx() < square_vertices; // the square's come first
            }
            ASSERT_GT(over_part, 0u);
            if (seen_face)
                EXPECT_EQ(on_square, over_part);
            else
                EXPECT_LT(on_square, over_part); // the fault the rule mends
        }
    }
}
