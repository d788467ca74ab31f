/*
 * Turns the property descriptions of one object into tree rows and carries the user's edits back
 * to that object. Set_Object builds the rows, recursing into nested objects, and each item holds
 * the number of its entry in m_Rows, which the delegate and the check box handler use to find
 * owner and description. Editors read the object directly and write through Apply or Apply_Text,
 * which end in After_Change or Refuse, and both of these redraw the values. While the code itself
 * fills items, m_Updating keeps the resulting itemChanged signals from being taken for edits.
 */
#include "gui/QVCPropertyGrid.h"

#include "param/QVNumberText.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <utility>

namespace ZarvicGui {

using ZarvicImage::QVCPropertyInfo;
using ZarvicImage::QVCPropertyObject;
using ZarvicImage::QVCPropValue;
using ZarvicImage::QVEnumPropKind;

namespace {

constexpr int Row_Role = Qt::UserRole + 1;
// Used both for the editor's decimals and for the unchanged test in setModelData; the two must
// agree, or closing an untouched editor could write a rounded value.
constexpr int Double_Decimals = 6;

// A spin box that clamps: a number typed beyond the limits is let through while typing and
// becomes the nearest limit when the edit ends, instead of the keys being swallowed one by one
// (which would turn "50" typed into a 0-1 box into 0).
template <class Box>
class Clamping_Box : public Box {
public:
    using Box::Box;

    using Value = decltype(std::declval<Box>().value());

    // Only a verdict of Invalid on text that reads as a number is softened. Intermediate lets the
    // key through but does not accept the value, so fixup still runs when the edit ends.
    QValidator::State validate(QString& text, int& pos) const override
    {
        const QValidator::State state = Box::validate(text, pos);
        const QString typed = text.trimmed();
        // A lone sign does not parse as a number yet, but must pass so that a negative value can
        // be typed from its first key.
        bool number = typed == "-" || typed == "+";
        if (!number)
            this->locale().toDouble(typed, &number);
        return state == QValidator::Invalid && number ? QValidator::Intermediate : state;
    }

    // Qt puts a value it cannot take at the limit nearest 0; a number beyond the limits goes
    // to the limit nearest it instead.
    void fixup(QString& text) const override
    {
        bool number = false;
        const double typed = this->locale().toDouble(text.trimmed(), &number);
        if (!number) {
            Box::fixup(text);
            return;
        }
        // Clamping happens in double, before the cast to the box's type, so a huge number cannot
        // overflow an int. In a 0 to 1 box 50 becomes 1 and -3 becomes 0; in an integer box a
        // fraction is cut, so 2.7 becomes 2.
        text = this->textFromValue(static_cast<Value>(std::clamp(
            typed, static_cast<double>(this->minimum()), static_cast<double>(this->maximum()))));
    }
};

template <class Box>
Box* Limited_Box(QWidget* parent)
{
    auto* box = new Clamping_Box<Box>(parent);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

// Editors by property kind: spin boxes for numbers, a list for enumerations, a line for
// everything that has a text form (strings, colours, ranges). Booleans are check boxes on
// the item itself.
class Value_Delegate : public QStyledItemDelegate {
public:
    // The grid is also the delegate's parent and deletes it, so m_Grid stays valid for the
    // delegate's life.
    explicit Value_Delegate(QVCPropertyGrid* grid) : QStyledItemDelegate(grid), m_Grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        const QVCPropertyGrid::Row* row = m_Grid->Row_Of(index);
        // Item flags cover the whole row, so an editable row would also open an editor on its name
        // without the column test. A null result means that no editor opens.
        if (!row || index.column() != 1 || !QVCPropertyGrid::is_Editable(*row))
            return nullptr;
        switch (row->Info->Kind()) {
        case QVEnumPropKind::Bool:
            return nullptr;
        // Number boxes hold values to the parameter's limits: stepping stops there and a
        // value typed beyond them is clamped to the nearest.
        case QVEnumPropKind::Int:
        case QVEnumPropKind::UInt: {
            auto* box = Limited_Box<QSpinBox>(parent);
            // Without declared limits an Int gets the full int range. A UInt starts at 0, and its
            // top is INT_MAX because QSpinBox holds an int.
            const double lowest = row->Info->Kind() == QVEnumPropKind::Int ? INT_MIN : 0;
            box->setRange(static_cast<int>(row->Info->Minimum().value_or(lowest)),
                          static_cast<int>(row->Info->Maximum().value_or(INT_MAX)));
            return box;
        }
        case QVEnumPropKind::Float:
        case QVEnumPropKind::Double: {
            auto* box = Limited_Box<QDoubleSpinBox>(parent);
            // The box rounds its limits to its decimals, so a minimum of 0.001 would turn into 0
            // at the default of two decimals.
            box->setDecimals(Double_Decimals);
            box->setRange(row->Info->Minimum().value_or(-1e12), row->Info->Maximum().value_or(1e12));
            box->setSingleStep(0.1);
            return box;
        }
        case QVEnumPropKind::Enum: {
            auto* list = new QComboBox(parent);
            // Each entry carries its enumeration value as item data. The value is looked up by
            // that data, not by position, so values may have gaps or any order.
            for (const auto& item : row->Info->Enum()->Items())
                list->addItem(QString::fromStdString(item.Name), item.Value);
            return list;
        }
        // Whatever else passed is_Editable accepts text, so it is edited as a line and goes
        // through Apply_Text.
        default:
            return new QLineEdit(parent);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVCPropertyGrid::Row* row = m_Grid->Row_Of(index);
        if (!row)
            return;
        const QVCPropValue value = row->Info->Get(*row->Owner);
        // Clamping_Box declares no meta-object of its own, so the casts here and in setModelData
        // test for the Qt class it derives from.
        if (auto* box = qobject_cast<QSpinBox*>(editor)) {
            if (const int* v = std::get_if<int>(&value))
                box->setValue(*v);
            else if (const unsigned int* u = std::get_if<unsigned int>(&value))
                box->setValue(static_cast<int>(std::min<unsigned int>(*u, INT_MAX)));
        } else if (auto* box = qobject_cast<QDoubleSpinBox*>(editor)) {
            box->setValue(As_Double(value));
        } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // A value missing from the enumeration gives index -1, which leaves the list without a
            // selection; setModelData then writes nothing unless the user picks an entry.
            if (const int* v = std::get_if<int>(&value))
                list->setCurrentIndex(list->findData(*v));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(QString::fromStdString(row->Info->Value_Text(*row->Owner)));
        }
    }

    // Writes to the described object through the grid and leaves the model argument unused; the
    // item's text follows when Apply refreshes the values. The type asked of std::get must match
    // the property's kind, as a mismatch throws.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const QVCPropertyGrid::Row* row = m_Grid->Row_Of(index);
        if (!row)
            return;
        // Leaving an editor without a change sets nothing (and reports nothing).
        const QVCPropValue current = row->Info->Get(*row->Owner);
        if (auto* box = qobject_cast<QSpinBox*>(editor)) {
            const int v = box->value();
            if (row->Info->Kind() == QVEnumPropKind::UInt) {
                if (std::get<unsigned int>(current) != static_cast<unsigned int>(v))
                    m_Grid->Apply(*row, static_cast<unsigned int>(v));
            } else if (std::get<int>(current) != v) {
                m_Grid->Apply(*row, v);
            }
        } else if (auto* box = qobject_cast<QDoubleSpinBox*>(editor)) {
            // The box shows the value rounded to its decimals; unchanged means unchanged there.
            const double v = box->value();
            // A stored 0.12345678 is shown as 0.123457. Comparing the numbers themselves would see
            // a change and overwrite the stored value with the rounded one, so both are compared
            // as six-decimal text.
            if (QString::number(v, 'f', Double_Decimals) ==
                QString::number(As_Double(current), 'f', Double_Decimals))
                return;
            if (row->Info->Kind() == QVEnumPropKind::Float)
                m_Grid->Apply(*row, static_cast<float>(v));
            else
                m_Grid->Apply(*row, v);
        } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
            const int v = list->currentData().toInt();
            if (list->currentIndex() >= 0 && std::get<int>(current) != v)
                m_Grid->Apply(*row, v);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // Compares with the same text that setEditorData put in the line, so an untouched line
            // is not parsed again.
            if (line->text().toStdString() != row->Info->Value_Text(*row->Owner))
                m_Grid->Apply_Text(*row, line->text());
        }
    }

private:
    static double As_Double(const QVCPropValue& value)
    {
        if (const float* f = std::get_if<float>(&value))
            return *f;
        if (const double* d = std::get_if<double>(&value))
            return *d;
        return 0.0;
    }

    QVCPropertyGrid* m_Grid;
};

// A value as the user would have typed it, for messages.
std::string Value_Text(const QVCPropValue& value)
{
    if (const int* i = std::get_if<int>(&value))
        return std::to_string(*i);
    if (const unsigned int* u = std::get_if<unsigned int>(&value))
        return std::to_string(*u);
    if (const float* f = std::get_if<float>(&value))
        return ZarvicImage::Display_Number(*f);
    if (const double* d = std::get_if<double>(&value))
        return ZarvicImage::Display_Number(*d);
    if (const bool* b = std::get_if<bool>(&value))
        return *b ? "true" : "false";
    if (const std::string* text = std::get_if<std::string>(&value))
        return *text;
    return "";
}

} // namespace

QVCPropertyGrid::QVCPropertyGrid(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({tr("Property"), tr("Value")});
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setStretchLastSection(true);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The view does not take ownership of a delegate; passing the grid as parent does.
    setItemDelegate(new Value_Delegate(this));
    connect(this, &QTreeWidget::itemChanged, this, &QVCPropertyGrid::On_Item_Changed);
}

// Rows keep plain pointers to the object, its nested objects and their descriptions, so these must
// stay alive and in place until the next call. Any Row pointer or reference taken earlier is
// invalid afterwards.
void QVCPropertyGrid::Set_Object(QVCPropertyObject* object)
{
    m_Updating = true;
    // This deletes the items that m_Rows points to, so both are emptied together.
    clear();
    m_Rows.clear();
    m_Object = object;
    if (object) {
        for (const QVCPropertyInfo& info : object->Class_Info().Properties())
            if (!info.is_Hidden())
                Add_Rows(Category_Item(info.Category()), *object, info);
        for (int i = 0; i < topLevelItemCount(); ++i)
            topLevelItem(i)->setExpanded(true);
        // Only visible rows count towards the width, which is why the categories are expanded
        // first.
        resizeColumnToContents(0);
    }
    m_Updating = false;
}

// Finds the top-level item with this name or appends a new one, so categories appear in the order
// in which their first visible property is declared.
QTreeWidgetItem* QVCPropertyGrid::Category_Item(const std::string& category)
{
    const QString name =
        QString::fromStdString(category.empty() ? std::string(Default_Category) : category);
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) == name)
            return topLevelItem(i);
    auto* item = new QTreeWidgetItem(this, {name});
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    // Spanning has an effect only once the item is in a tree, which the constructor call above
    // ensures.
    item->setFirstColumnSpanned(true);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// Adds one row and, for an object, its members below it. Member rows have the nested object as
// owner, so reads and writes go straight to it; their own categories are not used. Must run with
// m_Updating set, because filling the item raises itemChanged.
void QVCPropertyGrid::Add_Rows(QTreeWidgetItem* parent, QVCPropertyObject& owner,
                               const QVCPropertyInfo& info)
{
    auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(info.Name())});
    m_Rows.push_back({&owner, &info, item});
    // The size after the push is a number starting at 1. That leaves 0 for items without a number,
    // since an unset item value converts to 0.
    item->setData(0, Row_Role, static_cast<int>(m_Rows.size()));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A Bool row gets a check box instead of an editor; On_Item_Changed picks up its clicks.
    if (is_Editable(m_Rows.back()))
        flags |= info.Kind() == QVEnumPropKind::Bool ? Qt::ItemIsUserCheckable
                                                     : Qt::ItemIsEditable;
    item->setFlags(flags);
    if (info.is_Read_Only())
        item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
    item->setToolTip(0, QString::fromStdString(info.Type_Name()));
    if (!info.Limits_Text().empty())
        item->setToolTip(1, QString::fromStdString(info.Expected_Value_Text()));
    Show_Value(m_Rows.back());

    if (info.Kind() != QVEnumPropKind::Object)
        return;
    // An Object property must return a nested object here, as the result is used without a null
    // test.
    QVCPropertyObject& nested = *info.Nested(owner);
    for (const QVCPropertyInfo& member : nested.Class_Info().Properties())
        if (!member.is_Hidden())
            Add_Rows(item, nested, member);
}

const QVCPropertyGrid::Row* QVCPropertyGrid::Row_Of(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    // The number is checked against the current rows, and 1 maps to the first element. The
    // returned pointer refers into m_Rows.
    const int index = item->data(0, Row_Role).toInt();
    return index > 0 && index <= static_cast<int>(m_Rows.size()) ? &m_Rows[index - 1] : nullptr;
}

const QVCPropertyGrid::Row* QVCPropertyGrid::Row_Of(const QModelIndex& index) const
{
    return Row_Of(itemFromIndex(index));
}

bool QVCPropertyGrid::is_Editable(const Row& row)
{
    return !row.Info->is_Read_Only() && row.Info->accepts_Text();
}

// Both setCheckState and setText can raise itemChanged, so callers set m_Updating first. Computed
// and opaque values get an empty cell.
void QVCPropertyGrid::Show_Value(const Row& row)
{
    const QVCPropertyInfo& info = *row.Info;
    QString text;
    if (info.Kind() == QVEnumPropKind::Object) {
        text = QString::fromStdString(info.Nested(*row.Owner)->Display_Text());
    } else if (info.Kind() == QVEnumPropKind::Bool) {
        const bool on = std::get<bool>(info.Get(*row.Owner));
        row.Item->setCheckState(1, on ? Qt::Checked : Qt::Unchecked);
        text = on ? "True" : "False";
    } else if (!info.is_Computed() && info.Kind() != QVEnumPropKind::Opaque) {
        // A computed value would draw a fresh random number on every read.
        text = QString::fromStdString(info.Value_Text(*row.Owner));
    }
    row.Item->setText(1, text);
}

void QVCPropertyGrid::Refresh_Values()
{
    m_Updating = true;
    for (const Row& row : m_Rows)
        Show_Value(row);
    m_Updating = false;
}

void QVCPropertyGrid::On_Item_Changed(QTreeWidgetItem* item, int column)
{
    // Filling items raises this signal too; without the flag every refresh would look like a
    // series of user edits.
    if (m_Updating || column != 1)
        return;
    const Row* row = Row_Of(item);
    if (!row || row->Info->Kind() != QVEnumPropKind::Bool || !is_Editable(*row))
        return;
    const bool checked = item->checkState(1) == Qt::Checked;
    // The signal does not say what changed in the cell, so the check mark is compared with the
    // object. If Apply refuses the value, its refresh sets the mark back.
    if (std::get<bool>(row->Info->Get(*row->Owner)) != checked)
        Apply(*row, checked);
}

bool QVCPropertyGrid::Apply(const Row& row, const QVCPropValue& value)
{
    // The editable test comes first, so the setter is not called for a read-only row, and that
    // attempt is reported as a refusal as well.
    if (!is_Editable(row) || !row.Info->Set(*row.Owner, value)) {
        Refuse(row, Value_Text(value));
        return false;
    }
    // The row must not be read after this call: a Changed handler that calls Set_Object destroys
    // it.
    After_Change();
    return true;
}

bool QVCPropertyGrid::Apply_Text(const Row& row, const QString& text)
{
    if (!is_Editable(row) || !row.Info->Set_Text(*row.Owner, text.toStdString())) {
        Refuse(row, text.toStdString());
        return false;
    }
    After_Change();
    return true;
}

void QVCPropertyGrid::Refuse(const Row& row, const std::string& text)
{
    // The row shows its kept value again and the message says what it accepts.
    Refresh_Values();
    m_Refusal = row.Info->Name() + ": '" + text + "' refused, expected " +
                row.Info->Expected_Value_Text();
    // The callback is optional, and calling an empty std::function throws. The message stays
    // available through Refusal() either way.
    if (Refused)
        Refused(m_Refusal);
}

std::vector<QVCPropertyGrid::Saved_Value> QVCPropertyGrid::Save_Values() const
{
    std::vector<Saved_Value> saved;
    for (const Row& row : m_Rows) {
        const QVCPropertyInfo& info = *row.Info;
        // Object rows are skipped because their members have rows of their own and are saved one
        // by one. Computed values are left out since reading one yields a new result each time.
        if (!is_Editable(row) || !info.has_Setter() || info.is_Computed() ||
            info.Kind() == QVEnumPropKind::Object || info.Kind() == QVEnumPropKind::Opaque)
            continue;
        saved.push_back({row.Owner, &info, info.Get(*row.Owner)});
    }
    return saved;
}

void QVCPropertyGrid::Restore_Values(const std::vector<Saved_Value>& saved)
{
    // A value put back may rewrite others (a preset): those are put back on the next pass.
    bool changed = false;
    // Suppose A was 1 and preset P was 0, and now they are 5 and 2. The first pass sets A to 1,
    // then P to 0, which may rewrite A; the second sets A to 1 again; the third finds no
    // difference and stops. The limit ends the loop when values keep rewriting each other or never
    // compare equal, as with NaN.
    for (int pass = 0; pass < 3; ++pass) {
        bool differed = false;
        for (const Saved_Value& value : saved)
            if (value.Info->Get(*value.Owner) != value.Value) {
                value.Info->Set_Unchecked(*value.Owner, value.Value);
                differed = true;
            }
        changed = changed || differed;
        if (!differed)
            break;
    }
    // Runs once after all passes, so listeners hear of one change however many values were put
    // back.
    if (changed)
        After_Change();
}

void QVCPropertyGrid::After_Change()
{
    if (!m_Refusal.empty()) {
        // Cleared before the callback, so the listener receives the empty line that tells it to
        // remove the old message.
        m_Refusal.clear();
        if (Refused)
            Refused(m_Refusal);
    }
    // A change may rewrite other members (a preset), so every value is read again.
    Refresh_Values();
    // Comes last, when the rows already show the new values, and passes the top object even if a
    // nested member changed.
    if (Changed)
        Changed(m_Object);
}

} // namespace ZarvicGui
