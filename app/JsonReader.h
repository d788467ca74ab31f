#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZarvicImage {

// One JSON value read from text (RFC 8259): null, true/false, a number, a string, an array or
// an object. Numbers keep their text as written, so a caller decides how to read them (an
// integer seed must not pass through a double). Object members keep their order; a key given
// twice is an error, since which of the two counts would be a guess.
struct JsonValue {
    enum Kind { Null, Bool, Number, String, Array, Object };

    Kind Type = Null;
    bool Flag = false;     // Bool
    std::string Text;      // String (decoded, UTF-8), or Number as written
    std::vector<JsonValue> Items;                          // Array
    std::vector<std::pair<std::string, JsonValue>> Members; // Object

    static const char* Kind_Name(Kind kind);
};

// Reads exactly one JSON value, with nothing but white space around it. Returns false with a
// reason ("column 12: expected ':'") for anything else: text of any kind never crashes it,
// and nesting deeper than Max_Depth is refused rather than followed down the stack.
class JsonReader {
public:
    static constexpr int Max_Depth = 64;

    static bool Parse(std::string_view text, JsonValue& value, std::string& error);

private:
    explicit JsonReader(std::string_view text) : m_Text(text) {}

    bool Value(JsonValue& value, int depth);
    bool Object(JsonValue& value, int depth);
    bool Array(JsonValue& value, int depth);
    bool String(std::string& out);
    bool Number(std::string& out);
    bool Literal(std::string_view word);
    bool Hex4(unsigned int& code);
    void Skip_Space();
    // Steps over `c` when it comes next.
    bool Accept(char c);
    bool Fail(const std::string& reason);

    std::string_view m_Text;
    std::size_t m_Pos = 0;
    std::string m_Error;
};

} // namespace ZarvicImage
