#pragma once

#include "cli/Command.h"
#include "param/QVEnums.h"

#include <optional>
#include <string>

namespace ZarvicCli {

// Small helpers shared by the commands' option parsers. Each returns false after printing a
// one-line reason, so a parser can `return Usage_Error(...)`-style bail out.
bool Parse_Double(const std::string& option, const std::string& text, double& out);
bool Parse_Int(const std::string& option, const std::string& text, long min, long max,
               long& out);
// "WxH" with both sides in least..16384.
bool Parse_Size(const std::string& option, const std::string& text, int& width, int& height,
                long least = 1);

// "easy", "medium" or "hard" for --difficulty.
bool Parse_Difficulty_Name(const std::string& text, ZarvicImage::QVEnumDifficulty& out);

// --difficulty into a job's options (Difficulty and Has_Difficulty).
template <class Options>
bool Parse_Difficulty_Option(const std::string& text, Options& o)
{
    o.Has_Difficulty = Parse_Difficulty_Name(text, o.Difficulty);
    return o.Has_Difficulty;
}

// --seed: 0 to 4294967295.
bool Parse_Seed(const std::string& option, const std::string& text, unsigned int& out);

// The value options image and video share (-o, --view, --light, --set, --difficulty,
// --seed) into a job's options. False when `option` is none of them; else `ok` says whether
// the value was good (a reason was printed when not).
template <class Options>
bool Parse_Shared_Option(const std::string& option, const std::string& value, Options& o,
                         bool& ok)
{
    ok = true;
    if (option == "-o")
        o.Output = value;
    else if (option == "--view")
        o.View_File = value;
    else if (option == "--light")
        o.Light_File = value;
    else if (option == "--set")
        o.Settings.push_back(value);
    else if (option == "--difficulty")
        ok = Parse_Difficulty_Option(value, o);
    else if (option == "--seed")
        ok = Parse_Seed(option, value, o.Seed);
    else
        return false;
    return true;
}

// Walks an argument list: `Next_Value` returns the value of an option that takes one.
// For a command that takes file names, a "--" where an option could stand ends the options:
// it is skipped, and every argument after it is a file name, even "-x.obj" or "--json".
class Arg_Cursor {
public:
    enum Operands { No_Operands, With_Operands };

    explicit Arg_Cursor(const Args& args, Operands operands = No_Operands)
        : m_Args(args), m_Operands(operands == With_Operands) {}
    bool Done() const { return Next_Index() >= m_Args.size(); }
    const std::string& Take();
    // The value after the option just taken; prints a reason and returns nullopt when absent.
    std::optional<std::string> Next_Value(const std::string& option);
    // Whether the argument just taken is a file name rather than an option ("-" alone is a
    // file name, as in other programs).
    bool Is_Operand(const std::string& arg) const;

private:
    std::size_t Next_Index() const;

    const Args& m_Args;
    bool m_Operands;
    bool m_Options_Ended = false;
    std::size_t m_Index = 0;
};

} // namespace ZarvicCli
