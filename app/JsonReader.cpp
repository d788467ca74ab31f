/*
 * Parses JSON text by recursive descent into a tree of JsonValue. Parse makes one reader and calls
 * Value, which picks a branch from the next character; Object and Array call Value again for their
 * contents, one depth further down. All steps share the cursor m_Pos, which only moves forward,
 * and the first failure is kept in m_Error while false travels up through the callers. Object,
 * Array and String expect the cursor on their opening character, already checked by the caller,
 * and step over it without looking.
 */
#include "app/JsonReader.h"

namespace ZarvicImage {

namespace {

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The lead byte marks the length and holds the top bits; each later byte carries six more bits
// under 0x80. For example 0xE9 becomes 0xC3 0xA9. Surrogates are not filtered here: String has to
// combine or refuse them first.
void Append_Utf8(std::string& out, unsigned int code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

const char* JsonValue::Kind_Name(Kind kind)
{
    switch (kind) {
    case Null: return "null";
    case Bool: return "true or false";
    case Number: return "a number";
    case String: return "a string";
    case Array: return "a list";
    case Object: return "an object";
    }
    return "a value";
}

// The result is reset first, so a reused value keeps nothing from an earlier parse. After a
// failure it may hold the part read so far. The error text is written only on failure.
bool JsonReader::Parse(std::string_view text, JsonValue& value, std::string& error)
{
    JsonReader reader(text);
    value = JsonValue();
    reader.Skip_Space();
    bool ok = reader.Value(value, 0);
    if (ok) {
        reader.Skip_Space();
        // Value stops right behind what it read, so leftovers are noticed here: in "01" the number
        // ends after the 0 and the 1 is refused.
        if (reader.m_Pos != text.size())
            ok = reader.Fail("text after the value");
    }
    if (!ok)
        error = reader.m_Error;
    return ok;
}

// Returns false in every case, so that callers can fail and return in one statement. The column is
// a byte position counted from 1 at the start of the whole text; line breaks do not restart it.
bool JsonReader::Fail(const std::string& reason)
{
    if (m_Error.empty())
        m_Error = "column " + std::to_string(m_Pos + 1) + ": " + reason;
    return false;
}

void JsonReader::Skip_Space()
{
    while (m_Pos < m_Text.size() && (m_Text[m_Pos] == ' ' || m_Text[m_Pos] == '\t' ||
                                     m_Text[m_Pos] == '\n' || m_Text[m_Pos] == '\r'))
        ++m_Pos;
}

bool JsonReader::Accept(char c)
{
    if (m_Pos >= m_Text.size() || m_Text[m_Pos] != c)
        return false;
    ++m_Pos;
    return true;
}

bool JsonReader::Value(JsonValue& value, int depth)
{
    // The outermost value has depth 0, so a value at depth 64 is still read and one at depth 65 is
    // refused.
    if (depth > Max_Depth)
        return Fail("nested too deeply");
    if (m_Pos >= m_Text.size())
        return Fail("a value is missing");
    switch (m_Text[m_Pos]) {
    case '{':
        return Object(value, depth);
    case '[':
        return Array(value, depth);
    case '"':
        value.Type = JsonValue::String;
        return String(value.Text);
    case 't':
        value.Type = JsonValue::Bool;
        value.Flag = true;
        return Literal("true");
    case 'f':
        // Flag needs no assignment: each value arrives here freshly constructed, with Flag false.
        value.Type = JsonValue::Bool;
        return Literal("false");
    case 'n':
        value.Type = JsonValue::Null;
        return Literal("null");
    default:
        // Number also reports characters that can start no value, such as the ] that follows the
        // comma in "[1,]".
        value.Type = JsonValue::Number;
        return Number(value.Text);
    }
}

bool JsonReader::Object(JsonValue& value, int depth)
{
    value.Type = JsonValue::Object;
    ++m_Pos; // '{'
    Skip_Space();
    if (Accept('}'))
        return true;
    for (;;) {
        Skip_Space();
        if (m_Pos >= m_Text.size() || m_Text[m_Pos] != '"')
            return Fail("expected a key in quotes");
        std::string key;
        if (!String(key))
            return false;
        for (const auto& member : value.Members)
            if (member.first == key)
                return Fail("the key \"" + key + "\" is given twice");
        Skip_Space();
        if (!Accept(':'))
            return Fail("expected ':'");
        Skip_Space();
        // The member is added first and its value is then parsed in place. The reference stays
        // valid because the nested call changes only the new member's own contents, never this
        // vector.
        value.Members.emplace_back(std::move(key), JsonValue());
        if (!Value(value.Members.back().second, depth + 1))
            return false;
        Skip_Space();
        // After a comma the loop insists on another key, so {"a":1,} fails.
        if (Accept(','))
            continue;
        if (Accept('}'))
            return true;
        return Fail("expected ',' or '}'");
    }
}

bool JsonReader::Array(JsonValue& value, int depth)
{
    value.Type = JsonValue::Array;
    ++m_Pos; // '['
    Skip_Space();
    if (Accept(']'))
        return true;
    for (;;) {
        Skip_Space();
        value.Items.emplace_back();
        if (!Value(value.Items.back(), depth + 1))
            return false;
        Skip_Space();
        if (Accept(','))
            continue;
        if (Accept(']'))
            return true;
        return Fail("expected ',' or ']'");
    }
}

bool JsonReader::Literal(std::string_view word)
{
    // substr is cut short at the end of the text, so an unfinished "tru" compares unequal and
    // nothing is read past the end.
    if (m_Text.substr(m_Pos, word.size()) != word)
        return Fail("unexpected character '" + std::string(1, m_Text[m_Pos]) + "'");
    m_Pos += word.size();
    return true;
}

// The JSON number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool JsonReader::Number(std::string& out)
{
    const std::size_t start = m_Pos;
    // Steps over a run of digits and tells whether there was at least one.
    auto digits = [this] {
        const std::size_t from = m_Pos;
        while (m_Pos < m_Text.size() && Is_Digit(m_Text[m_Pos]))
            ++m_Pos;
        return m_Pos > from;
    };
    Accept('-');
    // Digits are not tried after a leading 0, which must stand alone. If the cursor has not moved,
    // there was neither sign nor digit and the character itself is at fault; after a lone minus it
    // has moved, so the missing digits are reported.
    if (!Accept('0') && !digits())
        return Fail(m_Pos == start ? "unexpected character '" + std::string(1, m_Text[m_Pos]) + "'"
                                   : std::string("a number without digits"));
    if (Accept('.') && !digits())
        return Fail("a number without digits after '.'");
    if (Accept('e') || Accept('E')) {
        if (!Accept('+'))
            Accept('-');
        if (!digits())
            return Fail("a number without digits in its exponent");
    }
    out.assign(m_Text.substr(start, m_Pos - start));
    return true;
}

bool JsonReader::Hex4(unsigned int& code)
{
    // m_Pos never exceeds the size, so this unsigned subtraction cannot wrap around.
    if (m_Text.size() - m_Pos < 4)
        return Fail("\\u needs four hexadecimal digits");
    code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = m_Text[m_Pos++];
        // Each digit pushes the earlier ones up by four bits: 00e9 ends as 0xE9.
        code <<= 4;
        if (Is_Digit(c))
            code |= static_cast<unsigned int>(c - '0');
        else if (c >= 'a' && c <= 'f')
            code |= static_cast<unsigned int>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            code |= static_cast<unsigned int>(c - 'A' + 10);
        else
            return Fail("\\u needs four hexadecimal digits");
    }
    return true;
}

bool JsonReader::String(std::string& out)
{
    ++m_Pos; // '"'
    out.clear();
    while (m_Pos < m_Text.size()) {
        const char c = m_Text[m_Pos];
        if (c == '"') {
            ++m_Pos;
            return true;
        }
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            return Fail("a control character inside a string");
        ++m_Pos;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end leaves the loop and is reported as an unclosed string.
        if (m_Pos >= m_Text.size())
            break;
        const char e = m_Text[m_Pos++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            unsigned int code = 0;
            if (!Hex4(code))
                return false;
            // A character beyond the first plane comes as a surrogate pair.
            if (code >= 0xD800 && code < 0xDC00) {
                unsigned int low = 0;
                if (m_Text.substr(m_Pos, 2) != "\\u")
                    return Fail("a lone surrogate in \\u escape");
                m_Pos += 2;
                if (!Hex4(low))
                    return false;
                if (low < 0xDC00 || low >= 0xE000)
                    return Fail("a lone surrogate in \\u escape");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code < 0xE000) {
                return Fail("a lone surrogate in \\u escape");
            }
            Append_Utf8(out, code);
            break;
        }
        default:
            return Fail("unknown escape '\\" + std::string(1, e) + "'");
        }
    }
    return Fail("the string is not closed");
}

} // namespace ZarvicImage
