/*
 * Takes the main window through its main uses: the OpenGL context it gets, opening a model,
 * generating and saving a picture, and dropping files on its panels. Commands go through the
 * fixture's Trigger() with queued dialog answers, and drops are sent as Qt events. Results are
 * checked by counting pixels, by reading back written files and by comparing saved cameras as
 * text, since a camera file records the whole view.
 */
#include "tests/gui/GuiWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QToolBar>
#include <QUrl>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

using ZarvicImage::QVEnumZarvicMode;
namespace Commands = ZarvicImage::QVCommands;

namespace {

// Drags a file onto a widget and drops it there; returns whether the drag was accepted.
bool Drop_File(QWidget* target, const std::string& file)
{
    // The data can live on the stack because sendEvent() delivers both events before it returns.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even if the drag was refused, so a test can show that an unsuitable file
    // has no effect. The return value speaks only of the drag.
    QApplication::sendEvent(target, &drop);
    Settle();
    return enter.isAccepted();
}

std::string Without_Size(std::string text)
{
    // The search starts with a line break, so it finds the word only at the start of a line. In
    // "a\nsize 4 5\nb" the break is at 1 and the next at 10; erasing 9 characters from 2 takes the
    // line with its own break and leaves "a\nb".
    const std::size_t at = text.find("\nsize ");
    if (at != std::string::npos)
        text.erase(at + 1, text.find('\n', at + 1) - at);
    return text;
}

// The panel's camera as a camera file, without the line of the panel's size.
std::string Camera_Text(ZarvicGui::QVCQtPanel& panel, const std::string& name)
{
    // Panels of different sizes can hold the same camera, so the texts are comparable only without
    // the size line. EXPECT is used because ASSERT cannot leave a function that returns a value.
    const std::string path = (Scratch_Dir() / name).string();
    EXPECT_TRUE(panel.Save_Modelview(path));
    return Without_Size(Read_Whole_File(path));
}

} // namespace

TEST_F(Window_Test, MainViewHasACompatibilityContextWithStencilInItsFramebuffer)
{
    QOpenGLContext* context = Panel().context();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(Panel().Glew_Ready());
    EXPECT_EQ(context->format().profile(), QSurfaceFormat::CompatibilityProfile);

    // Code outside paint (pipeline, output) must reach the framebuffer the widget shows.
    ASSERT_TRUE(Panel().Make_Current());
    QOpenGLFunctions* gl = context->functions();
    // No framebuffer has this number, so a query that writes nothing fails the comparison below.
    GLint bound = -1;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // A QOpenGLWidget draws into a framebuffer object of its own, not into number 0, so
    // Make_Current() has to leave that object bound.
    EXPECT_EQ(static_cast<GLuint>(bound), Panel().defaultFramebufferObject());
    GLint stencil_bits = 0;
    gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                              &stencil_bits);
    EXPECT_GE(stencil_bits, 1);
    const std::string version = reinterpret_cast<const char*>(gl->glGetString(GL_VERSION));
    EXPECT_TRUE(Contains(version, "Compatibility"));
}

TEST_F(Window_Test, OpeningAModelThroughTheMenuShowsIt)
{
    EXPECT_EQ(window->windowTitle().toStdString(), "Zarvic Image");
    EXPECT_EQ(Non_Background_Pixels(Grab()), 0) << "no item: only the background";
    EXPECT_FALSE(window->Toolkit().Toolbar(Commands::ZI_Toolbar)->isVisible());

    Open_Bunny();
    ASSERT_EQ(dialog_titles, std::vector<std::string>{"Open Zarvic Image File"});
    const QImage picture = Grab();
    // At least a fiftieth of the view must be covered: for 800 by 600 pixels, more than 9600. This
    // leaves room for driver differences but not for a stray line.
    EXPECT_GT(Non_Background_Pixels(picture), picture.width() * picture.height() / 50);
    EXPECT_TRUE(window->Toolkit().Toolbar(Commands::ZI_Toolbar)->isVisible());
    EXPECT_EQ(window->Command(Commands::Save_Image)->text().toStdString(), "Zarvic Image");

    // The stencil mask, drawn outside paint with the view's camera, covers the object too.
    cv::Mat mask;
    // The mask has to match the panel pixel for pixel in size, or it could not be laid over the
    // view.
    ASSERT_TRUE(Form().Render_Object_Mask(Form().AppItem(), mask));
    EXPECT_EQ(mask.cols, Panel().width());
    EXPECT_EQ(mask.rows, Panel().height());
    EXPECT_GT(cv::countNonZero(mask), mask.cols * mask.rows / 50);
    // Without a camera file the whole model is in view, clear of the edges.
    for (const cv::Mat& edge : {mask.row(0), mask.row(mask.rows - 1), mask.col(0),
                                mask.col(mask.cols - 1)})
        EXPECT_EQ(cv::countNonZero(edge), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Window_Test, GeneratingThenSavingWritesWhatTheViewShows)
{
    Open_Bunny();
    Trigger("ZarvicImage");
    ZarvicImage::QVCMeshItem* mesh = Form().AppItem()->CurMeshItem();
    ASSERT_NE(mesh->SampleMask(), nullptr);
    ASSERT_NE(mesh->DecalCntr(), nullptr);
    EXPECT_FALSE(mesh->DecalCntr()->Decals().empty()) << "decals scattered over the view";
    ASSERT_TRUE(Form().Last_Run_Succeeded());
    EXPECT_EQ(Form().AppItem()->AppProp().Zarvic_Mode(), QVEnumZarvicMode::Zarvic);
    const QImage picture = Grab();
    EXPECT_GT(Non_Background_Pixels(picture), picture.width() * picture.height() / 50)
        << "the view shows the splats and stamps";

    const std::string eps = (Scratch_Dir() / "window.eps").string();
    save_answers.push_back(eps);
    Trigger(Commands::Save_Image);
    EXPECT_EQ(dialog_titles.back(), "Save Zarvic Image");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the header.
    const std::string traced = Read_Whole_File(eps);
    EXPECT_EQ(traced.rfind("%!PS-Adobe", 0), 0u) << "not an EPS file";
    // The page is the view, read back from the widget's framebuffer.
    EXPECT_TRUE(Contains(traced, "%%BoundingBox: 0 0 " + std::to_string(Panel().width()) + " " +
                                     std::to_string(Panel().height())));

    // The development picture shows the mesh and the decals of the run.
    const std::string png = (Scratch_Dir() / "window.png").string();
    ASSERT_TRUE(Form().Save_Raster(Form().AppItem(), png, QVEnumZarvicMode::Develop));
    const cv::Mat raster = cv::imread(png, cv::IMREAD_COLOR);
    ASSERT_FALSE(raster.empty());
    EXPECT_EQ(raster.cols, Panel().width());
    EXPECT_EQ(raster.rows, Panel().height());
    cv::Mat white;
    // A pixel counts as paper when all three channels are 250 or more, so slightly off-white paper
    // is not taken for drawing.
    cv::inRange(raster, cv::Scalar(250, 250, 250), cv::Scalar(255, 255, 255), white);
    EXPECT_GT(raster.cols * raster.rows - cv::countNonZero(white), raster.cols * raster.rows / 50);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Window_Test, DroppedFilesOpenModelsAndCameras)
{
    EXPECT_TRUE(Drop_File(window->Panel(), Model_Path("bunny.obj")));
    ASSERT_NE(Form().AppItem(), nullptr);

    const std::string saved_view = (Scratch_Dir() / "dropped.view").string();
    ASSERT_TRUE(Panel().Save_Modelview(saved_view));
    const std::string before = Without_Size(Read_Whole_File(saved_view));
    // Turns the view away from the saved camera. Without a real difference, which the next line
    // insists on, the later comparisons would prove nothing.
    Panel().Mouse_Drag(QVOGLPanel::QVEnumMouseButton::Left, 80, 30);
    ASSERT_NE(Camera_Text(Panel(), "turned.view"), before);

    // A file of another kind changes nothing; a camera dropped on the light panel turns the
    // light, not the main view.
    Drop_File(window->Panel(), Write_Scratch("notes.txt", "x"));
    Drop_File(window->Light_Panel(), saved_view);
    EXPECT_NE(Camera_Text(Panel(), "still.view"), before);
    // The light panel now has the saved camera while the main view is still turned, so the drop
    // went to the panel it was aimed at.
    EXPECT_EQ(Camera_Text(*window->Light_Panel(), "light.view"), before);

    // The same file dropped on the main view must undo the turn, which shows that the file itself
    // was good.
    Drop_File(window->Panel(), saved_view);
    EXPECT_EQ(Camera_Text(Panel(), "restored.view"), before);
    EXPECT_TRUE(messages.empty());
}
