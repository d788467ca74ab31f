/*
 * Carries out user-interface requests on Qt widgets that are found by name or by caption. Actions,
 * toolbars, the slider and the status strip must be registered or built first; until then a
 * request that names them does nothing. Property forms are the exception: they are created on
 * first use, kept by caption, and report their edits through one shared callback. File dialogs and
 * messages go to a hook when one is set and open a modal window otherwise. Widgets are touched
 * directly, so calls belong on the user-interface thread; Post is the way in from another thread.
 */
#include "gui/QVCQtToolkit.h"

#include "gui/InputForm.h"

#include <algorithm>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QStringList>
#include <QStyle>
#include <QToolBar>

namespace ZarvicGui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string S(const QString& text) { return text.toStdString(); }

// The first pattern's extension ("*.eps" -> "eps"), added to a typed name without one.
QString Default_Suffix(const std::string& filter)
{
    const QStringList parts = Q(filter).split('|');
    if (parts.size() < 2)
        return {};
    // Only the first pattern of the first pair counts: "Pictures|*.png;*.jpg|All|*.*" gives "png",
    // whichever filter the user later picks in the dialog.
    const QString pattern = parts[1].split(';').front().trimmed();
    const int dot = pattern.lastIndexOf('.');
    const QString suffix = dot >= 0 ? pattern.mid(dot + 1) : QString();
    // A pattern such as "*.*" leaves "*" after the dot, which is no usable extension, so no suffix
    // is added.
    return suffix.contains('*') ? QString() : suffix;
}

} // namespace

QVCQtToolkit::QVCQtToolkit(QMainWindow* window) : QObject(window), mp_Window(window)
{
    // Timer_Tick is read at each timeout, so it can be set or replaced after construction; an
    // empty one is skipped.
    connect(&m_Timer, &QTimer::timeout, this, [this] {
        if (Timer_Tick)
            Timer_Tick();
    });
}

QVCQtToolkit::~QVCQtToolkit() = default;

void QVCQtToolkit::Add_Command(const std::string& name, QAction* action)
{
    m_Commands[name] = action;
}

void QVCQtToolkit::Add_Toolbar(const std::string& name, QToolBar* toolbar)
{
    m_Toolbars[name] = toolbar;
}

QAction* QVCQtToolkit::Command(const std::string& name) const
{
    auto it = m_Commands.find(name);
    return it == m_Commands.end() ? nullptr : it->second;
}

QToolBar* QVCQtToolkit::Toolbar(const std::string& name) const
{
    auto it = m_Toolbars.find(name);
    return it == m_Toolbars.end() ? nullptr : it->second;
}

void QVCQtToolkit::Build_Status_Strip()
{
    QStatusBar* strip = mp_Window->statusBar();
    mp_FormLabel = new QLabel(strip);
    mp_AppLabel = new QLabel(strip);
    mp_Progress = new QProgressBar(strip);
    mp_Progress->setFixedSize(100, 19);
    mp_Progress->setRange(0, 100);
    mp_Progress->setValue(0);
    strip->addWidget(mp_FormLabel);
    strip->addWidget(mp_AppLabel, 1);
    strip->addPermanentWidget(mp_Progress);
}

QLabel* QVCQtToolkit::Status_Label(const std::string& label) const
{
    if (label == Form_Status)
        return mp_FormLabel;
    if (label == App_Status)
        return mp_AppLabel;
    return nullptr;
}

InputForm* QVCQtToolkit::Find_Property_Form(const std::string& caption) const
{
    auto it = m_Forms.find(caption);
    return it == m_Forms.end() ? nullptr : it->second;
}

InputForm* QVCQtToolkit::Property_Form(const std::string& caption)
{
    if (InputForm* form = Find_Property_Form(caption))
        return form;
    // The window becomes the Qt parent and deletes the form, so the map holds a plain pointer. The
    // setup below runs once per caption.
    auto* form = new InputForm(mp_Window);
    form->set_Static(true);
    form->set_Caption(caption);
    form->Grid()->Changed = [this](ZarvicImage::QVCPropertyObject* object) {
        if (Property_Changed)
            Property_Changed(object);
    };
    m_Forms[caption] = form;
    return form;
}

InputForm* QVCQtToolkit::Show_Property_Form(const std::string& caption,
                                            ZarvicImage::QVCPropertyObject* object, QSize size,
                                            QPoint top_left)
{
    InputForm* form = Property_Form(caption);
    form->set_Caption(caption);
    form->set_Selected_Object(object);
    if (size.width() > 0 && size.height() > 0)
        form->resize(size);
    form->move(top_left);
    form->show();
    form->raise();
    return form;
}

QString QVCQtToolkit::Qt_Filter(const std::string& filter)
{
    const QStringList parts = Q(filter).split('|');
    QStringList entries;
    // Entries are taken in pairs, so a trailing description without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // Qt reads the patterns from the parentheses, separated by spaces.
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        // "Pictures|*.png;*.jpg" becomes "Pictures (*.png *.jpg)", while "PNG (*.png)|*.png" keeps
        // its text and does not get the pattern twice.
        if (!description.endsWith("(" + patterns + ")"))
            description += " (" + patterns + ")";
        entries << description;
    }
    return entries.join(";;");
}

void QVCQtToolkit::Show_Message(const std::string& text, const std::string& caption)
{
    if (Message_Hook) {
        Message_Hook(text, caption);
        return;
    }
    QMessageBox::information(mp_Window, Q(caption), Q(text));
}

std::vector<std::string> QVCQtToolkit::Open_File_Dialog(const std::string& title,
                                                        const std::string& filter, bool multiple)
{
    if (Open_Dialog_Hook)
        return Open_Dialog_Hook(title, filter, multiple);
    std::vector<std::string> files;
    if (multiple) {
        for (const QString& file :
             QFileDialog::getOpenFileNames(mp_Window, Q(title), QString(), Qt_Filter(filter)))
            files.push_back(S(file));
    } else {
        const QString file =
            QFileDialog::getOpenFileName(mp_Window, Q(title), QString(), Qt_Filter(filter));
        // A cancelled dialog returns an empty string; skipping it makes cancelling give an empty
        // list in both modes.
        if (!file.isEmpty())
            files.push_back(S(file));
    }
    return files;
}

std::string QVCQtToolkit::Save_File_Dialog(const std::string& title, const std::string& filter,
                                           const std::string& suggested_name)
{
    if (Save_Dialog_Hook)
        return Save_Dialog_Hook(title, filter, suggested_name);
    QFileDialog dialog(mp_Window, Q(title), Q(suggested_name), Qt_Filter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(Default_Suffix(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return S(dialog.selectedFiles().front());
}

void QVCQtToolkit::Set_Command_Visible(const std::string& command, bool visible)
{
    // A toolbar takes precedence: an action registered under the same name is not touched.
    if (QToolBar* bar = Toolbar(command))
        bar->setVisible(visible);
    else if (QAction* action = Command(command))
        action->setVisible(visible);
}

void QVCQtToolkit::Set_Command_Enabled(const std::string& command, bool enabled)
{
    if (QToolBar* bar = Toolbar(command))
        bar->setEnabled(enabled);
    else if (QAction* action = Command(command))
        action->setEnabled(enabled);
}

void QVCQtToolkit::Set_Command_Text(const std::string& command, const std::string& text)
{
    if (QAction* action = Command(command))
        action->setText(Q(text));
}

void QVCQtToolkit::Set_Command_Checked(const std::string& command, bool checked)
{
    if (QAction* action = Command(command)) {
        // Qt keeps a check mark only for checkable actions, so this comes before setChecked.
        // setChecked emits toggled but not triggered, so handlers connected to triggered do not
        // run.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void QVCQtToolkit::Set_Command_Picture(const std::string& command, const std::string& picture)
{
    QAction* action = Command(command);
    if (!action)
        return;
    static const std::map<std::string, QStyle::StandardPixmap> pictures = {
        {"play", QStyle::SP_MediaPlay},         {"pause", QStyle::SP_MediaPause},
        {"stop", QStyle::SP_MediaStop},         {"rewind", QStyle::SP_MediaSeekBackward},
        {"forward", QStyle::SP_MediaSeekForward}};
    // A picture name outside the table leaves the current icon in place.
    auto it = pictures.find(picture);
    if (it != pictures.end())
        action->setIcon(mp_Window->style()->standardIcon(it->second));
}

void QVCQtToolkit::Place_Toolbar_After(const std::string& toolbar, const std::string& after)
{
    QToolBar* bar = Toolbar(toolbar);
    QToolBar* anchor = Toolbar(after);
    if (!bar || !anchor || bar == anchor)
        return;
    // Re-adding a toolbar puts it at the end of its line, right after the ones before it.
    const bool visible = bar->isVisibleTo(mp_Window);
    // removeToolBar hides the bar, which is why its visibility is read before and restored after.
    // isVisibleTo gives the bar's own state even while the window is not yet shown.
    mp_Window->removeToolBar(bar);
    mp_Window->addToolBar(mp_Window->toolBarArea(anchor), bar);
    bar->setVisible(visible);
}

void QVCQtToolkit::Layout_Toolbars() { mp_Window->updateGeometry(); }

void QVCQtToolkit::Set_Window_Title(const std::string& title) { mp_Window->setWindowTitle(Q(title)); }

void QVCQtToolkit::Refresh_Property_Form(const std::string& caption,
                                         ZarvicImage::QVCPropertyObject* object, int width,
                                         int height)
{
    InputForm* form = Find_Property_Form(caption);
    // A form that was never created or is hidden stays as it is; it gets its object when
    // Show_Property_Form next opens it.
    if (!form || !form->isVisible())
        return;
    form->set_Selected_Object(object);
    if (width > 0 && height > 0)
        form->resize(width, height);
}

void QVCQtToolkit::Set_Status(const std::string& label, const std::string& text)
{
    if (QLabel* target = Status_Label(label))
        target->setText(Q(text));
}

void QVCQtToolkit::Set_Progress(int percent)
{
    // QProgressBar ignores a value outside its range, so without the clamp 130 would leave the bar
    // where it was instead of filling it.
    if (mp_Progress)
        mp_Progress->setValue(std::clamp(percent, 0, 100));
}

void QVCQtToolkit::Add_Slider(QSlider* slider, QLabel* text)
{
    mp_Slider = slider;
    mp_SliderText = text;
}

void QVCQtToolkit::Set_Slider_Range(int minimum, int maximum)
{
    if (mp_Slider)
        mp_Slider->setRange(minimum, maximum);
}

void QVCQtToolkit::Set_Slider_Value(int value)
{
    // QSlider bounds the value to its current range, so a new range has to be set first: 50 set
    // while the range ends at 10 becomes 10.
    if (mp_Slider)
        mp_Slider->setValue(value);
}

void QVCQtToolkit::Set_Slider_Text(const std::string& text)
{
    if (mp_SliderText)
        mp_SliderText->setText(QString::fromStdString(text));
}

// Starting a running timer restarts it with the new interval.
void QVCQtToolkit::Start_Timer(int interval_ms) { m_Timer.start(interval_ms); }

void QVCQtToolkit::Stop_Timer() { m_Timer.stop(); }

void QVCQtToolkit::Post(std::function<void()> call)
{
    // The queued connection runs the call from the event loop of this object's thread, even when
    // Post is called on that thread, so Post returns before the call has run.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

} // namespace ZarvicGui
