/*
 * Reads, checks, prints and parses properties by their description, without knowing the concrete
 * class. Text takes the path Set_Text, Parse_Value, Set, Set_Unchecked and then the stored setter;
 * a nested object instead hands the text to its class's own parser. An empty variant (monostate)
 * means no value throughout: a failed parse returns it and Set_Unchecked refuses it, so errors
 * travel without exceptions. The kind of a property must agree with the variant alternative its
 * getter returns and its setter expects.
 */
#include "param/QVCPropertyInfo.h"

#include "param/QVNumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace ZarvicImage {

namespace {

// The variant alternative that carries a value of the given kind.
std::size_t Value_Index(QVEnumPropKind kind)
{
    // These numbers are positions in QVCPropValue, counted from monostate at 0. Reordering the
    // variant without changing them would make Set_Unchecked refuse good values or pass wrong ones
    // to a setter.
    switch (kind) {
    case QVEnumPropKind::Bool: return 1;
    case QVEnumPropKind::Int: return 2;
    // Enumerations travel as int, so they share its index.
    case QVEnumPropKind::Enum: return 2;
    case QVEnumPropKind::UInt: return 3;
    case QVEnumPropKind::Float: return 4;
    case QVEnumPropKind::Double: return 5;
    case QVEnumPropKind::String: return 6;
    case QVEnumPropKind::Color: return 7;
    case QVEnumPropKind::Object:
    case QVEnumPropKind::Opaque: break;
    }
    // Index 0 is monostate; Set_Unchecked turns it away, so object and opaque kinds cannot be set
    // by value.
    return 0;
}

bool Equals_No_Case(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal here reads as many characters from b as a
    // has. The casts to unsigned char are needed since tolower is undefined for negative char
    // values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    // The result has one part more than there are separators. Empty parts are kept, so "1,,2"
    // gives three parts and an empty text gives one empty part.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // A count of npos takes the rest of the text.
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

bool Parse_Byte(std::string_view text, std::uint8_t& byte)
{
    // Parsed into a wider type first, so that 300 is refused instead of wrapping to 44.
    unsigned int value = 0;
    if (!Parse_Number(text, value) || value > 255)
        return false;
    byte = static_cast<std::uint8_t>(value);
    return true;
}

bool Parse_Hex(std::string_view digits, std::uint32_t& value)
{
    // An empty text is refused here, as the loop below would accept it as 0.
    if (digits.empty())
        return false;
    value = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        const int d = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        // More than eight digits would push the top ones out, so the caller limits the length.
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
}

} // namespace

// --- QVCPropertyObject ---------------------------------------------------------------------

std::string QVCPropertyObject::Display_Text() const { return Class_Info().Display_Text(*this); }

// --- QVCEnumInfo -----------------------------------------------------------------------------

QVCEnumInfo::QVCEnumInfo(std::string name, std::vector<Item> items)
    : m_Name(std::move(name)), m_Items(std::move(items))
{
}

// The pointer refers into m_Items and is valid only while this object lives. If two enumerators
// share a value, the first one names it.
const std::string* QVCEnumInfo::Name_Of(int value) const
{
    for (const Item& item : m_Items)
        if (item.Value == value)
            return &item.Name;
    return nullptr;
}

std::optional<int> QVCEnumInfo::Value_Of(std::string_view name) const
{
    for (const Item& item : m_Items)
        if (Equals_No_Case(item.Name, name))
            return item.Value;
    return std::nullopt;
}

std::string QVCEnumInfo::Names_Text() const
{
    std::string text;
    // The separator goes before every name except the first, so none trails at the end.
    for (const Item& item : m_Items)
        text += (text.empty() ? "" : ", ") + item.Name;
    return text;
}

// --- colours ---------------------------------------------------------------------------------

std::string Color_Text(const QVCColor& color)
{
    // Needs 10 characters: the hash, eight digits and the terminating zero.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%08X", static_cast<unsigned int>(color.To_ARGB()));
    return buffer;
}

bool Parse_Color(std::string_view text, QVCColor& color)
{
    // Two notations are told apart by the leading hash. On failure the caller's colour is left
    // untouched, since it is assigned only after the whole text has parsed.
    text = Trim(text);
    if (!text.empty() && text.front() == '#') {
        std::uint32_t value = 0;
        const std::string_view digits = text.substr(1);
        if ((digits.size() != 6 && digits.size() != 8) || !Parse_Hex(digits, value))
            return false;
        // Six digits carry no alpha, so full alpha is added: "#112233" becomes 0xFF112233. Eight
        // digits are used as they are.
        color = QVCColor::From_ARGB(digits.size() == 6 ? (0xFF000000u | value) : value);
        return true;
    }
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 3 && parts.size() != 4)
        return false;
    // In the order A, R, G, B. With three parts, filling starts at index 1 and alpha keeps its
    // 255: "10,20,30" gives 255, 10, 20, 30.
    std::uint8_t bytes[4] = {255, 0, 0, 0};
    const std::size_t first = parts.size() == 3 ? 1 : 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!Parse_Byte(parts[i], bytes[first + i]))
            return false;
    color = QVCColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// --- QVCPropertyInfo -------------------------------------------------------------------------

QVCPropValue QVCPropertyInfo::Get(const QVCPropertyObject& owner) const
{
    // Without a getter the result is monostate.
    return m_Get ? m_Get(owner) : QVCPropValue();
}

bool QVCPropertyInfo::is_Within_Limits(const QVCPropValue& value) const
{
    double number = 0.0;
    // The kind is tested because an enumeration also arrives as an int; it falls through to the
    // last branch, where limits do not apply.
    if (const int* i = std::get_if<int>(&value); i && m_Kind == QVEnumPropKind::Int)
        number = *i;
    else if (const unsigned int* u = std::get_if<unsigned int>(&value))
        number = *u;
    else if (const float* f = std::get_if<float>(&value))
        number = *f;
    else if (const double* d = std::get_if<double>(&value))
        number = *d;
    else
        return true;
    // Written so that NaN is outside any limit.
    return !(m_Minimum && !(number >= *m_Minimum)) && !(m_Maximum && !(number <= *m_Maximum));
}

std::string QVCPropertyInfo::Limits_Text() const
{
    // Each text starts with a space so that it can be appended directly to Expected_Text.
    if (m_Minimum && m_Maximum)
        return " from " + Display_Number(*m_Minimum) + " to " + Display_Number(*m_Maximum);
    if (m_Minimum)
        return " from " + Display_Number(*m_Minimum);
    if (m_Maximum)
        return " up to " + Display_Number(*m_Maximum);
    return "";
}

bool QVCPropertyInfo::Set(QVCPropertyObject& owner, const QVCPropValue& value) const
{
    // A monostate passes the limits test and is refused by Set_Unchecked.
    return is_Within_Limits(value) && Set_Unchecked(owner, value);
}

bool QVCPropertyInfo::Set_Unchecked(QVCPropertyObject& owner, const QVCPropValue& value) const
{
    // The type must match exactly: an int is not converted for a Double property. The test for
    // index 0 is needed because a monostate would otherwise match the object and opaque kinds,
    // whose index is also 0.
    if (!m_Set || value.index() != Value_Index(m_Kind) || value.index() == 0)
        return false;
    m_Set(owner, value);
    return true;
}

QVCPropertyObject* QVCPropertyInfo::Nested(QVCPropertyObject& owner) const
{
    return m_Object ? &m_Object(owner) : nullptr;
}

const QVCPropertyObject* QVCPropertyInfo::Nested(const QVCPropertyObject& owner) const
{
    // The accessor only hands out the owned object; it changes nothing.
    return Nested(const_cast<QVCPropertyObject&>(owner));
}

std::string QVCPropertyInfo::Value_Text(const QVCPropertyObject& owner) const
{
    // Objects and opaque members are answered before Get, as they have no value to read. For the
    // other kinds std::get throws if the getter returned a different alternative.
    if (m_Kind == QVEnumPropKind::Object)
        return Nested(owner)->Display_Text();
    if (m_Kind == QVEnumPropKind::Opaque)
        return m_TypeName;
    const QVCPropValue value = Get(owner);
    switch (m_Kind) {
    case QVEnumPropKind::Bool: return std::get<bool>(value) ? "true" : "false";
    case QVEnumPropKind::Int: return std::to_string(std::get<int>(value));
    case QVEnumPropKind::UInt: return std::to_string(std::get<unsigned int>(value));
    case QVEnumPropKind::Float: return Exact_Number(std::get<float>(value));
    case QVEnumPropKind::Double: return Display_Number(std::get<double>(value));
    case QVEnumPropKind::String: return std::get<std::string>(value);
    case QVEnumPropKind::Color: return Color_Text(std::get<QVCColor>(value));
    case QVEnumPropKind::Enum: {
        const int number = std::get<int>(value);
        // A stored value without an enumerator is shown as its number, which Parse_Value reads
        // back.
        const std::string* name = m_Enum->Name_Of(number);
        return name ? *name : std::to_string(number);
    }
    case QVEnumPropKind::Object:
    case QVEnumPropKind::Opaque: break;
    }
    return std::string();
}

bool QVCPropertyInfo::accepts_Text() const
{
    // A nested object needs no setter of its own, because its class's parser writes into the
    // existing object.
    if (m_Kind == QVEnumPropKind::Object)
        return m_ObjectClass->has_Text_Form();
    return has_Setter() && m_Kind != QVEnumPropKind::Opaque;
}

QVCPropValue QVCPropertyInfo::Parse_Value(std::string_view text) const
{
    switch (m_Kind) {
    case QVEnumPropKind::Bool: {
        bool v = false;
        return Parse_Bool(text, v) ? QVCPropValue(v) : QVCPropValue();
    }
    case QVEnumPropKind::Int: {
        int v = 0;
        return Parse_Number(text, v) ? QVCPropValue(v) : QVCPropValue();
    }
    case QVEnumPropKind::UInt: {
        unsigned int v = 0;
        return Parse_Number(text, v) ? QVCPropValue(v) : QVCPropValue();
    }
    case QVEnumPropKind::Float: {
        float v = 0.0f;
        return Parse_Number(text, v) ? QVCPropValue(v) : QVCPropValue();
    }
    case QVEnumPropKind::Double: {
        double v = 0.0;
        return Parse_Number(text, v) ? QVCPropValue(v) : QVCPropValue();
    }
    // Taken whole, with surrounding spaces, so this kind accepts any text, even an empty one.
    case QVEnumPropKind::String: return std::string(text);
    case QVEnumPropKind::Color: {
        QVCColor v;
        return Parse_Color(text, v) ? QVCPropValue(v) : QVCPropValue();
    }
    case QVEnumPropKind::Enum: {
        // A number may name a value without an enumerator; the owner decides what that means.
        std::optional<int> v = m_Enum->Value_Of(Trim(text));
        // The name is tried first, and the number only when no enumerator matches.
        int number = 0;
        if (!v && Parse_Number(text, number))
            v = number;
        return v ? QVCPropValue(*v) : QVCPropValue();
    }
    case QVEnumPropKind::Object:
    case QVEnumPropKind::Opaque: break;
    }
    return QVCPropValue();
}

bool QVCPropertyInfo::Set_Text(QVCPropertyObject& owner, std::string_view text) const
{
    if (!accepts_Text())
        return false;
    if (m_Kind == QVEnumPropKind::Object)
        return m_ObjectClass->Parse_Text(*Nested(owner), text);
    // A text that does not parse becomes monostate, which Set refuses, so both a bad text and a
    // value outside the limits return false.
    return Set(owner, Parse_Value(text));
}

std::string QVCPropertyInfo::Expected_Text() const
{
    switch (m_Kind) {
    case QVEnumPropKind::Bool: return "bool (true, false, 1 or 0)";
    case QVEnumPropKind::Int: return "int";
    case QVEnumPropKind::UInt: return "unsigned int";
    case QVEnumPropKind::Float: return "float";
    case QVEnumPropKind::Double: return "double";
    case QVEnumPropKind::String: return "string";
    case QVEnumPropKind::Color: return "colour (#AARRGGBB, #RRGGBB, R,G,B or A,R,G,B)";
    case QVEnumPropKind::Enum: return m_TypeName + " (" + m_Enum->Names_Text() + ")";
    case QVEnumPropKind::Object:
        return m_ObjectClass->has_Text_Form()
                   ? m_TypeName + " (" + m_ObjectClass->Text_Form() + ")"
                   : m_TypeName;
    case QVEnumPropKind::Opaque: return m_TypeName;
    }
    return m_TypeName;
}

// --- QVCClassInfo ----------------------------------------------------------------------------

const QVCPropertyInfo* QVCClassInfo::Find(std::string_view name) const
{
    // Case matters here, unlike for enumerator names. The first match wins, and the pointer refers
    // into this description.
    for (const QVCPropertyInfo& property : m_Properties)
        if (property.Name() == name)
            return &property;
    return nullptr;
}

bool QVCClassInfo::is_A(const QVCClassInfo& other) const
{
    // Walks from this class up through its bases, so a class is also its own kind. Descriptions
    // are compared by address, which relies on there being one shared instance for each class.
    for (const QVCClassInfo* c = this; c; c = c->m_Base)
        if (c == &other)
            return true;
    return false;
}

std::string QVCClassInfo::Display_Text(const QVCPropertyObject& object) const
{
    // A text computed from the object takes precedence over the fixed class text.
    return m_TextOf ? m_TextOf(object) : m_Text;
}

bool QVCClassInfo::Parse_Text(QVCPropertyObject& object, std::string_view text) const
{
    // False when the class has no parser; an empty std::function would throw if called.
    return m_Parse && m_Parse(object, text);
}

} // namespace ZarvicImage
