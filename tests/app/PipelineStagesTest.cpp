// The product's own stages on a real model, through Form1, up to the texturing.
#include "app/Form1.h"
#include "app/QVCHeadlessToolkit.h"
#include "app/panel/QVCOffscreenPanel.h"
#include "sampling/QVCQuasiSampler.h"
#include "tests/support/ClassicScope.h"
#include "tests/support/TestFiles.h"
#include "utils/QVCOGLProjector.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <set>

using namespace ZarvicImage;

namespace {

struct StagesFixture : ::testing::Test {
    QVOGLPanel::QVCOffscreenPanel panel;
    QVCHeadlessToolkit toolkit;
    std::unique_ptr<Form1> form;
    QVCAppItem* app = nullptr;
    QVCMeshItem* item = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(panel.Create(320, 240)) << panel.Error();
        panel.Camera() = QVOGLPanel::QVCCamera::Default_Model_Camera();
        form = std::make_unique<Form1>(&panel, nullptr, &toolkit);
        form->Form_Init();
        form->Show_Timing() = false;
        form->Image_Stages().Sampler = QVCQuasiSampler::InstancePtr();
        ASSERT_TRUE(form->Open_Zarvic_Image(Model_Path("bunny.obj")));
        app = form->AppItem();
        item = app->CurMeshItem();
        panel.Invalidate();
        auto* projector = QVUtils::QVCOGLProjector::InstancePtr();
        panel.Make_Current();
        projector->Init_Project();
        projector->Project_Locked() = projector->View_Locked() = true;
    }
    void TearDown() override
    {
        auto* projector = QVUtils::QVCOGLProjector::InstancePtr();
        projector->Project_Locked() = projector->View_Locked() = false;
    }

    // Sample, Parameterize and Texture; the decals that came out.
    std::vector<QVCDecal*>& Run_First_Stages()
    {
        EXPECT_TRUE(form->ZarvicImg_Sample(item));
        EXPECT_TRUE(form->ZarvicImg_Parameterize(item));
        EXPECT_TRUE(form->ZarvicImg_Texture(app, item));
        return item->DecalCntr()->Decals();
    }
};

} // namespace

TEST_F(StagesFixture, EveryVisibleDecalOfTheBunnyGetsAValidTexturedPatch)
{
    ZarvicTest::Classic_Scope classic; // one decal per vertex, texture stretched over the patch
    std::vector<QVCDecal*>& decals = Run_First_Stages();
    ASSERT_GT(decals.size(), 50u);
    const int vertices = static_cast<int>(item->Mesh()->n_vertices());
    const int faces = static_cast<int>(item->Mesh()->n_faces());
    std::set<int> centres;
    for (QVCDecal* d : decals) {
        EXPECT_TRUE(centres.insert(d->VertexIdx()).second) << "two decals on one vertex";
        if (!d->Visible())
            continue;
        ASSERT_TRUE(d->is_Patch_Ready());
        EXPECT_TRUE(d->is_Texture_Ready());
        const std::size_t n = d->VertexIndices().size();
        EXPECT_EQ(d->VertexIndices()[0], d->VertexIdx());
        EXPECT_EQ(d->VertexArray().size(), n);
        EXPECT_EQ(d->ParameterArray().size(), n);
        EXPECT_EQ(d->TexCoordArray().size(), n);
        EXPECT_EQ(d->FaceArray().size(), 3 * d->FaceIndices().size());
        for (int v : d->VertexIndices())
            EXPECT_TRUE(v >= 0 && v < vertices);
        for (int f : d->FaceIndices())
            EXPECT_TRUE(f >= 0 && f < faces);
        for (unsigned int k : d->FaceArray())
            EXPECT_LT(k, n);
        double farthest = 0.0;
        for (const auto& t : d->TexCoordArray())
            farthest = std::max(farthest, std::hypot(t[0] - 0.5, t[1] - 0.5));
        EXPECT_NEAR(farthest, std::sqrt(0.5), 1e-9);
        EXPECT_EQ(d->TextureID(), app->TextureIDs()[0]); // the only splat picture
    }
    const auto& vflags = item->Mesh()->Vertex_Flags();
    const auto& fflags = item->Mesh()->Face_Flags();
    EXPECT_TRUE(std::all_of(vflags.begin(), vflags.end(), [](unsigned char f) { return f == 0; }));
    EXPECT_TRUE(std::all_of(fflags.begin(), fflags.end(), [](unsigned char f) { return f == 0; }));
}

TEST_F(StagesFixture, SecondRunWithFixedRandomnessRepeatsTheDecals)
{
    std::vector<std::pair<int, double>> first;
    for (QVCDecal* d : Run_First_Stages())
        first.emplace_back(d->VertexIdx(), d->Radius());
    std::vector<std::pair<int, double>> second;
    for (QVCDecal* d : Run_First_Stages())
        second.emplace_back(d->VertexIdx(), d->Radius());
    EXPECT_EQ(first, second);
}

namespace {

// Share of ink (dark) pixels of a picture where the mask is set, or where it is not.
double Ink_Share(const cv::Mat& picture, const cv::Mat& mask, bool on_object)
{
    long ink = 0, count = 0;
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x) {
            if ((mask.at<unsigned char>(y, x) == 255) != on_object)
                continue;
            ++count;
            const cv::Vec3b c = picture.at<cv::Vec3b>(y, x);
            ink += (c[0] + c[1] + c[2]) < 3 * 128;
        }
    return count ? static_cast<double>(ink) / count : 0.0;
}

} // namespace

TEST_F(StagesFixture, WholeRunRepeatsExactlyAndStampsStayOffTheObject)
{
    TearDown(); // the generate command locks the camera itself
    form->ToolBarExecuBtn_Click();
    ASSERT_TRUE(form->Last_Run_Succeeded());
    ASSERT_FALSE(app->StampGridCntrs().empty());
    cv::Mat first, second, mask;
    ASSERT_TRUE(form->Render_For_Output(app, QVEnumZarvicMode::Zarvic, first));
    form->ToolBarExecuBtn_Click();
    ASSERT_TRUE(form->Render_For_Output(app, QVEnumZarvicMode::Zarvic, second));
    EXPECT_EQ(cv::countNonZero(cv::Mat(first != second).reshape(1)), 0);
    ASSERT_TRUE(form->Render_Object_Mask(app, mask));
    EXPECT_GT(Ink_Share(first, mask, true), 0.2);  // merged splats over the object
    EXPECT_GT(Ink_Share(first, mask, false), 0.2); // stamps around it

    // Without the object's splats only stamps remain: none on the object unless See_Through.
    item->set_DecalGridCntr(nullptr);
    cv::Mat stamps_only, see_through;
    ASSERT_TRUE(form->Render_For_Output(app, QVEnumZarvicMode::Zarvic, stamps_only));
    EXPECT_EQ(Ink_Share(stamps_only, mask, true), 0.0);
    app->AppProp().set_See_Through(true);
    ASSERT_TRUE(form->Render_For_Output(app, QVEnumZarvicMode::Zarvic, see_through));
    EXPECT_GT(Ink_Share(see_through, mask, true), 0.01);
}

// The finished picture is the object's splats and the stamps around it, each pixel as dark
// as the darker of the two drawn alone: neither hides or moves the other's ink, whichever is
// drawn first.
TEST_F(StagesFixture, PictureIsTheSplatsAndTheStampsEachDrawnAlone)
{
    TearDown();
    form->ToolBarExecuBtn_Click();
    ASSERT_TRUE(form->Last_Run_Succeeded());
    cv::Mat whole, splats_only, stamps_only;
    ASSERT_TRUE(form->Render_For_Output(app, QVEnumZarvicMode::Zarvic, whole));
    // The splats alone, with no stencil at all: nothing can hide them.
    std::vector<QVCStampGCntr*> stamps;
    stamps.swap(app->StampGridCntrs());
    app->AppProp().set_See_Through(true);
    ASSERT_TRUE(form->Render_For_Output(app, QVEnumZarvicMode::Zarvic, splats_only));
    app->AppProp().set_See_Through(false);
    stamps.swap(app->StampGridCntrs());
    item->set_DecalGridCntr(nullptr);
    ASSERT_TRUE(form->Render_For_Output(app, QVEnumZarvicMode::Zarvic, stamps_only));

    EXPECT_GT(cv::countNonZero(cv::Mat(splats_only != whole).reshape(1)), 0);
    EXPECT_GT(cv::countNonZero(cv::Mat(stamps_only != whole).reshape(1)), 0);
    const cv::Mat darker = cv::min(splats_only, stamps_only);
    EXPECT_EQ(cv::countNonZero(cv::Mat(darker != whole).reshape(1)), 0);
}

namespace {

// The window position of a point of the mesh under the run's camera.
QVUtils::Pnt2d Window_Of(const OpenMesh::Vec3d& p)
{
    double x = 0.0, y = 0.0, z = 0.0;
    QVUtils::QVCOGLProjector::InstancePtr()->Project(p[0], p[1], p[2], x, y, z);
    return {x, y};
}

} // namespace

// View-sized splats: every decal sits on the surface point under its own pixel (not on a
// snapped vertex), its texture is centred there, and its radius is the same number of pixels
// wherever it lies, whatever the mesh's edge length.
TEST_F(StagesFixture, ViewSizedDecalsSitOnTheirPixelWithTheirTextureCentredThere)
{
    ZarvicTest::Classic_Scope view_sized(false);
    std::vector<QVCDecal*>& decals = Run_First_Stages();
    ASSERT_GT(decals.size(), 100u);
    std::set<int> centres;
    std::vector<double> pixels;
    for (QVCDecal* d : decals) {
        centres.insert(d->VertexIdx());
        ASSERT_TRUE(d->View_Sized());
        const QVUtils::Pnt2d at = Window_Of(d->Point3D());
        EXPECT_NEAR(at.x, d->Point2D()[0], 0.75);
        EXPECT_NEAR(at.y, d->Point2D()[1], 0.75);
        ASSERT_TRUE(d->is_Patch_Ready() && d->is_Texture_Ready());
        // Texture coordinates are the patch laid flat around Point3D at one scale, so the
        // point itself maps to the middle of the splat picture.
        const std::size_t n = d->VertexIndices().size();
        ASSERT_EQ(d->TexCoordArray().size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const double world = (d->VertexArray()[i] - d->Point3D()).norm();
            const double tex = std::hypot(d->TexCoordArray()[i][0] - 0.5, d->TexCoordArray()[i][1] - 0.5);
            EXPECT_LE(tex, world * d->Scale() + 1e-9); // laying flat never lengthens
        }
        // The splat picture's square is inscribed in the circle of Radius.
        EXPECT_NEAR(d->Scale() * d->Radius(), std::sqrt(2.0) / 2.0, 1e-9);
        // The radius in pixels: the screen distance to a point Radius away in the view plane.
        double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        auto* projector = QVUtils::QVCOGLProjector::InstancePtr();
        projector->UnProject(d->Point2D()[0], d->Point2D()[1], d->Point2D()[2], x1, y1, z1);
        projector->UnProject(d->Point2D()[0] + 1.0, d->Point2D()[1], d->Point2D()[2], x2, y2, z2);
        const double per_pixel = std::hypot(x2 - x1, y2 - y1, z2 - z1);
        pixels.push_back(d->Radius() / per_pixel);
    }
    // Several points may share their nearest vertex: no point is lost to snapping.
    EXPECT_LT(centres.size(), decals.size());
    // Radii stay within the range the importance and the jitter allow (Size_Floor 0.7 and
    // +-40 %): a bunny of 1,839 vertices no longer gives splats of several edge lengths.
    const QVCViewSplatParam& view = item->MeshParam().Sample().Importance().View();
    const QVCGrid& rect = item->SampleMask()->Rectangle();
    const double base = std::max(view.Radius() * std::max(rect.Width(), rect.Height()),
                                 view.Min_Pixels());
    for (double r : pixels) {
        EXPECT_GE(r, base * view.Size_Floor() * 0.6 - 1e-6);
        EXPECT_LE(r, base * 1.4 + 1e-6);
    }
}
