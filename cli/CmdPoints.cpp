// zarvic points: the tile sampler over a constant importance; prints how many points it
// places and optionally writes them.
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "sampling/OrvekSampler_Quasisampler.h"
#include "utils/QVAtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace ZarvicCli {
namespace {

// Importances from 5,702,887 on would need codes longer than 32 bits.
constexpr long kMaxImportance = 5702886;
// Each level multiplies the tiles of the uniform pass by about 2.6 (level 14: ~2 million).
constexpr long kMaxLevel = 14;
constexpr long kDefaultLevel = 10;

// Gives the sampler the same importance wherever it asks, so the position of a query has no
// influence on the answer.
class Constant_Importance : public OrvekSampler::Quasisampler {
public:
    Constant_Importance(double w, double h, unsigned int importance)
        : Quasisampler(w, h), m_Importance(importance) {}
    unsigned int getImportanceAt(OrvekSampler::Point2D) override { return m_Importance; }

private:
    unsigned int m_Importance;
};

std::string Json_String(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Writes one "x y" line per point. Seventeen significant digits are enough to read the same double
// back.
std::string Points_Text(const std::vector<OrvekSampler::Point2D>& points)
{
    std::string text;
    // An estimate that saves reallocations, not a limit; the string still grows if the lines are
    // longer.
    text.reserve(points.size() * 48);
    // A double printed with %.17g takes at most 24 characters, so two of them with the space, the
    // newline and the final zero need 51.
    char line[64];
    for (const OrvekSampler::Point2D& p : points) {
        std::snprintf(line, sizeof line, "%.17g %.17g\n", p.x, p.y);
        text += line;
    }
    return text;
}

int Run_Points(const Args& args)
{
    // Zero is an importance the option accepts, so -1 marks that none was given.
    long importance = -1, level = kDefaultLevel;
    int width = 0, height = 0;
    std::string output;
    bool json = false;
    Arg_Cursor cursor(args);
    while (!cursor.Done()) {
        const std::string option = cursor.Take();
        // The one option without a value is dealt with first; whatever passes the name check below
        // can then take its value in one place.
        if (option == "--json") {
            json = true;
            continue;
        }
        // The name is checked before a value is taken, so a mistyped last option is reported as
        // unknown rather than as lacking a value.
        if (option != "--importance" && option != "--size" && option != "--level" && option != "-o")
            return Usage_Error("points: unknown option '" + option + "'");
        auto value = cursor.Next_Value(option);
        if (!value)
            return EXIT_USAGE;
        bool ok = true;
        if (option == "--importance")
            ok = Parse_Int(option, *value, 0, kMaxImportance, importance);
        else if (option == "--size")
            ok = Parse_Size(option, *value, width, height);
        else if (option == "--level")
            ok = Parse_Int(option, *value, 0, kMaxLevel, level);
        else if (value->empty())
            return Usage_Error("-o needs a file name");
        else
            output = *value;
        if (!ok)
            return EXIT_USAGE;
    }
    if (importance < 0)
        return Usage_Error("points: missing --importance I");
    if (width == 0)
        return Usage_Error("points: missing --size WxH");

    Constant_Importance sampler(width, height, static_cast<unsigned int>(importance));
    const std::vector<OrvekSampler::Point2D> points =
        sampler.getSamplingPoints(static_cast<unsigned int>(level));

    // The file is written before anything goes to standard output, so a failed write ends with an
    // error and no count or JSON.
    if (!output.empty()) {
        std::string error;
        if (!QVUtils::Write_File_Atomically(output, Points_Text(points), &error)) {
            std::cerr << "QVUtils::Write_File_Atomically: " << error << "\n";
            return EXIT_FAILED;
        }
    }

    if (json) {
        const double longer = std::max(width, height);
        // A tenth of the importance, scaled by the share of the picture in a square on its longer
        // side. Importance 1000 at 200x100 gives 100 * 20000 / 40000 = 50. The double operands
        // keep the division by ten from truncating and the products from overflowing an int.
        const double expected = importance / 10.0 * width * height / (longer * longer);
        std::ostringstream out;
        out << "{\"count\": " << points.size() << ", \"width\": " << width
            << ", \"height\": " << height << ", \"importance\": " << importance
            << ", \"level\": " << level << ", \"expected\": " << expected
            << ", \"output\": " << (output.empty() ? "null" : Json_String(output)) << "}\n";
        std::cout << out.str();
    } else {
        std::cout << points.size() << "\n";
    }
    return EXIT_DONE;
}

const Command_Registration registration{
    {"points",
     "points --importance I --size WxH [--level L] [-o FILE] [--json]   tile-sampler points over a "
     "constant importance I (L: uniform subdivision passes before the adaptive ones, default 10)",
     Run_Points}};

} // namespace
} // namespace ZarvicCli
