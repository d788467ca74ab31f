/*
 * Gives the window tests a fixture and the helpers that turn the Qt event loop by hand. A test
 * queues file names as dialog answers, triggers a command, and then looks at the recorded titles
 * and messages, the form's state or a grabbed picture. The hooks set in SetUp connect the window's
 * toolkit to those queues and records.
 */
#pragma once

// A shown main window whose dialogs and message boxes answer from the test.

#include "app/Form1.h"
#include "gui/MainWindow.h"
#include "gui/QVCQtPanel.h"
#include "gui/QVCQtToolkit.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs the event loop until done() holds; false after the timeout.
inline bool Wait_For(const std::function<bool()>& done, int timeout_ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition is tested before the clock, so one that already holds returns at once
        // without handling events.
        if (clock.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Lets pending repaints and queued calls run.
inline void Settle()
{
    // Several rounds, because handling one event can post another. The sleeps make this at least
    // 50 ms.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Pixels of the picture that differ from the colour of its top-left corner (the background).
inline int Non_Background_Pixels(const QImage& picture)
{
    // The picture must not be empty, and the model must leave this corner free. The masks below
    // drop the alpha byte, so only colour counts.
    const QRgb background = picture.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    return count;
}

class Window_Test : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts without remembered geometry, recent files or folders.
        QSettings().clear();
        window = std::make_unique<ZarvicGui::MainWindow>();
        ZarvicGui::QVCQtToolkit& ui = window->Toolkit();
        // Each dialog uses up one queued answer; with the queue empty it returns no file at all.
        ui.Open_Dialog_Hook = [this](const std::string& title, const std::string&, bool) {
            dialog_titles.push_back(title);
            std::vector<std::string> answer;
            if (!open_answers.empty()) {
                answer = {open_answers.front()};
                open_answers.pop_front();
            }
            return answer;
        };
        ui.Save_Dialog_Hook = [this](const std::string& title, const std::string&,
                                     const std::string&) {
            dialog_titles.push_back(title);
            std::string answer;
            if (!save_answers.empty()) {
                answer = save_answers.front();
                save_answers.pop_front();
            }
            return answer;
        };
        ui.Message_Hook = [this](const std::string& text, const std::string&) {
            messages.push_back(text);
        };
        window->show();
        // The context comes only once the shown window has had events handled, and a failed
        // assertion here keeps the test body from running.
        ASSERT_TRUE(Wait_For([this] { return window->is_Ready(); }))
            << "the main view never got its OpenGL context";
    }

    // The hooks hold this fixture. Members are destroyed in reverse order, which would take the
    // queues before the window, so the window is destroyed here while they still exist.
    void TearDown() override { window.reset(); }

    ZarvicGui::QVCQtPanel& Panel() { return *window->Panel(); }
    ZarvicImage::Form1& Form() { return window->Form(); }

    void Trigger(const std::string& command)
    {
        // A failed assertion leaves only this function; the calling test records the failure and
        // carries on.
        QAction* action = window->Command(command);
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
        Settle();
    }

    // Opens the bunny through the window's open command.
    void Open_Bunny()
    {
        // Queued first, because the dialog hook asks for it while the command runs.
        open_answers.push_back(Model_Path("bunny.obj"));
        Trigger("MenuOpnZI");
        ASSERT_NE(Form().AppItem(), nullptr);
        ASSERT_NE(Form().AppItem()->CurMeshItem(), nullptr);
    }

    QImage Grab()
    {
        Settle();
        return Panel().grabFramebuffer();
    }

    std::unique_ptr<ZarvicGui::MainWindow> window;
    std::deque<std::string> open_answers;
    std::deque<std::string> save_answers;
    std::vector<std::string> dialog_titles;
    std::vector<std::string> messages;
};
