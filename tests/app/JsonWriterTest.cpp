/*
 * Drives the JSON writer through its chained calls and compares the exact characters that reach
 * the stream. The cases cover indentation and empty containers, the spelling of numbers, and
 * string escaping. Values go out in call order, and a top-level value that is complete gets a
 * final newline.
 */
#include "app/JsonWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

using ZarvicImage::JsonWriter;

TEST(JsonWriter, NestsAndIndents)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.Begin_Object()
        .Field("name", "bunny")
        .Key("size").Begin_Array().Value(726).Value(555).End_Array()
        .Key("empty").Begin_Object().End_Object()
        .Key("none").Begin_Array().End_Array()
        .Key("nothing").Null()
        .End_Object();
    // The document counts as complete once the outermost object has been closed.
    EXPECT_TRUE(json.is_Complete());
    EXPECT_EQ(out.str(), "{\n"
                         "  \"name\": \"bunny\",\n"
                         "  \"size\": [\n"
                         "    726,\n"
                         "    555\n"
                         "  ],\n"
                         "  \"empty\": {},\n"
                         "  \"none\": [],\n"
                         "  \"nothing\": null\n"
                         "}\n");
}

TEST(JsonWriter, NumbersAreExactAndNonFiniteIsNull)
{
    struct Case {
        double value;
        const char* text;
    };
    // The shortest text that reads back as the same double is expected: 0.1 stays "0.1", while 0.1
    // + 0.2 needs 17 digits. JSON has no spelling for NaN or infinity, so these become null.
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0, "1"},
        {-0.0002, "-0.0002"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        // The stream is read after the temporary writer is gone, so the text must have reached it
        // by then.
        JsonWriter(out).Value(c.value);
        EXPECT_EQ(out.str(), std::string(c.text) + "\n");
    }
    std::ostringstream out;
    JsonWriter(out).Begin_Array().Value(2.5f).Value(-7).Value(4000000000u).Value(true).End_Array();
    EXPECT_EQ(out.str(), "[\n  2.5,\n  -7,\n  4000000000,\n  true\n]\n");
}

TEST(JsonWriter, EscapesStrings)
{
    EXPECT_EQ(JsonWriter::Escape("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonWriter::Escape("line\nnext\ttab\r"), "\"line\\nnext\\ttab\\r\"");
    // Control characters without a short escape take the four-digit form, while the UTF-8 bytes in
    // the next check pass through unchanged.
    EXPECT_EQ(JsonWriter::Escape(std::string("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
    EXPECT_EQ(JsonWriter::Escape("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
}
