/*
 * Writes JSON to a stream piece by piece and places commas, line breaks and indentation itself.
 * Scalars go through Raw, containers through Open and Close, and both paths run Before_Value ahead
 * of the output and After_Value once the value is complete. m_Levels is the stack of open
 * containers; its empty flags decide whether a comma is due. Inside an object, Key must precede
 * each value, and nothing may follow the outermost value. Only assert checks this order, so builds
 * with NDEBUG do not.
 */
#include "app/JsonWriter.h"

#include "param/QVNumberText.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace ZarvicImage {

JsonWriter::JsonWriter(std::ostream& out, Layout layout) : m_Out(out), m_Layout(layout) {}

void JsonWriter::New_Line()
{
    if (m_Layout == One_Line)
        return;
    m_Out << '\n';
    for (std::size_t i = 0; i < m_Levels.size(); ++i)
        m_Out << "  ";
}

// In the layout with line breaks, New_Line follows the comma, so a space here would be left
// hanging at the end of the line.
void JsonWriter::Separator() { m_Out << (m_Layout == One_Line ? ", " : ","); }

void JsonWriter::Before_Value()
{
    assert(!m_Done && "JsonWriter: value after the outermost value was closed");
    if (m_Levels.empty())
        return;
    Level& level = m_Levels.back();
    // Key has already written the comma and line break for this member, so the value only uses up
    // the pending key.
    if (level.is_object) {
        assert(m_HasKey && "JsonWriter: object member without a key");
        m_HasKey = false;
        return;
    }
    if (!level.empty)
        Separator();
    level.empty = false;
    New_Line();
}

void JsonWriter::After_Value()
{
    if (m_Levels.empty()) {
        m_Done = true;
        m_Out << '\n';
    }
}

void JsonWriter::Raw(std::string_view text)
{
    Before_Value();
    m_Out << text;
    After_Value();
}

void JsonWriter::Open(char bracket, bool is_object)
{
    Before_Value();
    m_Out << bracket;
    // The level is pushed after Before_Value, so the bracket counts as an item of the enclosing
    // container and not of its own.
    m_Levels.push_back({is_object, true});
}

void JsonWriter::Close(char bracket, bool is_object)
{
    assert(!m_Levels.empty() && m_Levels.back().is_object == is_object && !m_HasKey);
    (void)is_object;
    // The flag must be read before the pop. The pop comes before New_Line so that the closing
    // bracket is indented like the line that opened it; an empty container closes at once, as [].
    const bool empty = m_Levels.back().empty;
    m_Levels.pop_back();
    if (!empty)
        New_Line();
    m_Out << bracket;
    After_Value();
}

JsonWriter& JsonWriter::Begin_Object()
{
    Open('{', true);
    return *this;
}

JsonWriter& JsonWriter::End_Object()
{
    Close('}', true);
    return *this;
}

JsonWriter& JsonWriter::Begin_Array()
{
    Open('[', false);
    return *this;
}

JsonWriter& JsonWriter::End_Array()
{
    Close(']', false);
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key)
{
    assert(!m_Levels.empty() && m_Levels.back().is_object && !m_HasKey);
    Level& level = m_Levels.back();
    if (!level.empty)
        Separator();
    level.empty = false;
    New_Line();
    m_Out << Escape(key) << ": ";
    m_HasKey = true;
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    Raw("null");
    return *this;
}

JsonWriter& JsonWriter::Value(bool value)
{
    Raw(value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::Value(int value) { return Value(static_cast<long long>(value)); }
JsonWriter& JsonWriter::Value(long value) { return Value(static_cast<long long>(value)); }
JsonWriter& JsonWriter::Value(unsigned int value)
{
    return Value(static_cast<unsigned long long>(value));
}
JsonWriter& JsonWriter::Value(unsigned long value)
{
    return Value(static_cast<unsigned long long>(value));
}

JsonWriter& JsonWriter::Value(long long value)
{
    Raw(std::to_string(value));
    return *this;
}

JsonWriter& JsonWriter::Value(unsigned long long value)
{
    Raw(std::to_string(value));
    return *this;
}

JsonWriter& JsonWriter::Value(float value)
{
    // JSON has no spelling for NaN or infinity. Writing null still fills the array slot or uses up
    // the pending key.
    if (!std::isfinite(value))
        return Null();
    Raw(Exact_Number(value));
    return *this;
}

JsonWriter& JsonWriter::Value(double value)
{
    if (!std::isfinite(value))
        return Null();
    Raw(Exact_Number(value));
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view value)
{
    Raw(Escape(value));
    return *this;
}

std::string JsonWriter::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace ZarvicImage
