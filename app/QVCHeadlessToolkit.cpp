/*
 * Stands in for a window by recording what it is told to show in public members that a caller can
 * read back. Dialog calls take their answers from the front of queues filled beforehand, so
 * answers must be queued in the order the dialogs open. Posted calls collect in a queue of their
 * own and run on the thread that calls Run_Posted. Only that queue is locked, so the other members
 * are for one thread at a time.
 */
#include "app/QVCHeadlessToolkit.h"

#include <iostream>

namespace ZarvicImage {

void QVCHeadlessToolkit::Show_Message(const std::string& text, const std::string& caption)
{
    Messages.push_back(text);
    // Caption "Save" with text "failed" prints "Save: failed"; an empty caption leaves out the
    // colon too.
    std::cerr << (caption.empty() ? "" : caption + ": ") << text << std::endl;
}

std::vector<std::string> QVCHeadlessToolkit::Open_File_Dialog(const std::string&,
                                                              const std::string&, bool)
{
    // Calling front() on an empty deque is undefined, so a dialog without a queued answer returns
    // no paths.
    if (Open_Answers.empty())
        return {};
    auto answer = Open_Answers.front();
    Open_Answers.pop_front();
    return answer;
}

std::string QVCHeadlessToolkit::Save_File_Dialog(const std::string&, const std::string&,
                                                 const std::string&)
{
    if (Save_Answers.empty())
        return {};
    auto answer = Save_Answers.front();
    Save_Answers.pop_front();
    return answer;
}

void QVCHeadlessToolkit::Set_Command_Visible(const std::string& command, bool visible)
{
    // Keeps just the latest state for each command; the first call for a command adds its entry.
    Visible[command] = visible;
}

void QVCHeadlessToolkit::Set_Command_Enabled(const std::string& command, bool enabled)
{
    Enabled[command] = enabled;
}

void QVCHeadlessToolkit::Set_Command_Text(const std::string& command, const std::string& text)
{
    Texts[command] = text;
}

void QVCHeadlessToolkit::Set_Command_Checked(const std::string& command, bool checked)
{
    Checked[command] = checked;
}

void QVCHeadlessToolkit::Set_Command_Picture(const std::string& command,
                                             const std::string& picture)
{
    Pictures[command] = picture;
}

void QVCHeadlessToolkit::Place_Toolbar_After(const std::string& toolbar, const std::string& after)
{
    Toolbar_Placed_After[toolbar] = after;
}

void QVCHeadlessToolkit::Layout_Toolbars() {}

void QVCHeadlessToolkit::Set_Window_Title(const std::string& title) { Title = title; }

void QVCHeadlessToolkit::Refresh_Property_Form(const std::string& caption,
                                               QVCPropertyObject* object, int, int)
{
    // Looked up with find because operator[] would add an entry for a form that was not shown.
    auto shown = Shown_Forms.find(caption);
    if (shown != Shown_Forms.end())
        shown->second = object;
}

void QVCHeadlessToolkit::Set_Status(const std::string& label, const std::string& text)
{
    Status[label] = text;
}

void QVCHeadlessToolkit::Set_Progress(int percent) { Progress = percent; }

void QVCHeadlessToolkit::Set_Slider_Range(int minimum, int maximum)
{
    Slider_Minimum = minimum;
    Slider_Maximum = maximum;
}

void QVCHeadlessToolkit::Set_Slider_Value(int value) { Slider_Value = value; }

void QVCHeadlessToolkit::Set_Slider_Text(const std::string& text) { Slider_Text = text; }
// Nothing ticks here; the interval is just recorded.
void QVCHeadlessToolkit::Start_Timer(int interval_ms) { Timer_Interval = interval_ms; }
void QVCHeadlessToolkit::Stop_Timer() { Timer_Interval = 0; }

void QVCHeadlessToolkit::Post(std::function<void()> call)
{
    std::lock_guard<std::mutex> lock(m_PostedMutex);
    m_Posted.push_back(std::move(call));
}

int QVCHeadlessToolkit::Run_Posted()
{
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(m_PostedMutex);
        // Swapping the queue out lets the calls run without the lock, so a call may itself Post
        // without deadlocking. If the first of 2 calls posts another, this run returns 2 and the
        // new one waits for the next Run_Posted.
        calls.swap(m_Posted);
    }
    for (auto& call : calls)
        call();
    return static_cast<int>(calls.size());
}

} // namespace ZarvicImage
