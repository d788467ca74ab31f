#pragma once

#include "param/QVCColor.h"
#include "param/QVCPropertyObject.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ZarvicImage {

// The description of parameter and property classes: for each class its display text and its
// properties in declared order; for each property its name, type, category, marks, accessors
// and, for nested objects, the nested class. Each class writes its description once (with
// QVCClassBuilder, next to the class); the property grid and the command line read only this.

enum class QVEnumPropKind { Bool, Int, UInt, Float, Double, String, Color, Enum, Object, Opaque };

// A property value as the description passes it around. Enumerations travel as their int
// value; nested and opaque objects have no value (monostate).
using QVCPropValue =
    std::variant<std::monostate, bool, int, unsigned int, float, double, std::string, QVCColor>;

// The enumerators of one enumeration with the names the grid shows.
class QVCEnumInfo {
public:
    struct Item {
        int Value;
        std::string Name;
    };

    QVCEnumInfo(std::string name, std::vector<Item> items);

    const std::string& Name() const { return m_Name; }
    const std::vector<Item>& Items() const { return m_Items; }

    // Null for a value that has no enumerator (such values can be stored).
    const std::string* Name_Of(int value) const;
    // Enumerator names match without regard to case.
    std::optional<int> Value_Of(std::string_view name) const;
    // "Easy, Medium, Hard"
    std::string Names_Text() const;

private:
    std::string m_Name;
    std::vector<Item> m_Items;
};

// Specialised next to each enumeration: static const QVCEnumInfo& Info().
template <class E>
struct QVCEnumTraits;

class QVCClassInfo;

class QVCPropertyInfo {
public:
    const std::string& Name() const { return m_Name; }
    QVEnumPropKind Kind() const { return m_Kind; }
    // "int", "double", "QVEnumDifficulty", "QVCRange", ...
    const std::string& Type_Name() const { return m_TypeName; }
    // Empty for none: the grid then shows the property in its default group.
    const std::string& Category() const { return m_Category; }
    // Shown but not editable in the grid (the program itself may still set it).
    bool is_Read_Only() const { return m_ReadOnly; }
    bool is_Hidden() const { return m_Hidden; }
    // The getter computes a new value on every read instead of returning a stored one.
    bool is_Computed() const { return m_Computed; }
    bool has_Setter() const { return static_cast<bool>(m_Set); }

    const QVCEnumInfo* Enum() const { return m_Enum; }
    // The class of a nested object (Kind Object); null otherwise.
    const QVCClassInfo* Object_Class() const { return m_ObjectClass; }

    // The smallest and largest value a number may take, where the parameter has them.
    const std::optional<double>& Minimum() const { return m_Minimum; }
    const std::optional<double>& Maximum() const { return m_Maximum; }
    // Whether a value lies within those limits (values of other kinds always do).
    bool is_Within_Limits(const QVCPropValue& value) const;
    // " from 0 to 1", " from 1", " up to 100"; empty without limits.
    std::string Limits_Text() const;

    QVCPropValue Get(const QVCPropertyObject& owner) const;
    // False when there is no setter, the value is not of this property's type or it lies
    // outside the limits. Unchecked puts back a value the program itself had set.
    bool Set(QVCPropertyObject& owner, const QVCPropValue& value) const;
    bool Set_Unchecked(QVCPropertyObject& owner, const QVCPropValue& value) const;

    // The nested object (Kind Object); null for other kinds.
    QVCPropertyObject* Nested(QVCPropertyObject& owner) const;
    const QVCPropertyObject* Nested(const QVCPropertyObject& owner) const;

    // The value as text: numbers in display form, enumerators by name, colours as
    // #AARRGGBB, nested objects by their display text.
    std::string Value_Text(const QVCPropertyObject& owner) const;
    // Parses the text by this property's type and applies it through the setter (or, for a
    // nested object whose class has a text form, writes the object's members). False when
    // the text does not parse or nothing can be set.
    bool Set_Text(QVCPropertyObject& owner, std::string_view text) const;
    // The value a text stands for by this property's type (not for nested objects); monostate
    // when it does not parse.
    QVCPropValue Parse_Value(std::string_view text) const;
    // Whether Set_Text can ever succeed.
    bool accepts_Text() const;
    // What Set_Text accepts, for messages: "int", "bool (true/false/1/0)", ... (the limits
    // are Limits_Text).
    std::string Expected_Text() const;
    // Expected_Text with the limits: "double from 0 to 1".
    std::string Expected_Value_Text() const { return Expected_Text() + Limits_Text(); }

private:
    template <class T>
    friend class QVCClassBuilder;

    using Getter = std::function<QVCPropValue(const QVCPropertyObject&)>;
    using Setter = std::function<void(QVCPropertyObject&, const QVCPropValue&)>;
    using Object_Getter = std::function<QVCPropertyObject&(QVCPropertyObject&)>;

    std::string m_Name;
    QVEnumPropKind m_Kind = QVEnumPropKind::Int;
    std::string m_TypeName;
    std::string m_Category;
    bool m_ReadOnly = false;
    bool m_Hidden = false;
    bool m_Computed = false;
    std::optional<double> m_Minimum;
    std::optional<double> m_Maximum;
    const QVCEnumInfo* m_Enum = nullptr;
    const QVCClassInfo* m_ObjectClass = nullptr;
    Getter m_Get;
    Setter m_Set;
    Object_Getter m_Object;
};

class QVCClassInfo {
public:
    const std::string& Class_Name() const { return m_ClassName; }
    // Inherited properties come first, in the base's order.
    const std::vector<QVCPropertyInfo>& Properties() const { return m_Properties; }
    const QVCPropertyInfo* Find(std::string_view name) const;
    const QVCClassInfo* Base() const { return m_Base; }
    bool is_A(const QVCClassInfo& other) const;

    std::string Display_Text(const QVCPropertyObject& object) const;

    // Some small classes (ranges) can also be written as one text, e.g. "0.2,0.8".
    bool has_Text_Form() const { return static_cast<bool>(m_Parse); }
    const std::string& Text_Form() const { return m_TextForm; }
    bool Parse_Text(QVCPropertyObject& object, std::string_view text) const;

private:
    template <class T>
    friend class QVCClassBuilder;

    std::string m_ClassName;
    std::string m_Text;
    const QVCClassInfo* m_Base = nullptr;
    std::vector<QVCPropertyInfo> m_Properties;
    std::function<std::string(const QVCPropertyObject&)> m_TextOf;
    std::string m_TextForm;
    std::function<bool(QVCPropertyObject&, std::string_view)> m_Parse;
};

// "#AARRGGBB"; parsing also takes "#RRGGBB" (opaque), "R,G,B" and "A,R,G,B".
std::string Color_Text(const QVCColor& color);
bool Parse_Color(std::string_view text, QVCColor& color);

} // namespace ZarvicImage
