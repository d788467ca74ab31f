#include "stamp/QVCAnalyzerZI.h"
#include "tests/support/ClassicScope.h"
#include "stamp/QVCAnalyzerZV.h"

#include "HandMask.h"
#include "StampGLFixture.h"
#include "decal/QVCDecal.h"
#include "decal/QVCDecalCntr.h"
#include "image/QVCImgProc.h"
#include "param/QVCDecalGParam.h"
#include "stamp/QVCDecalGCntr.h"
#include "stamp/QVCDecalGrid.h"
#include "stamp/QVCWndGCntr.h"
#include "stamp/QVCWndGrid.h"
#include "utils/Clear_Ptr_Vector.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace ZarvicImage;
using QVUtils::Pnt2d;
using StampTest::HandMask;

namespace {

// A splat texture drawn pixel for pixel: opaque black where `ink` is 255, transparent white
// elsewhere; nearest filtering so each texel lands on one pixel.
GLuint Ink_Texture(const cv::Mat& ink)
{
    std::vector<unsigned char> rgba;
    for (int r = 0; r < ink.rows; ++r)
        for (int c = 0; c < ink.cols; ++c) {
            const bool on = ink.at<unsigned char>(r, c) == 255;
            const unsigned char v = on ? 0 : 255;
            rgba.insert(rgba.end(), {v, v, v, static_cast<unsigned char>(on ? 255 : 0)});
        }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ink.cols, ink.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

// A decal whose patch is a flat square of the pattern's size at window (x, y), textured with
// the pattern pixel for pixel; its rectangle is the square.
QVCDecal* Flat_Decal(int x, int y, const cv::Mat& ink)
{
    auto* d = new QVCDecal();
    const double w = ink.cols, h = ink.rows;
    d->VertexArray() = {{double(x), double(y), 0}, {x + w, double(y), 0}, {x + w, y + h, 0},
                        {double(x), y + h, 0}};
    d->TexCoordArray() = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    d->FaceArray() = {0, 1, 2, 0, 2, 3};
    d->TextureID() = Ink_Texture(ink);
    d->Rectangle().Create(Pnt2d(x, y), ink.cols, ink.rows);
    return d;
}

cv::Mat Pattern(int w, int h, cv::Rect ink)
{
    cv::Mat m(h, w, CV_8UC1, cv::Scalar(0));
    m(ink).setTo(255);
    return m;
}

// Window pixels with the camera an orthographic map of the 96 x 64 view.
struct AnalyzerZI : StampTest::GLFixture {
    // These cases pin down the classic stage exactly.
    ZarvicTest::Classic_Scope classic;
    QVCDecalGParam param;
    QVCDecalCntr decals;
    QVCDecalGCntr merged, per_decal;
    std::vector<QVCWndGCntr*> windows;
    std::unique_ptr<HandMask> mask;

    void SetUp() override
    {
        StampTest::GLFixture::SetUp();
        QVUtils::QVCOGLProjector* p = QVUtils::QVCOGLProjector::InstancePtr();
        const double ortho[16] = {2.0 / kWidth, 0, 0, 0, 0, 2.0 / kHeight, 0, 0,
                                  0, 0, -1, 0, -1, -1, 0, 1};
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(ortho, ortho + 16, p->ProjectionMatrix());
        std::copy(identity, identity + 16, p->ModelviewMatrix());
        // The object: window (10, 10) - (69, 49).
        mask = std::make_unique<HandMask>(10, 10, StampTest::Full_Object(60, 40));
        param.Breaker().set_Enabled(false);
        param.set_Bdry_Ratio(0.5 / std::hypot(59, 39)); // only pixels off the object count
    }
    void TearDown() override
    {
        QVUtils::Clear_Ptr_Vector(windows);
        for (QVCDecal* d : decals.Decals())
            glDeleteTextures(1, &d->TextureID());
        StampTest::GLFixture::TearDown();
    }
    QVCDecal* Add(int x, int y, const cv::Mat& ink)
    {
        decals.Decals().push_back(Flat_Decal(x, y, ink));
        return decals.Decals().back();
    }
    bool Convert()
    {
        return QVCAnalyzerZI::InstancePtr()->Convert_Decals_to_DecalGrids(
            decals.Decals(), &merged, &per_decal, mask.get(), &param);
    }
    const QVCDecalGrid* Grid(const QVCDecalGCntr& c, std::size_t i)
    {
        return static_cast<const QVCDecalGrid*>(c.Grids()[i]);
    }
};

TEST_F(AnalyzerZI, PerDecalGridsHoldTheInkOfEachDecal)
{
    Add(20, 20, Pattern(8, 8, cv::Rect(2, 1, 4, 3)));        // a 4 x 3 block
    Add(40, 20, Pattern(8, 8, cv::Rect(0, 0, 0, 0)));        // no ink
    Add(50, 20, Pattern(8, 8, cv::Rect(1, 4, 6, 1)));        // one row
    QVCDecal* hidden = Add(20, 35, Pattern(8, 8, cv::Rect(0, 0, 8, 8)));
    hidden->Visible() = false;
    ASSERT_TRUE(Convert());
    ASSERT_EQ(per_decal.Grids().size(), 1u);
    const QVCDecalGrid* g = Grid(per_decal, 0);
    EXPECT_EQ(g->Corners()[0], Pnt2d(22, 21));
    EXPECT_EQ(g->Width(), 4);
    EXPECT_EQ(g->Height(), 3);
    ASSERT_EQ(g->Points().size(), 12u);
    EXPECT_EQ(g->Points().front(), QVUtils::Pnt2s(0, 0));
    EXPECT_EQ(g->Points()[4], QVUtils::Pnt2s(0, 1)); // row by row from the bottom
    EXPECT_NE(g->TextureID(), 0u);
    EXPECT_FALSE(g->Boundary_Flag());
    EXPECT_TRUE(glIsTexture(g->TextureID()));
}

TEST_F(AnalyzerZI, MergedBlobsByFloodFillWithThinOnesLeftOut)
{
    // A one-pixel-wide line first (label 0, too thin), then two overlapping decals making one
    // blob, then a separate blob half off the object.
    Add(15, 15, Pattern(8, 8, cv::Rect(3, 0, 1, 8)));
    Add(30, 20, Pattern(8, 8, cv::Rect(0, 0, 5, 5)));
    Add(33, 23, Pattern(8, 8, cv::Rect(0, 0, 5, 5)));
    Add(66, 40, Pattern(8, 8, cv::Rect(0, 0, 6, 6)));
    param.set_Bdry_Ratio(1.5 / std::hypot(59, 39)); // the object's edge pixels count
    ASSERT_TRUE(Convert());
    ASSERT_EQ(merged.Grids().size(), 2u);
    const QVCDecalGrid* joined = Grid(merged, 0);
    EXPECT_EQ(joined->Corners()[0], Pnt2d(30, 20));
    EXPECT_EQ(joined->Width(), 8);
    EXPECT_EQ(joined->Height(), 8);
    EXPECT_EQ(joined->Points().size(), 25u + 25u - 4u);
    EXPECT_FALSE(joined->Boundary_Flag());
    // Only the object's pixels (66..69, 40..45 of the 6 x 6 ink) belong to a merged blob.
    const QVCDecalGrid* cut = Grid(merged, 1);
    EXPECT_EQ(cut->Corners()[0], Pnt2d(66, 40));
    EXPECT_EQ(cut->Width(), 4);
    EXPECT_EQ(cut->Points().size(), 24u);
    EXPECT_TRUE(cut->Boundary_Flag());
    EXPECT_NE(cut->TextureID(), 0u);
}

// Decal ink read outside the object's images counts as off the object.
TEST_F(AnalyzerZI, BoundaryFlagsWithTheBreakerOff)
{
    cv::Mat band(40, 60, CV_8UC1, cv::Scalar(255)); // a full band: no effect with the breaker off
    mask->Silho_Image().Image(band, true);
    QVCDecal* inner = Add(30, 20, Pattern(8, 8, cv::Rect(1, 1, 6, 6)));
    QVCDecal* edge = Add(5, 20, Pattern(8, 8, cv::Rect(1, 1, 6, 6))); // ink from x = 6
    QVCDecal* corner = Add(66, 46, Pattern(8, 8, cv::Rect(0, 0, 6, 6)));
    inner->Boundary() = edge->Boundary() = corner->Boundary() = true;
    ASSERT_TRUE(Convert());
    EXPECT_FALSE(inner->Boundary());
    EXPECT_TRUE(edge->Boundary());
    EXPECT_TRUE(corner->Boundary());
    for (QVCDecal* d : decals.Decals())
        EXPECT_TRUE(d->Visible());
    ASSERT_EQ(per_decal.Grids().size(), 3u);
    EXPECT_FALSE(Grid(per_decal, 0)->Boundary_Flag());
    EXPECT_TRUE(Grid(per_decal, 1)->Boundary_Flag());
    EXPECT_TRUE(Grid(per_decal, 2)->Boundary_Flag());
}

TEST_F(AnalyzerZI, CutLinesStartOnlyAtInnerDashPoints)
{
    QVCCntrData contour;
    auto* line = new QVCLineSeg();
    for (int x = 0; x < 20; ++x)
        line->Points().emplace_back(x, 10); // a straight stretch along row 10
    line->Length() = 100.0;                  // cut lines of 5 pixels with Dist_Ratio 0.05
    contour.Contours().push_back(line);
    contour.Segments().resize(1);
    auto* dash = new QVCIdxSeg();
    dash->Indices() = {2, 3, 4, 5};
    auto* short_dash = new QVCIdxSeg();
    short_dash->Indices() = {12, 13};
    contour.Segments()[0] = {dash, short_dash};
    QVCBrkParam breaker;
    breaker.set_Dist_Ratio(0.05);
    breaker.set_Line_Thick(1);

    const cv::Mat lines = QVCAnalyzerZI::Cut_Lines(contour, cv::Size(20, 20), breaker);
    // Lines from points 3 and 4 run perpendicular to the stretch, to row 5.
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) {
            const bool on_line = (x == 3 || x == 4) && y >= 5 && y <= 10;
            EXPECT_EQ(lines.at<unsigned char>(y, x) == 255, on_line) << x << ", " << y;
        }
}

// With lines thick enough to cover the whole object, the cut image is the outline band.
TEST_F(AnalyzerZI, DecalOnTheCutsForExactlyTheAreaRatioIsHidden)
{
    cv::Rect bounds;
    ASSERT_TRUE(
        QVCImgProc::Find_Bounding_Info(mask->Mask_Image().Matrix(), bounds, mask->Contour(), 0));
    QVCBrkParam& breaker = param.Breaker();
    breaker.set_Enabled(true);
    breaker.set_Smpl_Ratio(0.1);
    breaker.set_Lnth_Ratio(1.0);
    breaker.set_Line_Thick(300);
    cv::Mat band(40, 60, CV_8UC1, cv::Scalar(0));
    band(cv::Rect(0, 0, 60, 4)).setTo(255); // the bottom four object rows
    mask->Silho_Image().Image(band, true);
    // 4 x 4 ink at window (30, 11): its bottom three rows (12 of 16 pixels) lie in the band.
    struct Case {
        double ratio;
        bool hidden;
    };
    for (const Case c : {Case{0.75, true}, Case{std::nextafter(0.75, 1.0), false}}) {
        breaker.set_Area_Ratio(c.ratio);
        decals.Clear();
        per_decal.Clear();
        merged.Clear();
        QVCDecal* d = Add(30, 11, Pattern(4, 4, cv::Rect(0, 0, 4, 4)));
        QVCDecal* off_band = Add(40, 30, Pattern(4, 4, cv::Rect(0, 0, 4, 4)));
        off_band->Boundary() = true;
        param.set_Bdry_Ratio(0.1); // both decals lie near the outline
        ASSERT_TRUE(Convert());
        ASSERT_FALSE(mask->Contour().Segments().empty());
        EXPECT_TRUE(d->Boundary());
        EXPECT_EQ(d->Visible(), !c.hidden) << c.ratio;
        EXPECT_TRUE(off_band->Visible());
        EXPECT_EQ(per_decal.Grids().size(), c.hidden ? 1u : 2u);
        EXPECT_EQ(merged.Grids().size(), c.hidden ? 1u : 2u);
    }
}

TEST_F(AnalyzerZI, AnalyzeRunsEveryStepAndReportsFailures)
{
    for (int y = 12; y < 48; y += 6)
        for (int x = 12; x < 66; x += 6)
            Add(x, y, Pattern(6, 6, cv::Rect(0, 0, 5, 5)));
    param.Multi_Resolution().set_Base_Ratio(0.2); // windows of 12, 24 and 48 pixels
    ASSERT_TRUE(QVCAnalyzerZI::InstancePtr()->Analyze(&decals, &merged, &per_decal, windows,
                                                      mask.get(), &param));
    EXPECT_EQ(per_decal.Grids().size(), decals.Decals().size());
    EXPECT_EQ(merged.Grids().size(), decals.Decals().size());
    ASSERT_EQ(windows.size(), 3u);
    for (const QVCGrid* g : merged.Grids()) {
        auto* grid = static_cast<const QVCDecalGrid*>(g);
        EXPECT_EQ(grid->XForm().is_Zero(), !grid->Boundary_Flag());
    }

    QVUtils::Clear_Ptr_Vector(windows);
    QVCDecalCntr none;
    QVCDecalGCntr m2, p2;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCAnalyzerZI::InstancePtr()->Analyze(&decals, &m2, nullptr, windows,
                                                       mask.get(), &param));
    EXPECT_FALSE(QVCAnalyzerZI::InstancePtr()->Analyze(&none, &m2, &p2, windows, mask.get(),
                                                       &param));
    HandMask flat(0, 0, StampTest::Full_Object(1, 1));
    EXPECT_FALSE(QVCAnalyzerZI::InstancePtr()->Convert_Decals_to_DecalGrids(
        decals.Decals(), &m2, &p2, &flat, &param));
    param.Multi_Resolution().set_Base_Ratio(0.1); // 6-pixel windows in the first layer
    EXPECT_TRUE(QVCAnalyzerZI::InstancePtr()->Analyze(&decals, &m2, &p2, windows, mask.get(),
                                                      &param));
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* line :
         {"QVCAnalyzerZI::Analyze: Invalid inputs",
          "QVCAnalyzerZI::Convert_Decals_to_DecalGrids: Invalid inputs",
          "QVCAnalyzerZI::Analyze: Convert_Decals_to_DecalGrids failed",
          "QVCAnalyzerZI::Convert_Decals_to_DecalGrids: Invalid mask rectangle",
          "QVCAnalyzerZI::Analyze: Sample Windows : Layer 1 failed"})
        EXPECT_NE(err.find(line), std::string::npos) << line;
    EXPECT_EQ(windows.size(), 2u);
}

// The video analyzer on the same scene as the image analyzer with every breaking switch on.
TEST_F(AnalyzerZI, VideoAnalyzerMakesOnlyMergedGridsAndLeavesDecalsAlone)
{
    cv::Rect bounds;
    ASSERT_TRUE(
        QVCImgProc::Find_Bounding_Info(mask->Mask_Image().Matrix(), bounds, mask->Contour(), 0));
    param.Breaker().set_Enabled(true);
    param.Breaker().set_Line_Thick(300);
    param.Breaker().set_Area_Ratio(0.0);
    param.set_Bdry_Ratio(0.2);
    mask->Silho_Image().Image(cv::Mat(40, 60, CV_8UC1, cv::Scalar(255)), true);
    for (int y = 12; y < 48; y += 6)
        for (int x = 12; x < 66; x += 6) {
            QVCDecal* d = Add(x, y, Pattern(6, 6, cv::Rect(0, 0, 5, 5)));
            d->Boundary() = (x + y) % 4 == 0;
        }
    param.Multi_Resolution().set_Base_Ratio(0.2);
    ASSERT_TRUE(QVCAnalyzerZV::InstancePtr()->Analyze(&decals, &merged, nullptr, windows,
                                                      mask.get(), &param));
    ASSERT_EQ(merged.Grids().size(), decals.Decals().size());
    bool any_outline = false;
    for (const QVCGrid* g : merged.Grids()) {
        EXPECT_TRUE(g->XForm().is_Zero());
        any_outline |= static_cast<const QVCDecalGrid*>(g)->Boundary_Flag();
    }
    EXPECT_TRUE(any_outline);
    for (QVCDecal* d : decals.Decals()) {
        EXPECT_TRUE(d->Visible());
        EXPECT_EQ(d->Boundary(), (static_cast<int>(d->Rectangle().Corners()[0].x) +
                                  static_cast<int>(d->Rectangle().Corners()[0].y)) % 4 == 0);
    }
    EXPECT_TRUE(mask->Contour().Segments().empty());
    ASSERT_EQ(windows.size(), 3u);
    for (const QVCGrid* w : windows[0]->Grids())
        for (const QVCDecalGrid* g : static_cast<const QVCWndGrid*>(w)->DecalGrids())
            EXPECT_NE(std::find(merged.Grids().begin(), merged.Grids().end(), g),
                      merged.Grids().end());

    QVUtils::Clear_Ptr_Vector(windows);
    QVCDecalCntr none;
    QVCDecalGCntr m2;
    HandMask flat(0, 0, StampTest::Full_Object(1, 1));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(QVCAnalyzerZV::InstancePtr()->Analyze(&decals, nullptr, nullptr, windows,
                                                       mask.get(), &param));
    EXPECT_FALSE(QVCAnalyzerZV::InstancePtr()->Analyze(&none, &m2, nullptr, windows, mask.get(),
                                                       &param));
    EXPECT_FALSE(QVCAnalyzerZV::InstancePtr()->Convert_Decals_to_DecalGrids(
        decals.Decals(), &m2, nullptr, &flat, &param));
    param.Multi_Resolution().set_Base_Ratio(0.1);
    EXPECT_TRUE(QVCAnalyzerZV::InstancePtr()->Analyze(&decals, &m2, nullptr, windows,
                                                      mask.get(), &param));
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* line :
         {"QVCAnalyzerZV::Analyze: Invalid inputs",
          "QVCAnalyzerZV::Convert_Decals_to_DecalGrids: Invalid inputs",
          "QVCAnalyzerZV::Analyze: Convert_Decals_to_DecalGrids failed",
          "QVCAnalyzerZV::Convert_Decals_to_DecalGrids: Invalid mask rectangle",
          "QVCAnalyzerZV::Analyze: Sample Windows : Layer 1 failed"})
        EXPECT_NE(err.find(line), std::string::npos) << line;
}

} // namespace

namespace {

// The shared drawing steps of the analyzers, open to the test.
struct Drawing_Steps : QVCAnalyzer {
    bool Analyze(QVCDecalCntr*, QVCDecalGCntr*, QVCDecalGCntr*, std::vector<QVCWndGCntr*>&,
                 QVCSampleMask*, QVCDecalGParam*) override
    {
        return false;
    }
    bool Convert_Decals_to_DecalGrids(std::vector<QVCDecal*>&, QVCDecalGCntr*, QVCDecalGCntr*,
                                      QVCSampleMask*, QVCDecalGParam*) override
    {
        return false;
    }
    using QVCAnalyzer::Alone_Read;
    using QVCAnalyzer::Begin_Decal_Drawing;
    using QVCAnalyzer::Draw_Patch;
    using QVCAnalyzer::End_Decal_Drawing;
    using QVCAnalyzer::Read_Red;
    using QVCAnalyzer::Render_Alone;
    using QVCAnalyzer::Render_Merged;
};

// The read holds, pixel for pixel, what the decal drawn by itself on white leaves in that part
// of its rectangle, and the rest of the rectangle stays white.
void Expect_Drawn_Alone(const Drawing_Steps::Alone_Read& read, QVCDecal& d)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Drawing_Steps::Draw_Patch(d);
    const QVCGrid& r = d.Rectangle();
    const int rx = static_cast<int>(r.Corners()[0].x), ry = static_cast<int>(r.Corners()[0].y);
    const cv::Mat alone = Drawing_Steps::Read_Red(rx, ry, static_cast<int>(r.Width()),
                                                  static_cast<int>(r.Height()));
    const cv::Rect part(read.X - rx, read.Y - ry, read.Red.cols, read.Red.rows);
    ASSERT_EQ(part & cv::Rect(0, 0, alone.cols, alone.rows), part) << "read outside the rectangle";
    EXPECT_EQ(cv::countNonZero(read.Red != alone(part)), 0);
    cv::Mat rest = alone.clone();
    rest(part).setTo(255);
    EXPECT_EQ(cv::countNonZero(rest != 255), 0) << "ink outside the read";
}

} // namespace

TEST_F(AnalyzerZI, DecalsDrawnTogetherReadAsIfEachWereDrawnAlone)
{
    // Overlapping rectangles, rectangles apart, one touching another's edge, and patches that
    // reach past their own (shrunk) rectangle into a neighbour's.
    struct Case {
        int x, y;
        cv::Rect ink;
        int shrink; // pixels cut off the rectangle's right and top
    };
    const Case cases[] = {
        {10, 10, cv::Rect(0, 0, 8, 8), 0}, {14, 12, cv::Rect(2, 2, 5, 5), 0},
        {30, 10, cv::Rect(0, 0, 8, 8), 3}, {35, 10, cv::Rect(0, 0, 8, 8), 0},
        {30, 15, cv::Rect(1, 0, 6, 8), 3}, {50, 30, cv::Rect(0, 0, 0, 0), 0},
        {60, 30, cv::Rect(0, 3, 8, 2), 0}, {20, 40, cv::Rect(0, 0, 8, 8), 0},
    };
    for (const Case& c : cases) {
        QVCDecal* d = Add(c.x, c.y, Pattern(8, 8, c.ink));
        d->Rectangle().Create(Pnt2d(c.x, c.y), 8 - c.shrink, 8 - c.shrink);
    }
    decals.Decals()[5]->Visible() = false;
    decals.Decals().insert(decals.Decals().begin() + 2, nullptr);

    Drawing_Steps::Begin_Decal_Drawing();
    QVCInkBox ink_box;
    const std::vector<Drawing_Steps::Alone_Read> together =
        Drawing_Steps::Render_Alone(decals.Decals(), ink_box);
    ASSERT_EQ(together.size(), decals.Decals().size());
    for (std::size_t i = 0; i < decals.Decals().size(); ++i) {
        QVCDecal* d = decals.Decals()[i];
        if (!d || !d->Visible()) {
            EXPECT_TRUE(together[i].Red.empty()) << "decal " << i;
            continue;
        }
        SCOPED_TRACE("decal " + std::to_string(i));
        Expect_Drawn_Alone(together[i], *d);
        EXPECT_LT(cv::countNonZero(together[i].Red),
                  together[i].Red.rows * together[i].Red.cols); // it has ink
    }
    Drawing_Steps::End_Decal_Drawing();
    decals.Decals().erase(decals.Decals().begin() + 2); // the fixture releases the others
}

TEST_F(AnalyzerZI, LargeFacesAreReadOnlyWhereTheSplatCanInk)
{
    // A 45 x 45 square patch whose texture square is its middle third, and the texture
    // sampled outside that square: clamped with clear edges (only the middle is read),
    // clamped with inked edges (the clamp smears the edge over the whole patch) and repeated.
    struct Case {
        GLint wrap;
        cv::Rect ink; // of the 9 x 9 pattern
        bool small_read;
    };
    const Case cases[] = {{GL_CLAMP_TO_EDGE, cv::Rect(2, 3, 5, 4), true},
                          {GL_CLAMP, cv::Rect(1, 1, 7, 7), true},
                          {GL_CLAMP_TO_EDGE, cv::Rect(0, 2, 9, 5), false},
                          {GL_REPEAT, cv::Rect(2, 3, 5, 4), false}};
    Drawing_Steps::Begin_Decal_Drawing();
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        QVCDecal* d = Add(5, 5, Pattern(9, 9, c.ink));
        d->VertexArray() = {{5, 5, 0}, {50, 5, 0}, {50, 50, 0}, {5, 50, 0}};
        d->TexCoordArray() = {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}};
        d->Rectangle().Create(Pnt2d(5, 5), 45, 45);
        glBindTexture(GL_TEXTURE_2D, d->TextureID());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, c.wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, c.wrap);
        glBindTexture(GL_TEXTURE_2D, 0);

        QVCInkBox ink_box;
        const std::vector<Drawing_Steps::Alone_Read> reads =
            Drawing_Steps::Render_Alone({d}, ink_box);
        ASSERT_EQ(reads.size(), 1u);
        Expect_Drawn_Alone(reads[0], *d);
        if (c.small_read) // the middle 15 x 15 and two pixels around it
            EXPECT_LE(reads[0].Red.cols * reads[0].Red.rows, 20 * 20);
        else
            EXPECT_EQ(reads[0].Red.size(), cv::Size(45, 45));
    }
    Drawing_Steps::End_Decal_Drawing();
}

namespace {

void Clamp_To_Edge(const QVCDecal& d)
{
    glBindTexture(GL_TEXTURE_2D, d.TextureID());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The axis-aligned quad (x0, y0) - (x1, y1) at depth z (larger: nearer) as two faces, with
// texture coordinates u0 .. u1 and v0 .. v1.
void Add_Quad(QVCDecal& d, double x0, double y0, double x1, double y1, double z, double u0,
              double v0, double u1, double v1)
{
    const auto first = static_cast<unsigned int>(d.VertexArray().size());
    d.VertexArray().insert(d.VertexArray().end(), {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
    d.TexCoordArray().insert(d.TexCoordArray().end(), {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    d.FaceArray().insert(d.FaceArray().end(),
                         {first, first + 1, first + 2, first, first + 2, first + 3});
}

int Ink_In(const cv::Mat& red, const cv::Rect& r)
{
    return cv::countNonZero(red(r) < 128);
}

} // namespace

TEST_F(AnalyzerZI, MergedDrawingIsOneTexturedDrawingOfEachDecal)
{
    // A: a 60 x 60 patch whose texture square is 7 pixels in its middle, so far larger than
    // where it can ink that it is drawn textured only there; its clear rest must still hide
    // B drawn later behind it, and not D drawn later in front. C: a far small face with ink,
    // then a near clear face over it in the same patch, which must not hide it.
    cv::Mat dot = Pattern(7, 7, cv::Rect(1, 1, 5, 5));
    QVCDecal* a = Add(2, 2, dot);
    a->VertexArray().clear(), a->TexCoordArray().clear(), a->FaceArray().clear();
    Add_Quad(*a, 2, 2, 62, 62, 0.5, -26.0 / 7, -26.0 / 7, 34.0 / 7, 34.0 / 7);
    a->Rectangle().Create(Pnt2d(2, 2), 60, 60);
    QVCDecal* b = Add(40, 40, Pattern(9, 9, cv::Rect(0, 0, 9, 9)));
    for (auto& p : b->VertexArray())
        p[2] = -0.5;
    Add(8, 40, Pattern(9, 9, cv::Rect(0, 0, 9, 9)));
    for (auto& p : decals.Decals().back()->VertexArray())
        p[2] = 0.9;
    QVCDecal* c = Add(75, 10, Pattern(5, 5, cv::Rect(1, 1, 3, 3)));
    c->VertexArray().clear(), c->TexCoordArray().clear(), c->FaceArray().clear();
    Add_Quad(*c, 75, 10, 80, 15, -0.5, 0, 0, 1, 1);
    Add_Quad(*c, 63, 2, 96, 62, 0.5, 2, 2, 3, 3);
    c->Rectangle().Create(Pnt2d(63, 2), 33, 60);
    Clamp_To_Edge(*a);
    Clamp_To_Edge(*c);

    Drawing_Steps::Begin_Decal_Drawing();
    QVCInkBox ink_box;
    const cv::Mat merged = Drawing_Steps::Render_Merged(
        decals.Decals(), QVCGrid(Pnt2d(0, 0), kWidth, kHeight), ink_box);
    // The same decals, each drawn once with its texture everywhere.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (QVCDecal* d : decals.Decals())
        Drawing_Steps::Draw_Patch(*d);
    const cv::Mat once = Drawing_Steps::Read_Red(0, 0, kWidth, kHeight);
    Drawing_Steps::End_Decal_Drawing();

    ASSERT_EQ(merged.size(), once.size());
    EXPECT_EQ(cv::countNonZero(merged != once), 0);
    EXPECT_GT(Ink_In(merged, cv::Rect(28, 28, 7, 7)), 0) << "A's splat";
    EXPECT_EQ(Ink_In(merged, cv::Rect(40, 40, 9, 9)), 0) << "B behind A's clear face";
    EXPECT_GT(Ink_In(merged, cv::Rect(8, 40, 9, 9)), 0) << "D in front of it";
    EXPECT_GT(Ink_In(merged, cv::Rect(75, 10, 5, 5)), 0) << "C under its own clear face";
}
