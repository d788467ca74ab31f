#include "gui/InputForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZarvicGui {

InputForm::InputForm(QWidget* owner)
    : QDialog(owner, Qt::Tool), mp_Grid(new QVCPropertyGrid(this)),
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
    layout->addLayout(buttons);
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

void InputForm::Begin_Edit() { m_Before = mp_Grid->Save_Values(); }

void InputForm::reject()
{
    mp_Grid->Restore_Values(m_Before);
    m_Before.clear();
    QDialog::reject();
}

void InputForm::set_Caption(const std::string& caption)
{
    m_Caption = caption;
    Update_Title();
}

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
