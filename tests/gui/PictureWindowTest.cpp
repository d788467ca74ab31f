// The window's picture after it is made: saving it in each format, keeping it apart from later
// camera moves and resizes, the next model, and what the user is told when something fails.
#include "tests/gui/GuiWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <filesystem>

using ZarvicImage::QVEnumZarvicMode;
namespace Commands = ZarvicImage::QVCommands;
namespace fs = std::filesystem;

namespace {

// Size and type are compared first, because cv::norm() needs matching arrays. The infinity norm is
// the largest difference of any channel, so 0 means equal throughout. A file that cannot be read
// comes back as an empty array and fails on size.
bool Same_Pixels(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

std::string Status_Text(ZarvicGui::MainWindow& window)
{
    return window.Toolkit().Status_Label(ZarvicGui::QVCQtToolkit::App_Status)->text().toStdString();
}

} // namespace

// Adds the two steps these tests repeat, making a picture and saving it. Both work through the
// window's commands, so the whole path from menu to file is covered.
class Picture_Window_Test : public Window_Test {
protected:
    void Generate()
    {
        Trigger("ZarvicImage");
        // The run has to be finished when Trigger() returns, as its outcome is read straight away.
        ASSERT_TRUE(Form().Last_Run_Succeeded());
        ASSERT_FALSE(Form().Picture().empty());
    }

    // Saves through File > Save > Image, answering the dialog with this file.
    void Save_As(const fs::path& file)
    {
        save_answers.push_back(file.string());
        Trigger(Commands::Save_Image);
    }
};

TEST_F(Picture_Window_Test, SavesTheFormatItsExtensionNames)
{
    Open_Bunny();
    Generate();
    // A reference to the form's own picture is enough here, since nothing in this test makes
    // another one.
    const cv::Mat& made = Form().Picture();
    const std::string box =
        "%%BoundingBox: 0 0 " + std::to_string(made.cols) + " " + std::to_string(made.rows);
    const fs::path dir = Scratch_Subdir("window-formats");

    Save_As(dir / "p.eps");
    const std::string eps = Read_Whole_File((dir / "p.eps").string());
    EXPECT_EQ(eps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_TRUE(Contains(eps, box));
    Save_As(dir / "p.svg");
    EXPECT_TRUE(Contains(Read_Whole_File((dir / "p.svg").string()), "<svg"));
    Save_As(dir / "p.pdf");
    EXPECT_EQ(Read_Whole_File((dir / "p.pdf").string()).rfind("%PDF", 0), 0u);

    struct Raster { const char* name; const char* magic; };
    // The upper-case name checks that the extension's case does not matter. Both formats keep
    // pixels exactly, so the file read back must equal the picture with no tolerance.
    for (const Raster& r : {Raster{"p.png", "\x89PNG"}, Raster{"P.BMP", "BM"}}) {
        Save_As(dir / r.name);
        const std::string path = (dir / r.name).string();
        EXPECT_EQ(Read_Whole_File(path).rfind(r.magic, 0), 0u) << r.name;
        EXPECT_TRUE(Same_Pixels(cv::imread(path, cv::IMREAD_COLOR), made))
            << r.name << " is not the picture that was made";
    }
    EXPECT_TRUE(messages.empty());

    // A type the program does not write is refused with one message and no file.
    Save_As(dir / "p.jpg");
    // The saves before this left no message, so the count belongs to the refused one. It is
    // asserted because the next lines index the list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(Contains(messages[0], "p.jpg"));
    EXPECT_TRUE(Contains(messages[0], ".png"));
    EXPECT_FALSE(fs::exists(dir / "p.jpg"));
}

TEST_F(Picture_Window_Test, ThePictureBelongsToTheCameraAndSizeItWasMadeWith)
{
    Open_Bunny();
    Generate();
    const fs::path dir = Scratch_Subdir("window-stale");
    Save_As(dir / "made.png");
    // The reference is read back from a file, so it stays as it was made whatever the form does
    // with its picture later.
    const cv::Mat made = cv::imread((dir / "made.png").string(), cv::IMREAD_COLOR);
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(Form().Picture_Current());
    EXPECT_EQ(Status_Text(*window), "");

    // Turned: the view shows the model as the scene drawing does, and says why.
    Panel().Mouse_Drag(QVOGLPanel::QVEnumMouseButton::Left, 60, 20);
    const QImage turned = Grab();
    EXPECT_FALSE(Form().Picture_Current());
    EXPECT_TRUE(Contains(Status_Text(*window), "out of date"));
    // The mode is still the picture's although the view falls back to the scene, so the fallback
    // is a matter of drawing and not a changed setting.
    EXPECT_EQ(Form().AppItem()->AppProp().Zarvic_Mode(), QVEnumZarvicMode::Zarvic);
    // Draws the scene with the same turned camera as a reference to compare with, then restores
    // the mode for the rest of the test.
    Form().AppItem()->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Scene);
    const QImage scene = Grab();
    Form().AppItem()->AppProp().set_Zarvic_Mode(QVEnumZarvicMode::Zarvic);
    EXPECT_EQ(turned, scene) << "the old stamps are still drawn over the turned model";

    // Saving still writes exactly what was made, also after the view changed size.
    Save_As(dir / "turned.png");
    EXPECT_TRUE(Same_Pixels(cv::imread((dir / "turned.png").string(), cv::IMREAD_COLOR), made));
    window->resize(window->width() - 90, window->height() - 70);
    Settle();
    // If the resize had no effect, the next save would pass without testing anything.
    ASSERT_NE(Panel().width(), made.cols);
    Save_As(dir / "resized.png");
    EXPECT_TRUE(Same_Pixels(cv::imread((dir / "resized.png").string(), cv::IMREAD_COLOR), made));

    // A new picture is current again.
    Generate();
    EXPECT_TRUE(Form().Picture_Current());
    // The new picture takes the size the view has now, not that of the first one.
    EXPECT_EQ(Form().Picture().cols, Panel().width());
    EXPECT_EQ(Status_Text(*window), "");
    EXPECT_TRUE(messages.empty());
}

TEST_F(Picture_Window_Test, ANewlyOpenedModelIsShown)
{
    Open_Bunny();
    Generate();
    // Opening the same file again is enough: it still counts as a new model, so the old picture
    // and its mode must go.
    Open_Bunny();
    EXPECT_NE(Form().AppItem()->AppProp().Zarvic_Mode(), QVEnumZarvicMode::Zarvic);
    const QImage view = Grab();
    EXPECT_GT(Non_Background_Pixels(view), view.width() * view.height() / 50)
        << "the new model is not drawn";
    EXPECT_TRUE(Form().Picture().empty()) << "the old model's picture would be saved";
    EXPECT_TRUE(Contains(window->windowTitle().toStdString(), "bunny.obj"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Picture_Window_Test, AModelThatCannotBeReadKeepsTheOpenOneAndSaysWhy)
{
    Open_Bunny();
    // Kept as a pointer, so the check below asks for the very same item and not for one that was
    // loaded again.
    ZarvicImage::QVCAppItem* before = Form().AppItem();
    const QString title = window->windowTitle();
    const QImage shown = Grab();

    struct Case { const char* name; const char* content; };
    // One file has a line that is no mesh data, the other has nothing in it. Each has to give its
    // own message.
    for (const Case& c : {Case{"broken.obj", "v 0 0 0\nthis is not a mesh\n"},
                          Case{"empty.obj", ""}}) {
        // Emptied for each case, so that exactly one message can be asked for.
        messages.clear();
        open_answers.push_back(Write_Scratch(c.name, c.content));
        Trigger("MenuOpnZI");
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_TRUE(Contains(messages[0], c.name));
        // The reader's own line, not the caller's summary.
        EXPECT_FALSE(Contains(messages[0], "Read mesh obj file failed")) << messages[0];
        EXPECT_EQ(Form().AppItem(), before) << c.name;
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(Grab(), shown) << c.name;
    }
    // The commands still work on the open model.
    Trigger("ZarvicImage");
    EXPECT_TRUE(Form().Last_Run_Succeeded());
}

TEST_F(Picture_Window_Test, ACameraFileThatCannotBeReadSaysWhyAndChangesNothing)
{
    Open_Bunny();
    const std::string before = (Scratch_Dir() / "before.view").string();
    ASSERT_TRUE(Panel().Save_Modelview(before));
    // The eye line has two numbers and the file ends there. The camera saved afterwards must equal
    // the one before byte for byte, so nothing of a failed read may remain.
    open_answers.push_back(Write_Scratch("bad.view", "zarvic-view 1\neye 1 2\n"));
    Trigger("MenuOpnCam");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(Contains(messages[0], "bad.view"));
    EXPECT_FALSE(Contains(messages[0], "Read bad failed"));
    const std::string after = (Scratch_Dir() / "after.view").string();
    ASSERT_TRUE(Panel().Save_Modelview(after));
    EXPECT_EQ(Read_Whole_File(after), Read_Whole_File(before));
}

TEST_F(Picture_Window_Test, AFailedSaveIsOneMessageWithTheReason)
{
    Open_Bunny();
    Generate();
    // One name for traced output and one for a raster file, since both kinds must report the
    // missing folder in a single message.
    for (const char* name : {"x.eps", "x.png"}) {
        messages.clear();
        Save_As(fs::path("/nonexistent-folder") / name);
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_TRUE(Contains(messages[0], name));
        EXPECT_FALSE(Contains(messages[0], "Save bmp file failed"));
    }
}

TEST_F(Picture_Window_Test, AStoppedRunLeavesThePreviousPicture)
{
    Open_Bunny();
    Generate();
    // Copying a cv::Mat shares its pixels, so a clone is needed; otherwise a run that drew over
    // the picture would change this reference too.
    const cv::Mat previous = Form().Picture().clone();
    const QImage shown = Grab();

    // The user presses Stop while the second stage is shown.
    QPushButton* stop = window->Stop_Button();
    // Serves as the connection's context: when it is destroyed at the end of the test the
    // connection goes with it, and the lambda is not called later with references to locals that
    // are gone.
    QObject scope;
    bool stop_was_shown = false;
    QObject::connect(window->Toolkit().Progress_Bar(), &QProgressBar::valueChanged, &scope,
                     [&](int value) {
                         // Acts only between the first and last progress values, while the run is
                         // under way. If the button is not yet usable, the flag stays false and
                         // the next value tries again.
                         if (value > 0 && value < 100 && !stop_was_shown) {
                             stop_was_shown = stop->isVisible() && stop->isEnabled();
                             stop->click();
                         }
                     });
    const QSize view = window->Panel()->size();
    Trigger("ZarvicImage");
    EXPECT_TRUE(stop_was_shown);
    EXPECT_FALSE(stop->isEnabled());
    // The view must keep its size while the progress controls come and go, because the previous
    // picture was made for that size.
    EXPECT_EQ(window->Panel()->size(), view);
    EXPECT_TRUE(Form().Last_Run_Cancelled());
    EXPECT_FALSE(Form().Last_Run_Succeeded());
    EXPECT_TRUE(Same_Pixels(Form().Picture(), previous));
    EXPECT_TRUE(Contains(Status_Text(*window), "previous picture"));
    const QImage after = Grab();
    ASSERT_EQ(after.size(), shown.size());
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            differing += (after.pixel(x, y) & 0xFFFFFF) != (shown.pixel(x, y) & 0xFFFFFF);
    // Fewer than one pixel in 200 may differ, under 2400 for an 800 by 600 view. The saved file
    // below has to match exactly.
    EXPECT_LT(differing, after.width() * after.height() / 200) << "the view does not show it";

    const fs::path saved = Scratch_Subdir("window-stopped") / "kept.png";
    Save_As(saved);
    EXPECT_TRUE(Same_Pixels(cv::imread(saved.string(), cv::IMREAD_COLOR), previous));
    EXPECT_TRUE(messages.empty());
}
