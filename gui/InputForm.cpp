/*
 * Puts a property grid, a hidden message line and the OK and Cancel buttons into a modeless tool
 * window. set_Selected_Object() gives the grid its object and takes a snapshot of the values;
 * edits then go straight to the object, and reject() is the way back to the snapshot. A refusal
 * reported by the grid appears in the message line.
 */
#include "gui/InputForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZarvicGui {

InputForm::InputForm(QWidget* owner)
    : QDialog(owner, Qt::Tool), mp_Grid(new QVCPropertyGrid(this)), mp_Message(new QLabel(this)),
      mp_OK(new QPushButton(tr("OK"), this)), mp_Cancel(new QPushButton(tr("Cancel"), this))
{
    setModal(false);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(mp_OK);
    buttons->addWidget(mp_Cancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(mp_Grid, 1);
    mp_Message->setWordWrap(true);
    mp_Message->setContentsMargins(6, 2, 6, 0);
    mp_Message->setStyleSheet("color: #a00000");
    mp_Message->hide();
    layout->addWidget(mp_Message);
    layout->addLayout(buttons);
    mp_Grid->Refused = [this](const std::string& message) { Show_Message(message); };
    // Changes are already applied: OK closes the form, Cancel puts the values back first.
    connect(mp_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(mp_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(272, 333);
}

void InputForm::set_Selected_Object(ZarvicImage::QVCPropertyObject* object)
{
    mp_Grid->Set_Object(object);
    Begin_Edit();
}

void InputForm::Begin_Edit()
{
    m_Before = mp_Grid->Save_Values();
    Show_Message("");
}

// Cancel and Escape both end here. The snapshot is dropped once restored, so Begin_Edit() or
// set_Selected_Object() has to run before the form is used for another edit.
void InputForm::reject()
{
    mp_Grid->Restore_Values(m_Before);
    m_Before.clear();
    Show_Message("");
    QDialog::reject();
}

void InputForm::Show_Message(const std::string& message)
{
    mp_Message->setText(QString::fromStdString(message));
    mp_Message->setVisible(!message.empty());
}

void InputForm::set_Caption(const std::string& caption)
{
    m_Caption = caption;
    Update_Title();
}

// Hiding a static form bypasses reject(), so its edits stay. For other forms QDialog::closeEvent()
// calls reject() while the form is visible, which restores the values.
void InputForm::closeEvent(QCloseEvent* event)
{
    if (m_Static) {
        event->ignore();
        hide();
        return;
    }
    QDialog::closeEvent(event);
}

void InputForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Update_Title();
}

void InputForm::Update_Title()
{
    setWindowTitle(QString("(%1,%2)-%3")
                       .arg(width())
                       .arg(height())
                       .arg(QString::fromStdString(m_Caption)));
}

} // namespace ZarvicGui
