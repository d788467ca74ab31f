// zarvic params: the tree it prints, read back through a small JSON reader and compared with
// the class descriptions of a freshly built tree in this process.
#include "RunZarvic.h"

#include "param/QVCPropertyTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ZarvicImage;

namespace {

// --- a strict reader for the JSON the command writes ---------------------------------------

struct Json {
    // Tells which of the fields below holds the value; the others keep their defaults. A fresh
    // Json is Null, and the reader relies on that when it meets null.
    enum Type { Null, Bool, Number, String, Array, Object } type = Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;                       // Array
    // Pairs in a vector instead of a map, because Expect_Object compares the written order
    // position by position.
    std::vector<std::pair<std::string, Json>> members; // Object, in written order

    // Gives null for an absent key and for a value that is not an object, since its member list is
    // empty. The pointer leads into this Json and lasts only as long as it does.
    const Json* Find(const std::string& key) const
    {
        for (const auto& [name, value] : members)
            if (name == key)
                return &value;
        return nullptr;
    }
};

// A recursive descent reader: Value looks at one character, picks the form and calls itself for
// nested values, while all steps move the same m_Pos forward. The first false is passed straight
// up, which leaves m_Pos near the trouble for Position to report. The position is not reset, so a
// reader serves for one Read.
class Json_Reader {
public:
    explicit Json_Reader(const std::string& text) : m_Text(text) {}

    // The whole text must be one value (trailing blanks allowed).
    bool Read(Json& value)
    {
        if (!Value(value))
            return false;
        Blanks();
        // Refuses anything left behind a complete value, such as a second object or stray output.
        return m_Pos == m_Text.size();
    }
    std::size_t Position() const { return m_Pos; }

private:
    void Blanks()
    {
        while (m_Pos < m_Text.size() && std::string(" \t\r\n").find(m_Text[m_Pos]) != std::string::npos)
            ++m_Pos;
    }
    // Skips blanks even when the character does not match, but consumes nothing else then, so the
    // caller can try another character.
    bool Eat(char c)
    {
        Blanks();
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == c) {
            ++m_Pos;
            return true;
        }
        return false;
    }
    // Does not look at what follows the word. For truex the x stays unread, and the next Eat or
    // the end check in Read refuses it.
    bool Word(const char* word)
    {
        const std::string w(word);
        if (m_Text.compare(m_Pos, w.size(), w) != 0)
            return false;
        m_Pos += w.size();
        return true;
    }
    // Appends to out, so the caller passes an empty string. Text that ends before the closing
    // quote leaves the loop and fails.
    bool String_Value(std::string& out)
    {
        if (!Eat('"'))
            return false;
        while (m_Pos < m_Text.size()) {
            const char c = m_Text[m_Pos++];
            if (c == '"')
                return true;
            // JSON wants control characters escaped. The cast matters where char is signed: bytes
            // of UTF-8 letters would be negative there and be refused as well.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_Pos >= m_Text.size())
                return false;
            const char e = m_Text[m_Pos++];
            // The two strings run in parallel: the character at a place in the first stands for
            // the one at the same place in the second. An n is at index 5, and index 5 of meaning
            // is the newline.
            const std::string simple = "\"\\/bfnrt";
            const std::string meaning = "\"\\/\b\f\n\r\t";
            if (simple.find(e) != std::string::npos) {
                out += meaning[simple.find(e)];
            } else if (e == 'u' && m_Pos + 4 <= m_Text.size()) {
                out += static_cast<char>(std::strtol(m_Text.substr(m_Pos, 4).c_str(), nullptr, 16));
                m_Pos += 4;
            } else {
                return false;
            }
        }
        return false;
    }
    bool Number_Value(double& out)
    {
        const char* start = m_Text.c_str() + m_Pos;
        // strtod alone would be too generous, as it also takes leading blanks, +1, inf and nan. At
        // the end of the text start points to the terminating zero, which fails this test.
        if (*start != '-' && !(*start >= '0' && *start <= '9'))
            return false;
        char* end = nullptr;
        out = std::strtod(start, &end);
        m_Pos += static_cast<std::size_t>(end - start);
        return end != start;
    }
    // Expects a freshly made Json, because members and items are added to what is there and null
    // leaves the type alone.
    bool Value(Json& v)
    {
        Blanks();
        if (m_Pos >= m_Text.size())
            return false;
        const char c = m_Text[m_Pos];
        if (c == '{') {
            v.type = Json::Object;
            ++m_Pos;
            // The empty object is handled first because the loop demands a member on each round.
            // That also refuses a trailing comma: after {"a":1, the next round finds no opening
            // quote.
            if (Eat('}'))
                return true;
            do {
                std::string key;
                Json member;
                // The order of the three calls is the grammar itself, and || stops at the first
                // that fails.
                if (!String_Value(key) || !Eat(':') || !Value(member))
                    return false;
                v.members.emplace_back(std::move(key), std::move(member));
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            v.type = Json::Array;
            ++m_Pos;
            if (Eat(']'))
                return true;
            do {
                // The element is added first and then read in place; the nested call changes only
                // that element, so the reference to it stays valid.
                v.items.emplace_back();
                if (!Value(v.items.back()))
                    return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            v.type = Json::String;
            return String_Value(v.text);
        }
        if (Word("true") || Word("false")) {
            v.type = Json::Bool;
            // c was taken before Word moved the position on, so it still holds the first letter.
            v.boolean = c == 't';
            return true;
        }
        if (Word("null"))
            return true;
        v.type = Json::Number;
        return Number_Value(v.number);
    }

    // Only a reference, so the text has to outlive the reader, as it does in Parse.
    const std::string& m_Text;
    std::size_t m_Pos = 0;
};

// The words are spelled out here instead of being asked from the program's own code, so a renamed
// kind in the output shows up as a failure. Note "unsigned" for UInt and "colour" for Color.
const char* Kind_Name(QVEnumPropKind kind)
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
    return "?";
}

// Compares a written value with what the description reads from the object in this process.
void Expect_Value(const Json& json, const QVCPropertyInfo& p, const QVCPropertyObject& owner,
                  const std::string& path)
{
    // These two are written as null whatever the object holds, so the test returns before asking
    // for a value.
    if (p.is_Computed() || p.Kind() == QVEnumPropKind::Opaque) {
        EXPECT_EQ(json.type, Json::Null) << path;
        return;
    }
    const QVCPropValue v = p.Get(owner);
    switch (p.Kind()) {
    case QVEnumPropKind::Bool:
        ASSERT_EQ(json.type, Json::Bool) << path;
        EXPECT_EQ(json.boolean, std::get<bool>(v)) << path;
        break;
    case QVEnumPropKind::Int:
        ASSERT_EQ(json.type, Json::Number) << path;
        // A double holds each 32-bit integer exactly, so plain equality is right.
        EXPECT_EQ(json.number, std::get<int>(v)) << path;
        break;
    case QVEnumPropKind::UInt:
        ASSERT_EQ(json.type, Json::Number) << path;
        EXPECT_EQ(json.number, std::get<unsigned int>(v)) << path;
        break;
    case QVEnumPropKind::Float:
        ASSERT_EQ(json.type, Json::Number) << path;
        // The text is parsed as a double and must be narrowed before comparing. A float 0.1
        // written as 0.1 parses to a double that differs from the widened float, but narrowing
        // brings back the same float.
        EXPECT_EQ(static_cast<float>(json.number), std::get<float>(v)) << path;
        break;
    case QVEnumPropKind::Double:
        ASSERT_EQ(json.type, Json::Number) << path;
        EXPECT_EQ(json.number, std::get<double>(v)) << path; // written exactly
        break;
    case QVEnumPropKind::String:
        ASSERT_EQ(json.type, Json::String) << path;
        EXPECT_EQ(json.text, std::get<std::string>(v)) << path;
        break;
    case QVEnumPropKind::Color:
    case QVEnumPropKind::Enum:
        ASSERT_EQ(json.type, Json::String) << path;
        EXPECT_EQ(json.text, p.Value_Text(owner)) << path;
        break;
    // Not reached: Expect_Object descends into objects itself and opaque values have returned
    // above. They are listed to keep the switch complete.
    case QVEnumPropKind::Object:
    case QVEnumPropKind::Opaque: break;
    }
}

// Every property of the object's description, and nothing else, in declared order.
void Expect_Object(const Json& json, const QVCPropertyObject& object, const std::string& path)
{
    // A failed ASSERT leaves only the current function, so after a mismatch in a nested object the
    // caller still goes on with the properties next to it. The path in each message tells where
    // that was.
    ASSERT_EQ(json.type, Json::Object) << path;
    ASSERT_NE(json.Find("class"), nullptr) << path;
    EXPECT_EQ(json.Find("class")->text, object.Class_Info().Class_Name()) << path;
    ASSERT_NE(json.Find("text"), nullptr) << path;
    EXPECT_EQ(json.Find("text")->text, object.Display_Text()) << path;
    const Json* properties = json.Find("properties");
    ASSERT_NE(properties, nullptr) << path;
    const auto& described = object.Class_Info().Properties();
    // Equal sizes are what makes indexing both lists with i valid below; they also rule out extra
    // properties in the output.
    ASSERT_EQ(properties->members.size(), described.size()) << path;
    for (std::size_t i = 0; i < described.size(); ++i) {
        const QVCPropertyInfo& p = described[i];
        const std::string member = path + "." + p.Name();
        ASSERT_EQ(properties->members[i].first, p.Name()) << path;
        const Json& node = properties->members[i].second;
        ASSERT_EQ(node.type, Json::Object) << member;
        EXPECT_EQ(node.Find("kind")->text, Kind_Name(p.Kind())) << member;
        EXPECT_EQ(node.Find("type")->text, p.Type_Name()) << member;
        const Json* category = node.Find("category");
        // A property without a category is written as null, not as an empty string.
        if (p.Category().empty())
            EXPECT_EQ(category->type, Json::Null) << member;
        else
            EXPECT_EQ(category->text, p.Category()) << member;
        EXPECT_EQ(node.Find("read_only")->boolean, p.is_Read_Only()) << member;
        EXPECT_EQ(node.Find("hidden")->boolean, p.is_Hidden()) << member;
        // Settable needs both: a property may be writable and still have no text form that --set
        // could take.
        EXPECT_EQ(node.Find("settable")->boolean, !p.is_Read_Only() && p.accepts_Text()) << member;
        if (p.Kind() == QVEnumPropKind::Enum) {
            const Json* choices = node.Find("choices");
            ASSERT_NE(choices, nullptr) << member;
            ASSERT_EQ(choices->items.size(), p.Enum()->Items().size()) << member;
            for (std::size_t k = 0; k < choices->items.size(); ++k)
                EXPECT_EQ(choices->items[k].text, p.Enum()->Items()[k].Name) << member;
        }
        if (p.Kind() == QVEnumPropKind::Object) {
            // A nested object has no "value" of its own. Its class, text and properties stand in
            // the same node as kind and type, so the node itself is passed on.
            Expect_Object(node, *p.Nested(object), member);
        } else {
            ASSERT_NE(node.Find("value"), nullptr) << member;
            Expect_Value(*node.Find("value"), p, object, member);
        }
    }
}

void Expect_Tree(const Json& json, const QVCPropertyTree& tree)
{
    ASSERT_EQ(json.type, Json::Object);
    const auto& roots = tree.Paths().Roots();
    // Checked before the loop so that a missing root ends the comparison instead of reading past
    // the members.
    ASSERT_EQ(json.members.size(), roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        EXPECT_EQ(json.members[i].first, roots[i].Name);
        Expect_Object(json.members[i].second, *roots[i].Object, roots[i].Name);
    }
}

Json Parse(const std::string& text)
{
    Json json;
    Json_Reader reader(text);
    // Not fatal, because a function that returns a value cannot use ASSERT. On failure the caller
    // gets what was read so far, and its own checks go on from there.
    EXPECT_TRUE(reader.Read(json)) << "not JSON at offset " << reader.Position();
    return json;
}

// Every described path of the tree, depth first.
void Collect_Paths(const QVCPropertyObject& object, const std::string& path, std::vector<std::string>& out)
{
    for (const QVCPropertyInfo& p : object.Class_Info().Properties()) {
        const std::string member = path + "." + p.Name();
        // The parent goes in before its children, which is the order the text listing must have.
        out.push_back(member);
        if (p.Kind() == QVEnumPropKind::Object)
            Collect_Paths(*p.Nested(object), member, out);
    }
}

} // namespace

TEST(CmdParams, JsonHoldsEveryDescribedPropertyWithItsDefault)
{
    const Zarvic_Result r = Run_Zarvic("params --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // The expected defaults come from building the same tree here, so a changed default needs no
    // edit in this test.
    const QVCPropertyTree fresh;
    Expect_Tree(Parse(r.out), fresh);
}

TEST(CmdParams, JsonShowsTheTreeAfterSettings)
{
    // Both spellings, --set X and --set=X, are used on purpose in one command, along with --json.
    const Zarvic_Result r = Run_Zarvic(
        "params --json --set MeshParam.Sample.Importance.Density=80 --set=ZIParam.Difficulty=Hard "
        "--set MeshParam.Decal.Jitter_Range=0.1,0.3 --set MeshParam.Sample.Random.Density=150 "
        "--set 'MeshProp.Render_Color.Mesh_Color=10,20,30'");
    ASSERT_EQ(r.status, 0) << r.err;
    QVCPropertyTree expected;
    std::string error;
    // The same settings in the same order as on the command line, since one setting can change
    // other properties too.
    for (const char* s : {"MeshParam.Sample.Importance.Density=80", "ZIParam.Difficulty=Hard",
                          "MeshParam.Decal.Jitter_Range=0.1,0.3", "MeshParam.Sample.Random.Density=150",
                          "MeshProp.Render_Color.Mesh_Color=10,20,30"})
        ASSERT_TRUE(expected.Paths().Apply(s, error)) << error;
    const Json json = Parse(r.out);
    Expect_Tree(json, expected);

    // Spot checks that do not go through the descriptions at all.
    const Json& random =
        *json.Find("MeshParam")->Find("properties")->Find("Sample")->Find("properties")->Find("Random");
    // 150 was asked for and 100 is stored, so the value is held to a limit. Expect_Tree could not
    // notice a lost limit, because both trees would then show 150.
    EXPECT_EQ(random.Find("properties")->Find("Density")->Find("value")->number, 100);
    EXPECT_EQ(random.Find("properties")->Find("Cur_Ratio")->Find("value")->number, 0.1);
    const Json& zi = *json.Find("ZIParam")->Find("properties");
    // No setting above names this density; it follows from choosing Hard.
    EXPECT_EQ(zi.Find("Density")->Find("value")->number, 70);
    EXPECT_EQ(zi.Find("Difficulty")->Find("value")->text, "Hard");
}

TEST(CmdParams, TextListsEveryPathWithItsValue)
{
    const Zarvic_Result r = Run_Zarvic("params");
    ASSERT_EQ(r.status, 0) << r.err;
    // Each line starts, after its indentation, with a root name or a full path.
    std::vector<std::string> shown;
    std::size_t start = 0;
    while (start < r.out.size()) {
        const std::size_t end = r.out.find('\n', start);
        const std::string line = r.out.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(' ');
        // find_first_of stops at either character, a colon or a blank. "  ZIParam.Difficulty =
        // Easy" is cut at the blank and "  MeshParam.Decal.Jitter_Range: 0,0.4" at the colon,
        // leaving the bare path both times.
        const std::size_t last = line.find_first_of(": ", first);
        shown.push_back(line.substr(first, last - first));
        start = end + 1;
    }
    const QVCPropertyTree fresh;
    std::vector<std::string> paths;
    for (const QVCPropertyPath::Root& root : fresh.Paths().Roots()) {
        paths.push_back(root.Name);
        Collect_Paths(*root.Object, root.Name, paths);
    }
    // Comparing the full lists catches a path that is missing, extra, doubled or out of order.
    EXPECT_EQ(shown, paths);
    // These lines fix the layout: two blanks, path, value, type in parentheses, then the category
    // in brackets. The newline right after (int) shows that a property without a category gets no
    // brackets.
    EXPECT_NE(r.out.find("  MeshParam.Sample.Importance.Density = 100  (int)\n"), std::string::npos);
    EXPECT_NE(r.out.find("  MeshParam.Decal.Jitter_Range: 0,0.4  (QVCRange)  [Jitter]\n"), std::string::npos);
    EXPECT_NE(r.out.find("  MeshProp.Name = \" \"  (string, read-only)  [Mesh Info]\n"), std::string::npos);
    EXPECT_NE(r.out.find("  ZIParam.Difficulty = Easy  (QVEnumDifficulty {Easy, Medium, Hard})  [Difficulty]\n"),
              std::string::npos);
}

TEST(CmdParams, BadSettingsExitTwoNamingPathAndType)
{
    struct Case {
        const char* args;
        // Each part has to occur somewhere in the message; their order is free.
        std::vector<const char*> message_parts;
    };
    // The path cases fail at a deeper level and at the root. Vertex_Number is refused although 3
    // is a proper int, so being read-only is enough. The last ones are faults of the command line
    // itself: no equals sign, --set without an argument, and an option that does not exist.
    const Case cases[] = {
        {"--set MeshParam.Sample.Foo=1", {"'MeshParam.Sample.Foo'", "unknown property path"}},
        {"--set Nowhere.Density=1", {"'Nowhere.Density'", "unknown property path"}},
        {"--set MeshProp.Vertex_Number=3", {"'MeshProp.Vertex_Number'", "read-only", "int"}},
        {"--set MeshParam.Decal.Jitter_Scale=1", {"'MeshParam.Decal.Jitter_Scale'", "read-only", "double"}},
        {"--set MeshParam.Sample.Importance.Density=many",
         {"'MeshParam.Sample.Importance.Density'", "expected int"}},
        {"--set ZVParam.Difficulty=Extreme", {"'ZVParam.Difficulty'", "QVEnumDifficulty", "Easy, Medium, Hard"}},
        {"--set AppParam.Fix_Rand=maybe", {"'AppParam.Fix_Rand'", "expected bool"}},
        {"--set MeshParam.Decal.Imptn_Range=1", {"'MeshParam.Decal.Imptn_Range'", "QVCRange (MIN,MAX)"}},
        {"--set ZIParam.Density", {"'ZIParam.Density'", "PATH=VALUE"}},
        {"--json --set", {"--set"}},
        {"--bogus", {"--bogus"}},
    };
    for (const Case& c : cases) {
        const Zarvic_Result r = Run_Zarvic(std::string("params ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // Nothing may be printed before the arguments have been checked, so a failed call leaves
        // no partial tree for a script to read.
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        for (const char* part : c.message_parts)
            EXPECT_NE(r.err.find(part), std::string::npos) << c.args << ": " << r.err;
    }
}
