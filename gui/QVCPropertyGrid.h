#pragma once

#include "param/QVCPropertyInfo.h"

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace ZarvicGui {

// A property grid over one described object: categories, then the object's properties in
// declared order, nested objects as expandable rows showing their display text. Everything
// it shows and edits comes from the class descriptions; it knows no class by name.
// Column 0 holds the names, column 1 the values.
class QVCPropertyGrid : public QTreeWidget {
    Q_OBJECT

public:
    // One property row: the object that owns the property and its description.
    struct Row {
        ZarvicImage::QVCPropertyObject* Owner = nullptr;
        const ZarvicImage::QVCPropertyInfo* Info = nullptr;
        QTreeWidgetItem* Item = nullptr;
    };

    // The group of properties without a category.
    static constexpr const char* Default_Category = "Misc";

    explicit QVCPropertyGrid(QWidget* parent = nullptr);

    // Shows another object (null shows nothing); rebuilds the rows.
    void Set_Object(ZarvicImage::QVCPropertyObject* object);
    ZarvicImage::QVCPropertyObject* Object() const { return m_Object; }

    // Rereads every value, e.g. after the program changed the object.
    void Refresh_Values();

    // The row of an item; null for category items.
    const Row* Row_Of(const QTreeWidgetItem* item) const;
    const Row* Row_Of(const QModelIndex& index) const;
    // Whether the grid lets the user change this row.
    static bool is_Editable(const Row& row);

    // Applies a value (or a text, for kinds edited as text) to a row; on success refreshes
    // all values and reports the change. False when the value was refused.
    bool Apply(const Row& row, const ZarvicImage::QVCPropValue& value);
    bool Apply_Text(const Row& row, const QString& text);

    // A value of one row, kept to be put back.
    struct Saved_Value {
        ZarvicImage::QVCPropertyObject* Owner = nullptr;
        const ZarvicImage::QVCPropertyInfo* Info = nullptr;
        ZarvicImage::QVCPropValue Value;
    };
    // The values of every row the user can change.
    std::vector<Saved_Value> Save_Values() const;
    // Puts saved values back where they differ now and reports one change when any did.
    void Restore_Values(const std::vector<Saved_Value>& saved);

    // Called after each accepted change with the object the grid shows (also when a nested
    // object's member changed).
    std::function<void(ZarvicImage::QVCPropertyObject*)> Changed;
    // Called when a value was refused, with one line naming the property and its limits, and
    // with an empty line when a later change is accepted.
    std::function<void(const std::string&)> Refused;
    // The last refusal since the last accepted change; empty when there was none.
    const std::string& Refusal() const { return m_Refusal; }

private:
    void Add_Rows(QTreeWidgetItem* parent, ZarvicImage::QVCPropertyObject& owner,
                  const ZarvicImage::QVCPropertyInfo& info);
    QTreeWidgetItem* Category_Item(const std::string& category);
    void Show_Value(const Row& row);
    void On_Item_Changed(QTreeWidgetItem* item, int column);
    void After_Change();
    void Refuse(const Row& row, const std::string& text);

    ZarvicImage::QVCPropertyObject* m_Object = nullptr;
    std::vector<Row> m_Rows;
    bool m_Updating = false;
    std::string m_Refusal;
};

} // namespace ZarvicGui
