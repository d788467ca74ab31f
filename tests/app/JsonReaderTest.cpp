/*
 * Feeds text to the JSON parser and checks either the tree it builds or the message it gives on
 * refusal. For the accepted cases a recursive helper sends the parsed tree back through the
 * writer, so one string comparison covers kinds, order, nesting and escapes together. Numbers are
 * also looked at directly in the tree, because the way through the writer turns them into doubles.
 * The last tests fix the error wording and the nesting limit from both sides.
 */
#include "app/JsonReader.h"
#include "app/JsonWriter.h"

#include <gtest/gtest.h>

#include <sstream>

using ZarvicImage::JsonReader;
using ZarvicImage::JsonValue;
using ZarvicImage::JsonWriter;

namespace {

// The value written back in one line, so a whole tree is compared at once.
void Write(const JsonValue& v, JsonWriter& json)
{
    switch (v.Type) {
    case JsonValue::Null: json.Null(); break;
    case JsonValue::Bool: json.Value(v.Flag); break;
    // The tree holds a number as its source text, so it's converted here, and the writer then
    // picks its own spelling: "-0.5e1" comes back as -5 and "1E+2" as 100.
    case JsonValue::Number: json.Value(std::stod(v.Text)); break;
    case JsonValue::String: json.Value(v.Text); break;
    case JsonValue::Array:
        json.Begin_Array();
        for (const JsonValue& item : v.Items)
            Write(item, json);
        json.End_Array();
        break;
    case JsonValue::Object:
        json.Begin_Object();
        // Members are visited in stored order, so the comparison also shows whether the parser
        // keeps the order of the keys in the source.
        for (const auto& [key, member] : v.Members) {
            json.Key(key);
            Write(member, json);
        }
        json.End_Object();
        break;
    }
}

std::string Round_Trip(const std::string& text)
{
    JsonValue value;
    std::string error;
    // A parse failure is returned as text instead of asserted, so the caller's comparison fails
    // and prints the reason next to the expected JSON.
    if (!JsonReader::Parse(text, value, error))
        return "error: " + error;
    std::ostringstream out;
    JsonWriter json(out, JsonWriter::One_Line);
    Write(value, json);
    return out.str();
}

} // namespace

TEST(JsonReader, ReadsEveryKindOfValue)
{
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {R"( {"model": "m.obj", "seed": 7, "set": ["A=1", "B=2"], "report": true} )",
         R"({"model": "m.obj", "seed": 7, "set": ["A=1", "B=2"], "report": true})"},
        {R"({"a": {"b": [null, false, -0.5e1, 1E+2]}})",
         R"({"a": {"b": [null, false, -5, 100]}})"},
        {R"({})", R"({})"},
        {R"([])", R"([])"},
        {R"("tab\tquote\"slash\/back\\")", R"("tab\tquote\"slash/back\\")"},
        // \u escapes become UTF-8, a surrogate pair one four-byte character.
        {R"("\u00e9\u20ac\ud83d\ude00")", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
    };
    // The writer ends a finished top-level value with a newline even in one-line mode, hence the
    // "\n" added to the expected text.
    for (const Case& c : cases)
        EXPECT_EQ(Round_Trip(c.text), std::string(c.written) + "\n") << c.text;
}

TEST(JsonReader, NumbersKeepTheirText)
{
    JsonValue value;
    std::string error;
    // 4294967295 is the largest unsigned 32-bit value and doesn't fit a signed 32-bit int;
    // comparing Text shows that the digits survive without passing through a numeric type.
    ASSERT_TRUE(JsonReader::Parse(R"({"seed": 4294967295})", value, error)) << error;
    ASSERT_EQ(value.Members.size(), 1u);
    EXPECT_EQ(value.Members[0].second.Type, JsonValue::Number);
    EXPECT_EQ(value.Members[0].second.Text, "4294967295");
}

TEST(JsonReader, RefusesWhatIsNotJsonWithTheColumn)
{
    struct Case {
        std::string text;
        const char* reason;
    };
    // Columns count from 1: in {"a": 1,} the closing brace is the ninth character, so the message
    // says column 9. The run of Max_Depth + 2 brackets puts its innermost array at depth Max_Depth
    // + 1, one past the limit. The last text is given its length, 5, because the zero byte inside
    // would otherwise end it early.
    const Case cases[] = {
        {"", "column 1: a value is missing"},
        {"{\"a\": 1,}", "column 9: expected a key in quotes"},
        {"{\"a\" 1}", "column 6: expected ':'"},
        {"{\"a\": 1 \"b\": 2}", "column 9: expected ',' or '}'"},
        {"[1 2]", "column 4: expected ',' or ']'"},
        {"{\"a\": 1, \"a\": 2}", "the key \"a\" is given twice"},
        {"{\"a\": tru}", "unexpected character 't'"},
        {"{'a': 1}", "expected a key in quotes"},
        {"01", "text after the value"},
        {"-", "a number without digits"},
        {"1.", "without digits after '.'"},
        {"1e+", "without digits in its exponent"},
        {"\"open", "the string is not closed"},
        {"\"a\\", "the string is not closed"},
        {"\"a\nb\"", "a control character inside a string"},
        {"\"\\x\"", "unknown escape '\\x'"},
        {"\"\\u12\"", "four hexadecimal digits"},
        {"\"\\ud83d\"", "a lone surrogate"},
        {"\"\\ude00\"", "a lone surrogate"},
        {"{} {}", "text after the value"},
        {std::string(JsonReader::Max_Depth + 2, '['), "nested too deeply"},
        {std::string("\"a\0b\"", 5), "a control character inside a string"},
    };
    for (const Case& c : cases) {
        JsonValue value;
        std::string error;
        EXPECT_FALSE(JsonReader::Parse(c.text, value, error)) << c.text;
        // A substring match lets some cases fix the column and others just the reason.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(JsonReader, NestingUpToTheLimitIsRead)
{
    const int depth = JsonReader::Max_Depth + 1; // the outermost value is depth 0
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    JsonValue value;
    std::string error;
    EXPECT_TRUE(JsonReader::Parse(text, value, error)) << error;
}
