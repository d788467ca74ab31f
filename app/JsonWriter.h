#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ZarvicImage {

// Streams one JSON value (usually an object) to an output stream, indented by two spaces.
// Callers open and close containers in order; inside an object every value follows a Key.
//
//   JsonWriter json(std::cout);
//   json.Begin_Object().Field("count", 3).Key("size").Begin_Array().Value(726).Value(555)
//       .End_Array().End_Object();
//
// Doubles are written in their shortest exact form; NaN and infinities, which JSON cannot
// hold, become null. Strings are expected in UTF-8 and escaped as JSON requires.
// One_Line writes the whole value on one line ("JSON lines", one record per line).
class JsonWriter {
public:
    enum Layout { Indented, One_Line };

    explicit JsonWriter(std::ostream& out, Layout layout = Indented);

    JsonWriter& Begin_Object();
    JsonWriter& End_Object();
    JsonWriter& Begin_Array();
    JsonWriter& End_Array();
    JsonWriter& Key(std::string_view key);

    JsonWriter& Null();
    JsonWriter& Value(bool value);
    JsonWriter& Value(int value);
    JsonWriter& Value(unsigned int value);
    JsonWriter& Value(long value);
    JsonWriter& Value(unsigned long value);
    JsonWriter& Value(long long value);
    JsonWriter& Value(unsigned long long value);
    JsonWriter& Value(float value);
    JsonWriter& Value(double value);
    JsonWriter& Value(std::string_view value);
    JsonWriter& Value(const std::string& value) { return Value(std::string_view(value)); }
    JsonWriter& Value(const char* value) { return Value(std::string_view(value)); }

    template <class V>
    JsonWriter& Field(std::string_view key, const V& value)
    {
        Key(key);
        return Value(value);
    }

    // True once the outermost value is complete.
    bool is_Complete() const { return m_Done; }

    static std::string Escape(std::string_view text); // with the surrounding quotes

private:
    struct Level {
        bool is_object;
        bool empty;
    };

    void Before_Value();
    void After_Value();
    void Raw(std::string_view text);
    void Open(char bracket, bool is_object);
    void Close(char bracket, bool is_object);
    void New_Line();

    void Separator();

    std::ostream& m_Out;
    Layout m_Layout;
    std::vector<Level> m_Levels;
    bool m_HasKey = false;
    bool m_Done = false;
};

} // namespace ZarvicImage
