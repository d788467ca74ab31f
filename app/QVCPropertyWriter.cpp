/*
 * Turns described parameter objects into indented text or JSON by walking the property lists of
 * their class descriptions, so a newly described property shows up in both formats without a
 * change here. Each format has a recursive writer that follows nested objects depth first, in the
 * order of the list. The recursion ends only when an object has no nested objects left, so the
 * nesting must not form a cycle.
 */
#include "app/QVCPropertyWriter.h"

#include <string>

namespace ZarvicImage {

namespace {

// Two spaces per level, so depth 3 gives six. The depth must not be negative, since it is
// converted to an unsigned length.
std::string Indent(int depth) { return std::string(2 * depth, ' '); }

// "(int, read-only, hidden)  [Category]"
std::string Text_Marks(const QVCPropertyInfo& p)
{
    std::string marks = p.Type_Name();
    // The choices follow the type name inside the same parentheses, ahead of the other marks.
    if (p.Kind() == QVEnumPropKind::Enum)
        marks += " {" + p.Enum()->Names_Text() + "}";
    if (p.is_Read_Only())
        marks += ", read-only";
    if (p.is_Hidden())
        marks += ", hidden";
    if (p.is_Computed())
        marks += ", computed";
    std::string text = "  (" + marks + ")";
    if (!p.Category().empty())
        text += "  [" + p.Category() + "]";
    return text;
}

// The path grows with each level and is printed in full, so a line names its property without the
// lines above it. The depth affects only the indentation.
void Write_Text_Members(std::ostream& out, const QVCPropertyObject& object, const std::string& path,
                        int depth)
{
    for (const QVCPropertyInfo& p : object.Class_Info().Properties()) {
        const std::string member = QVCPropertyPath::Join(path, p.Name());
        out << Indent(depth) << member;
        // Objects are handled first because they have no single value: their display text stands
        // in its place, and their members follow one level deeper.
        if (p.Kind() == QVEnumPropKind::Object) {
            const QVCPropertyObject& nested = *p.Nested(object);
            out << ": " << nested.Display_Text() << Text_Marks(p) << "\n";
            Write_Text_Members(out, nested, member, depth + 1);
            continue;
        }
        // Computed and opaque members show their marks alone, and Value_Text is not called for
        // them. Strings are quoted below so that an empty one or outer spaces can be seen.
        if (p.is_Computed() || p.Kind() == QVEnumPropKind::Opaque)
            out << Text_Marks(p) << "\n";
        else if (p.Kind() == QVEnumPropKind::String)
            out << " = \"" << p.Value_Text(object) << "\"" << Text_Marks(p) << "\n";
        else
            out << " = " << p.Value_Text(object) << Text_Marks(p) << "\n";
    }
}

// Both conditions count: a writable property that cannot be given as text is still reported as not
// settable.
bool is_Settable(const QVCPropertyInfo& p) { return !p.is_Read_Only() && p.accepts_Text(); }

void Write_Json_Value(JsonWriter& json, const QVCPropertyInfo& p, const QVCPropertyObject& owner)
{
    // This test has to stay ahead of Get, so that writing a computed property does not read it.
    if (p.is_Computed() || p.Kind() == QVEnumPropKind::Opaque) {
        json.Null();
        return;
    }
    const QVCPropValue value = p.Get(owner);
    // std::get throws if the variant holds another type, so Get must deliver the type that Kind
    // names. An enum arrives as an int.
    switch (p.Kind()) {
    case QVEnumPropKind::Bool: json.Value(std::get<bool>(value)); break;
    case QVEnumPropKind::Int: json.Value(std::get<int>(value)); break;
    case QVEnumPropKind::UInt: json.Value(std::get<unsigned int>(value)); break;
    case QVEnumPropKind::Float: json.Value(std::get<float>(value)); break;
    case QVEnumPropKind::Double: json.Value(std::get<double>(value)); break;
    case QVEnumPropKind::String: json.Value(std::get<std::string>(value)); break;
    case QVEnumPropKind::Color: json.Value(Color_Text(std::get<QVCColor>(value))); break;
    case QVEnumPropKind::Enum: {
        const int number = std::get<int>(value);
        if (const std::string* name = p.Enum()->Name_Of(number))
            json.Value(*name);
        else
            json.Value(number);
        break;
    }
    // Write_Json_Property sends objects down its own branch and opaque members have returned
    // above, so these cases just complete the switch.
    case QVEnumPropKind::Object:
    case QVEnumPropKind::Opaque: json.Null(); break;
    }
}

// Writes only the value, so the caller must have written the key just before.
void Write_Json_Property(JsonWriter& json, const QVCPropertyInfo& p, const QVCPropertyObject& owner)
{
    json.Begin_Object();
    json.Field("kind", QVCPropertyWriter::Kind_Name(p.Kind()));
    json.Field("type", p.Type_Name());
    json.Key("category");
    // The category key is written even when there is none, with null, whereas computed, the limits
    // and the choices appear only where they apply.
    if (p.Category().empty())
        json.Null();
    else
        json.Value(p.Category());
    json.Field("read_only", p.is_Read_Only());
    json.Field("hidden", p.is_Hidden());
    json.Field("settable", is_Settable(p));
    if (p.is_Computed())
        json.Field("computed", true);
    // Tests whether a limit exists, not its value, so a minimum of 0 is still written.
    if (p.Minimum())
        json.Field("minimum", *p.Minimum());
    if (p.Maximum())
        json.Field("maximum", *p.Maximum());
    if (p.Kind() == QVEnumPropKind::Enum) {
        json.Key("choices").Begin_Array();
        for (const QVCEnumInfo::Item& item : p.Enum()->Items())
            json.Value(item.Name);
        json.End_Array();
    }
    if (p.Kind() == QVEnumPropKind::Object) {
        const QVCPropertyObject& nested = *p.Nested(owner);
        json.Field("class", nested.Class_Info().Class_Name());
        json.Field("text", nested.Display_Text());
        json.Key("properties").Begin_Object();
        for (const QVCPropertyInfo& member : nested.Class_Info().Properties()) {
            json.Key(member.Name());
            // The nested object becomes the owner, because member describes a part of it and must
            // be read from it.
            Write_Json_Property(json, member, nested);
        }
        json.End_Object();
    } else {
        json.Key("value");
        Write_Json_Value(json, p, owner);
    }
    json.End_Object();
}

} // namespace

const char* QVCPropertyWriter::Kind_Name(QVEnumPropKind kind)
{
    switch (kind) {
    case QVEnumPropKind::Bool: return "bool";
    case QVEnumPropKind::Int: return "int";
    case QVEnumPropKind::UInt: return "unsigned";
    case QVEnumPropKind::Float: return "float";
    case QVEnumPropKind::Double: return "double";
    case QVEnumPropKind::String: return "string";
    case QVEnumPropKind::Color: return "colour";
    case QVEnumPropKind::Enum: return "enum";
    case QVEnumPropKind::Object: return "object";
    case QVEnumPropKind::Opaque: return "opaque";
    }
    // Reached only by a number outside the enumeration; the result is an empty string, so callers
    // need not check for null.
    return "";
}

void QVCPropertyWriter::Write_Text(std::ostream& out, const QVCPropertyPath& paths)
{
    for (const QVCPropertyPath::Root& root : paths.Roots()) {
        out << root.Name << ": " << root.Object->Display_Text() << "  ("
            << root.Object->Class_Info().Class_Name() << ")\n";
        Write_Text_Members(out, *root.Object, root.Name, 1);
    }
}

void QVCPropertyWriter::Write_Json(JsonWriter& json, const QVCPropertyPath& paths)
{
    json.Begin_Object();
    for (const QVCPropertyPath::Root& root : paths.Roots()) {
        json.Key(root.Name);
        Write_Json(json, *root.Object);
    }
    json.End_Object();
}

// Uses the same three fields as a nested object, but without kind, category or marks, since no
// property describes a root.
void QVCPropertyWriter::Write_Json(JsonWriter& json, const QVCPropertyObject& object)
{
    json.Begin_Object();
    json.Field("class", object.Class_Info().Class_Name());
    json.Field("text", object.Display_Text());
    json.Key("properties").Begin_Object();
    for (const QVCPropertyInfo& p : object.Class_Info().Properties()) {
        json.Key(p.Name());
        Write_Json_Property(json, p, object);
    }
    // The first call closes the properties and the second closes the object itself.
    json.End_Object();
    json.End_Object();
}

} // namespace ZarvicImage
