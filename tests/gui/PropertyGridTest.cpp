/*
 * Checks the property forms from both ends: what their grids show against the property
 * descriptions, and what edits do to the objects behind them. Describe() walks the descriptions
 * and Shown() walks the tree items, and both produce the same kind of text line, so the two can be
 * compared directly. Edit() opens a real cell editor and commits it by key event, so the grid's
 * own path from editor to object is used. The tests then read the object, the row's text and the
 * window's reaction, and press Cancel or OK to see whether the edit is undone or kept.
 */
#include "tests/gui/GuiWindow.h"

#include "gui/InputForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>

using ZarvicGui::InputForm;
using ZarvicGui::QVCPropertyGrid;
using ZarvicImage::QVCPropertyInfo;
using ZarvicImage::QVCPropertyObject;
using ZarvicImage::QVEnumPropKind;

namespace {

// What a grid line should show, from the descriptions alone: "category|path = value".
std::string Described_Line(const std::string& category, const std::string& path,
                           const QVCPropertyInfo& p, const QVCPropertyObject& owner)
{
    // Stays empty for an opaque property and for a computed one that is neither an object nor a
    // bool. The order of the tests below matters: a computed bool still shows True or False.
    std::string value;
    if (p.Kind() == QVEnumPropKind::Object)
        value = p.Nested(owner)->Display_Text();
    else if (p.Kind() == QVEnumPropKind::Bool)
        value = std::get<bool>(p.Get(owner)) ? "True" : "False";
    else if (!p.is_Computed() && p.Kind() != QVEnumPropKind::Opaque)
        value = p.Value_Text(owner);
    return category + "|" + path + " = " + value;
}

// Works through nested objects depth first. A hidden property is left out together with everything
// below it.
void Describe(const QVCPropertyObject& object, const std::string& category,
              const std::string& prefix, std::vector<std::string>& lines)
{
    for (const QVCPropertyInfo& p : object.Class_Info().Properties()) {
        if (p.is_Hidden())
            continue;
        // Only a property at the top chooses its category; nested ones stay in that of the
        // outermost property, because the grid places them below its row.
        const std::string cat = !prefix.empty()       ? category
                                : p.Category().empty() ? QVCPropertyGrid::Default_Category
                                                       : p.Category();
        // Nested names are joined with dots: "Density" under the prefix "Sample.Importance"
        // becomes "Sample.Importance.Density".
        const std::string path = prefix.empty() ? p.Name() : prefix + "." + p.Name();
        lines.push_back(Described_Line(cat, path, p, object));
        if (p.Kind() == QVEnumPropKind::Object)
            Describe(*p.Nested(object), cat, path, lines);
    }
}

// What the grid shows, in the same form: category items at the top, property rows below.
void Shown(const QVCPropertyGrid& grid, QTreeWidgetItem* item, const std::string& category,
           const std::string& prefix, std::vector<std::string>& lines)
{
    // Starts below the given item, so a category item gives no line itself. Column 0 holds the
    // name and column 1 the value.
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const std::string path = prefix.empty() ? child->text(0).toStdString()
                                                : prefix + "." + child->text(0).toStdString();
        EXPECT_NE(grid.Row_Of(child), nullptr) << path;
        lines.push_back(category + "|" + path + " = " + child->text(1).toStdString());
        Shown(grid, child, category, path, lines);
    }
}

// Takes a copy and leaves the caller's list as it was. The grid groups by category while the
// descriptions come in declaration order, so only sorted lists can be compared. Duplicates stay
// in, so a row shown twice is noticed.
std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The first row of a kind that the user may edit.
const QVCPropertyGrid::Row* First_Editable(const QVCPropertyGrid& grid, QVEnumPropKind kind)
{
    // The iterator takes only a non-const tree; the cast is for reading and nothing is changed
    // through it.
    for (QTreeWidgetItemIterator it(const_cast<QVCPropertyGrid*>(&grid)); *it; ++it) {
        const QVCPropertyGrid::Row* row = grid.Row_Of(*it);
        // Category items have no row, so the null test has to come first.
        if (row && row->Info->Kind() == kind && QVCPropertyGrid::is_Editable(*row))
            return row;
    }
    return nullptr;
}

// Opens the grid's editor on a row, lets change() work on it and commits with Return.
template <class Editor, class Change>
void Edit(QVCPropertyGrid& grid, const QVCPropertyGrid::Row& row, Change change)
{
    // The row is brought into view and made current before editing, as a user would do. The editor
    // then appears as a child of the viewport, where it is looked up by type.
    grid.scrollToItem(row.Item);
    grid.setCurrentItem(row.Item, 1);
    grid.editItem(row.Item, 1);
    Settle();
    auto* editor = grid.viewport()->findChild<Editor*>();
    // If no editor of this type opened, change() is not called and the object keeps its value, so
    // the caller's own checks fail too.
    ASSERT_NE(editor, nullptr) << "no editor for " << row.Info->Name();
    change(*editor);
    // The key is sent to the editor itself, where the item delegate watches for Return. The commit
    // may be queued, so events are handled once more before the caller reads the result.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    Settle();
}

// Types into a spin box as a user would: all selected, then one key per character.
void Type(QAbstractSpinBox& box, const QString& text)
{
    // With everything selected the first key replaces the old text. The keys pass through the
    // box's own input checks, which setValue() would go round.
    box.selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
    }
}

// The grid row of a property of one object.
const QVCPropertyGrid::Row* Row_Named(QVCPropertyGrid& grid, const QVCPropertyObject& owner,
                                      const std::string& name)
{
    // Name and owner must both match, because nested objects can have properties of the same name.
    // The owner is compared by address.
    for (QTreeWidgetItemIterator it(&grid); *it; ++it)
        if (const QVCPropertyGrid::Row* row = grid.Row_Of(*it))
            if (row->Info->Name() == name && row->Owner == &owner)
                return row;
    return nullptr;
}

} // namespace

// Finds forms by their caption in the window's toolkit. The tests first trigger the menu command
// that shows a form and then ask for it here.
class Property_Form_Test : public Window_Test {
protected:
    InputForm& Form_Named(const std::string& caption)
    {
        InputForm* form = window->Toolkit().Find_Property_Form(caption);
        // A function that returns a reference cannot use ASSERT, so callers must name a form that
        // exists.
        EXPECT_NE(form, nullptr) << caption;
        return *form;
    }
};

TEST_F(Property_Form_Test, FormsListExactlyTheDescribedPropertiesOfTheirObjects)
{
    Open_Bunny();
    Trigger("MenuParam");
    Trigger("MenuRender");
    Trigger("ZIParameter");
    ZarvicImage::QVCAppItem& item = *Form().AppItem();
    const std::pair<const char*, QVCPropertyObject*> forms[] = {
        {"Mesh Parameters", &item.CurMeshItem()->MeshParam()},
        {"Application Parameters", &item.AppParam()},
        {"Mesh Properties", &item.CurMeshItem()->MeshProp()},
        {"Application Properties", &item.AppProp()},
        {"Zarvic Image Parameters", &Form().ZIParam()}};
    for (const auto& [caption, object] : forms) {
        SCOPED_TRACE(caption);
        InputForm& form = Form_Named(caption);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.windowTitle().endsWith(QString(")-") + caption));
        // The form has to hold the live object and not a copy, or its edits would not reach the
        // program. Asserted, since the lists below are meaningless for another object.
        ASSERT_EQ(form.Selected_Object(), object);

        std::vector<std::string> described, shown;
        // The empty category and prefix mark the top level, where each property picks its own
        // category.
        Describe(*object, "", "", described);
        QVCPropertyGrid& grid = *form.Grid();
        for (int i = 0; i < grid.topLevelItemCount(); ++i) {
            QTreeWidgetItem* category = grid.topLevelItem(i);
            EXPECT_EQ(grid.Row_Of(category), nullptr);
            Shown(grid, category, category->text(0).toStdString(), "", shown);
        }
        // Two empty lists would be equal, so a form with nothing to show must fail here.
        EXPECT_FALSE(described.empty());
        EXPECT_EQ(Sorted(shown), Sorted(described));
    }
}

TEST_F(Property_Form_Test, EditingDensityOfTheImageParametersReachesTheParameterTree)
{
    Open_Bunny();
    Trigger("ZIParameter");
    InputForm& form = Form_Named("Zarvic Image Parameters");
    QVCPropertyGrid& grid = *form.Grid();
    // A search that can be repeated: the row is looked up again after the form comes back, because
    // a pointer from the earlier showing may no longer hold.
    const auto density_row = [&] {
        const QVCPropertyGrid::Row* found = nullptr;
        for (QTreeWidgetItemIterator it(&grid); *it; ++it)
            if (const QVCPropertyGrid::Row* row = grid.Row_Of(*it))
                if (row->Info->Name() == "Density" && row->Owner == &Form().ZIParam())
                    found = row;
        return found;
    };
    const QVCPropertyGrid::Row* density = density_row();
    ASSERT_NE(density, nullptr);

    const int shown_with = Form().ZIParam().Density();
    // Taken relative to the present value, so the edit is a real change whatever the default is;
    // 30 would become 50, for example.
    const int wanted = shown_with + 20;
    auto& tree_density = Form().AppItem()->CurMeshItem()->MeshParam().Sample().Importance();
    // Kept apart from the form's value, because the tree may hold a different density until an
    // edit is copied into it. Cancel has to bring back each of the two.
    const int tree_shown_with = tree_density.Density();
    ASSERT_NE(tree_density.Density(), wanted);
    Edit<QSpinBox>(grid, *density, [&](QSpinBox& box) { box.setValue(wanted); });

    EXPECT_EQ(Form().ZIParam().Density(), wanted);
    EXPECT_EQ(density->Item->text(1).toStdString(), std::to_string(wanted));
    EXPECT_EQ(tree_density.Density(), wanted) << "the window copies the set into the tree";

    // Cancel puts back what the form was shown with, in the set and in the tree.
    form.Cancel_Button()->click();
    Settle();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Form().ZIParam().Density(), shown_with);
    EXPECT_EQ(tree_density.Density(), tree_shown_with);

    // OK keeps the edit; the form comes back.
    Trigger("ZIParameter");
    EXPECT_TRUE(form.isVisible());
    density = density_row();
    ASSERT_NE(density, nullptr);
    Edit<QSpinBox>(grid, *density, [&](QSpinBox& box) { box.setValue(wanted); });
    form.OK_Button()->click();
    Settle();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Form().ZIParam().Density(), wanted);
    EXPECT_EQ(tree_density.Density(), wanted);
}

TEST_F(Property_Form_Test, FormsStayOnTheScreenAndClearOfEachOther)
{
    Open_Bunny();
    // The window at the screen's left edge: forms that open to its left have no room there.
    const QRect area = window->screen()->availableGeometry();
    window->move(area.topLeft());
    Settle();
    Trigger("MenuParam");
    Trigger("MenuRender");
    Trigger("ZIParameter");
    std::vector<InputForm*> shown;
    for (const char* caption : {"Mesh Parameters", "Application Parameters", "Mesh Properties",
                                "Application Properties", "Zarvic Image Parameters"})
        shown.push_back(&Form_Named(caption));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The frame geometry includes the title bar and borders, which also have to fit on the
        // screen and not overlap.
        const QRect r = shown[i]->frameGeometry();
        EXPECT_TRUE(area.contains(r)) << shown[i]->Caption();
        // Starting at i + 1 compares each pair once and no form with itself: 10 pairs for the 5
        // forms.
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(r.intersects(shown[j]->frameGeometry()))
                << shown[i]->Caption() << " and " << shown[j]->Caption();
    }
}

TEST_F(Property_Form_Test, CheckBoxesAndListsEditTheObjectsAndTheWindowReacts)
{
    Open_Bunny();
    Trigger("MenuParam");
    Trigger("MenuRender");

    // A check box in the mesh parameters: the tree changed, so the frames start over.
    QVCPropertyGrid& params = *Form_Named("Mesh Parameters").Grid();
    // Any editable flag will do, so the test does not depend on a particular parameter. Its value
    // is read first and then turned over.
    const QVCPropertyGrid::Row* flag = First_Editable(params, QVEnumPropKind::Bool);
    ASSERT_NE(flag, nullptr);
    const bool was = std::get<bool>(flag->Info->Get(*flag->Owner));
    // Set to false beforehand, so that finding it true later can only come from the edit.
    Form().AppItem()->First_Frame() = false;
    // The check box sits in the value column and reports its change directly, so no editor has to
    // be opened.
    flag->Item->setCheckState(1, was ? Qt::Unchecked : Qt::Checked);
    Settle();
    EXPECT_EQ(std::get<bool>(flag->Info->Get(*flag->Owner)), !was) << flag->Info->Name();
    EXPECT_TRUE(Form().AppItem()->First_Frame());

    // A list in the mesh properties: the mesh is drawn the new way.
    QVCPropertyGrid& props = *Form_Named("Mesh Properties").Grid();
    const QVCPropertyGrid::Row* mode = First_Editable(props, QVEnumPropKind::Enum);
    ASSERT_NE(mode, nullptr);
    // The picture comparison at the end only makes sense for the render mode, so the first list
    // found must be that one.
    ASSERT_EQ(mode->Info->Name(), "Render_Mode");
    const QImage solid = Grab();
    const int before = std::get<int>(mode->Info->Get(*mode->Owner));
    int chosen = before;
    Edit<QComboBox>(props, *mode, [&](QComboBox& list) {
        // Moves to the next entry and wraps at the end: with 4 entries, index 3 leads to 0. The
        // property's value is looked up in the entry's data, since it need not equal the position
        // in the list.
        list.setCurrentIndex((list.findData(before) + 1) % list.count());
        chosen = list.currentData().toInt();
    });
    // Catches a list with a single entry, where the step leads back to the same value.
    ASSERT_NE(chosen, before);
    EXPECT_EQ(std::get<int>(mode->Info->Get(*mode->Owner)), chosen);
    EXPECT_EQ(mode->Item->text(1).toStdString(), mode->Info->Value_Text(*mode->Owner));
    EXPECT_NE(Grab(), solid) << "the view shows the new render mode";
}

TEST_F(Property_Form_Test, NumberBoxesKeepToTheParametersLimitsAndCancelRestores)
{
    Open_Bunny();
    Trigger("ZIParameter");
    InputForm& form = Form_Named("Zarvic Image Parameters");
    QVCPropertyGrid& grid = *form.Grid();
    auto& zi = Form().ZIParam();
    // Noted before the first edit, because Cancel is expected to return to these values however
    // many edits follow.
    const double degree_shown_with = zi.Silhouette_Break().Degree();
    const int size_shown_with = zi.Splat_Size();
    const double turn_shown_with = zi.Splat_Perturb().Rotate_Factor();

    // The cases run in order on the same objects, so edits add up: Degree goes to 1 and then to 0,
    // and stays there for the refusal test below.
    struct Case {
        const QVCPropertyObject* owner;
        const char* name;
        const char* typed;
        const char* held; // the value after the edit, as the row shows it
    } cases[] = {
        {&zi.Silhouette_Break(), "Degree", "50", "1"},
        {&zi.Silhouette_Break(), "Degree", "-7", "0"},
        {&zi.Splat_Perturb(), "Rotate_Factor", "400", "360"},
        {&zi.Splat_Perturb(), "Move_Factor", "2", "1"},
        {&zi, "Splat_Size", "0", "1"},
        {&zi, "Density", "-5", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " typed " + c.typed);
        const QVCPropertyGrid::Row* row = Row_Named(grid, *c.owner, c.name);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->Info->Minimum().has_value());
        // Generic, because the int and double boxes have no common base with minimum() and
        // maximum(). It checks that the editor took its range from the property before anything is
        // typed.
        const auto check_box = [&](auto& box) {
            EXPECT_EQ(box.minimum(), *row->Info->Minimum());
            // An upper limit is optional, so it is compared only where the property has one.
            if (row->Info->Maximum()) {
                EXPECT_EQ(box.maximum(), *row->Info->Maximum());
            }
            Type(box, c.typed);
        };
        if (row->Info->Kind() == QVEnumPropKind::Int)
            Edit<QSpinBox>(grid, *row, [&](QSpinBox& box) { check_box(box); });
        else
            Edit<QDoubleSpinBox>(grid, *row, [&](QDoubleSpinBox& box) { check_box(box); });
        // Clamped to the nearest limit, in the object and on the row.
        EXPECT_EQ(row->Info->Value_Text(*row->Owner), c.held);
        EXPECT_EQ(row->Item->text(1).toStdString(), c.held);
    }

    // A text beyond the limits that reaches the grid is refused with a line naming them.
    const QVCPropertyGrid::Row* degree = Row_Named(grid, zi.Silhouette_Break(), "Degree");
    ASSERT_NE(degree, nullptr);
    const double degree_before = zi.Silhouette_Break().Degree();
    // Goes straight to the grid without an editor, so no box can clamp the text first. Here the
    // value is refused outright and the object keeps what it had.
    EXPECT_FALSE(grid.Apply_Text(*degree, "50"));
    EXPECT_EQ(zi.Silhouette_Break().Degree(), degree_before);
    // Asks for the label's own hidden flag, which does not depend on whether the windows around it
    // are showing.
    EXPECT_FALSE(form.Message()->isHidden());
    EXPECT_EQ(form.Message()->text().toStdString(),
              "Degree: '50' refused, expected double from 0 to 1");

    // Values within the limits are taken, the line goes; Cancel puts back the shown values.
    Edit<QDoubleSpinBox>(grid, *degree, [](QDoubleSpinBox& box) { Type(box, "0.5"); });
    EXPECT_EQ(zi.Silhouette_Break().Degree(), 0.5);
    EXPECT_TRUE(form.Message()->isHidden());
    const QVCPropertyGrid::Row* size = Row_Named(grid, zi, "Splat_Size");
    ASSERT_NE(size, nullptr);
    Edit<QSpinBox>(grid, *size, [](QSpinBox& box) { Type(box, "9"); });
    EXPECT_EQ(zi.Splat_Size(), 9);
    // Cancel has to undo the clamped edits from the table as well as the two just made, which is
    // why Rotate_Factor, last set to 360, is checked too.
    form.Cancel_Button()->click();
    Settle();
    EXPECT_EQ(zi.Silhouette_Break().Degree(), degree_shown_with);
    EXPECT_EQ(zi.Splat_Size(), size_shown_with);
    EXPECT_EQ(zi.Splat_Perturb().Rotate_Factor(), turn_shown_with);
}
