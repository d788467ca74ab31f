#pragma once

#include "gui/QVCPropertyGrid.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace ZarvicGui {

// A small window with a property grid over one object and the buttons OK and Cancel. Every
// change applies at once; Cancel (or Escape) puts back the values the object had when the
// form was shown, OK keeps them. A static form only hides when closed, so it is created once
// and shown again with the current item's object.
class InputForm : public QDialog {
    Q_OBJECT

public:
    explicit InputForm(QWidget* owner = nullptr);

    ZarvicImage::QVCPropertyObject* Selected_Object() const { return mp_Grid->Object(); }
    void set_Selected_Object(ZarvicImage::QVCPropertyObject* object);
    const std::string& Caption() const { return m_Caption; }
    void set_Caption(const std::string& caption);
    bool Static() const { return m_Static; }
    void set_Static(bool value) { m_Static = value; }

    QVCPropertyGrid* Grid() const { return mp_Grid; }
    // Remembers the object's values: what Cancel goes back to.
    void Begin_Edit();
    void reject() override;
    QPushButton* OK_Button() const { return mp_OK; }
    QPushButton* Cancel_Button() const { return mp_Cancel; }
    // The line under the grid that says why a value was refused (hidden when none was).
    QLabel* Message() const { return mp_Message; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Update_Title();

    void Show_Message(const std::string& message);

    QVCPropertyGrid* mp_Grid;
    QLabel* mp_Message;
    QPushButton* mp_OK;
    QPushButton* mp_Cancel;
    std::string m_Caption;
    bool m_Static = false;
    std::vector<QVCPropertyGrid::Saved_Value> m_Before;
};

} // namespace ZarvicGui
