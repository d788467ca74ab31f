/*
 * Turns a manifest into rows of image options and then looks for file clashes between the rows.
 * Read sends each line that is neither blank nor a comment to Parse_Row, which passes the object's
 * members one by one through Apply_Member and the key table to the image option parser. A bad line
 * becomes a row with an Error, so the lines after it are still read. Check_Across_Rows works on
 * the finished list and tells rows apart by Index, which Read assigns and Parse_Row leaves at 0.
 */
#include "cli/BatchManifest.h"

#include "app/JsonReader.h"
#include "cli/Command.h"
#include "cli/ImageOptions.h"
#include "utils/QVByteOrderMark.h"
#include "utils/QVFileRoles.h"
#include "utils/QVInputFile.h"

#include <fstream>
#include <unordered_map>

namespace ZarvicCli {

namespace fs = std::filesystem;
using ZarvicImage::JsonReader;
using ZarvicImage::JsonValue;

namespace {

// The manifest's keys and the image options they stand for; "model" is image's MODEL.
struct Key {
    const char* name;
    const char* option;
    JsonValue::Kind kind;
    bool is_path;
};

// Apply_Member is driven by this table: the kind picks the branch and the type check, and is_path
// makes a value non-empty and folder-relative. The model row's option is not used, as that value
// is stored directly.
const Key kKeys[] = {
    {"model", "", JsonValue::String, true},
    {"out", "-o", JsonValue::String, true},
    {"view", "--view", JsonValue::String, true},
    {"light", "--light", JsonValue::String, true},
    {"mask", "--mask", JsonValue::String, true},
    {"size", "--size", JsonValue::String, false},
    {"difficulty", "--difficulty", JsonValue::String, false},
    {"mode", "--mode", JsonValue::String, false},
    {"seed", "--seed", JsonValue::Number, false},
    {"yaw", "--yaw", JsonValue::Number, false},
    {"pitch", "--pitch", JsonValue::Number, false},
    {"set", "--set", JsonValue::Array, false},
    {"report", "--report", JsonValue::Bool, false},
};

const Key* Find_Key(const std::string& name)
{
    for (const Key& key : kKeys)
        if (name == key.name)
            return &key;
    return nullptr;
}

std::string Known_Keys()
{
    std::string list;
    for (const Key& key : kKeys)
        list += (list.empty() ? "" : ", ") + std::string(key.name);
    return list;
}

// With folder "jobs", "a.obj" becomes "jobs/a.obj". An absolute path stays as written, and so does
// any path when the folder is empty, which is the case for a manifest named without a directory.
std::string Resolved_In(const fs::path& folder, const std::string& path)
{
    const fs::path p(path);
    return p.is_absolute() || folder.empty() ? path : (folder / p).string();
}

// A string value as an option would take it: no NUL (a file name would end there).
bool Text_Of(const JsonValue& value, const std::string& key, std::string& text,
             std::string& error)
{
    if (value.Text.find('\0') != std::string::npos) {
        error = "\"" + key + "\" holds a NUL character";
        return false;
    }
    text = value.Text;
    return true;
}

// One member of the row's object into the options; false with the reason.
bool Apply_Member(const std::string& name, const JsonValue& value, const fs::path& folder,
                  ZarvicImage::QVCImageJob::Options& o, std::string& error)
{
    const Key* key = Find_Key(name);
    if (!key) {
        error = "unknown key \"" + name + "\" (known: " + Known_Keys() + ")";
        return false;
    }
    // A seed may also come as a string of digits; the option parser checks it either way.
    const bool kind_ok = value.Type == key->kind ||
                         (key->kind == JsonValue::Number && value.Type == JsonValue::String);
    if (!kind_ok) {
        error = "\"" + name + "\" expects " + JsonValue::Kind_Name(key->kind) + ", got " +
                JsonValue::Kind_Name(value.Type);
        return false;
    }
    std::string text;
    // Has to exist before the first Parse_Image_Option call, because its Message() supplies the
    // error text when one of those calls returns false.
    Usage_Capture reason;
    bool ok = true;
    if (key->kind == JsonValue::Bool) {
        o.Report = value.Flag;
    } else if (key->kind == JsonValue::Array) {
        for (const JsonValue& item : value.Items) {
            if (item.Type != JsonValue::String) {
                error = "\"set\" expects a list of \"PATH=VALUE\" strings";
                return false;
            }
            if (!Text_Of(item, name, text, error))
                return false;
            // After one failed entry the && skips further parsing, but the loop still checks the
            // types of the remaining items, so a later non-string item decides the error.
            ok = ok && Parse_Image_Option(key->option, text, o);
        }
    } else {
        if (!Text_Of(value, name, text, error))
            return false;
        // Tested before the folder is joined on: "jobs" joined with an empty path gives "jobs/",
        // which would no longer look empty.
        if (key->is_path && text.empty()) {
            error = "\"" + name + "\" is empty";
            return false;
        }
        if (key->is_path)
            text = Resolved_In(folder, text);
        if (name == "model")
            o.Model = text;
        else
            ok = Parse_Image_Option(key->option, text, o);
    }
    if (!ok)
        error = reason.Message();
    return ok;
}

} // namespace

// Stops at the first member that fails, leaving Options partly filled, so Options count only while
// Error is empty. The required keys are checked after all members, since they may come in any
// order; "{}" reports the missing model first.
Batch_Manifest::Row Batch_Manifest::Parse_Row(const std::string& line, const fs::path& folder)
{
    Row row;
    JsonValue value;
    std::string error;
    if (!JsonReader::Parse(line, value, error)) {
        row.Error = "not a JSON object: " + error;
        return row;
    }
    if (value.Type != JsonValue::Object) {
        row.Error = std::string("a row is a JSON object, got ") + JsonValue::Kind_Name(value.Type);
        return row;
    }
    for (const auto& [name, member] : value.Members)
        if (!Apply_Member(name, member, folder, row.Options, row.Error))
            return row;
    if (row.Options.Model.empty())
        row.Error = "missing \"model\"";
    else if (row.Options.Output.empty())
        row.Error = "missing \"out\"";
    return row;
}

// The rows are cleared only once the file is open, so an earlier failure leaves the caller's list
// alone. A manifest with nothing but comments gives true and no rows.
bool Batch_Manifest::Read(const std::string& path, std::vector<Row>& rows, std::string& error)
{
    // Only a regular file: a device or a pipe given by mistake is never read.
    if (const std::string why = QVUtils::Input_File_Problem(path); !why.empty()) {
        error = "cannot read manifest '" + path + "': " + why;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read manifest '" + path + "'";
        return false;
    }
    const fs::path folder = fs::path(path).parent_path();
    rows.clear();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the '\r' of a CRLF ending; kept, it would make a blank line look like a
        // row.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The difference in size is the length of the mark, 3 bytes in UTF-8. It has to go before
        // the '#' test, or a comment on the first line would be parsed as JSON.
        if (number == 1)
            line.erase(0, line.size() - QVUtils::Without_Byte_Order_Mark(line).size());
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        Row row = Parse_Row(line, folder);
        row.Index = static_cast<int>(rows.size());
        row.Line = number;
        if (!row.Error.empty())
            row.Error = "line " + std::to_string(number) + ": " + row.Error;
        rows.push_back(std::move(row));
    }
    // The loop ends the same way at end of file and on a read error; bad() tells them apart.
    if (in.bad()) {
        error = "cannot read manifest '" + path + "'";
        return false;
    }
    return true;
}

// Works in two passes: the first gathers what every usable row reads, so the second can also catch
// an output that names an input of a later row. Rows that already have an Error take no part.
void Batch_Manifest::Check_Across_Rows(std::vector<Row>& rows)
{
    struct Owner {
        int row;
        std::string role;
    };
    std::vector<std::vector<QVUtils::QVCFileRole>> inputs(rows.size()), outputs(rows.size());
    // The first two rows that read a file: a row writing it may be one of them.
    std::unordered_map<std::string, std::vector<Owner>> read_by;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].Error.empty())
            continue;
        ZarvicImage::QVCImageJob::File_Roles(rows[i].Options, inputs[i], outputs[i]);
        for (const QVUtils::QVCFileRole& role : inputs[i]) {
            if (role.Path.empty())
                continue;
            std::vector<Owner>& readers = read_by[QVUtils::Resolved_Path(role.Path)];
            // Two different rows are enough to find a reader other than the writer. If rows 0, 3
            // and 5 read a file, 0 and 3 are kept: a write by row 0 finds 3, and one by row 5
            // finds 0.
            if (readers.size() < 2 && (readers.empty() || readers[0].row != rows[i].Index))
                readers.push_back({rows[i].Index, role.Role});
        }
    }
    // The pointer leads into read_by, which must not change while the result is in use; the second
    // pass only looks things up there.
    auto other_reader = [&read_by](const std::string& name, int row) -> const Owner* {
        const auto found = read_by.find(name);
        if (found == read_by.end())
            return nullptr;
        for (const Owner& reader : found->second)
            if (reader.row != row)
                return &reader;
        return nullptr;
    };
    std::unordered_map<std::string, Owner> written_by;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const QVUtils::QVCFileRole& role : outputs[i]) {
            // Error is tested again for each output, so a row keeps the first clash found.
            if (role.Path.empty() || !rows[i].Error.empty())
                continue;
            const std::string name = QVUtils::Resolved_Path(role.Path);
            // A row reading its own output is the row's own check's to report.
            if (const Owner* reader = other_reader(name, rows[i].Index)) {
                rows[i].Error = role.Role + " '" + role.Path + "' would overwrite the " +
                                reader->role + " of row " + std::to_string(reader->row);
                continue;
            }
            const auto written = written_by.find(name);
            if (written != written_by.end() && written->second.row != rows[i].Index) {
                rows[i].Error = role.Role + " '" + role.Path + "' is also the " +
                                written->second.role + " of row " +
                                std::to_string(written->second.row);
                continue;
            }
            // When a row names the same output twice, emplace keeps the entry already there.
            written_by.emplace(name, Owner{rows[i].Index, role.Role});
        }
    }
}

} // namespace ZarvicCli
