/*
 * Turns option text into checked values and walks an argument list. The parsers store a result
 * only after every check has passed; otherwise they report through Usage_Error and return false.
 * The cursor's state is its index and whether "--" has been passed. Callers ask Done before Take,
 * then classify the argument just taken or fetch its value, since Take may change how arguments
 * are classified.
 */
#include "cli/CliArgs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ZarvicCli {

bool Parse_Double(const std::string& option, const std::string& text, double& out)
{
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // Empty text needs its own test because there *end is '\0' too. The finite test refuses "inf"
    // and "nan", which strtod accepts.
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
        Usage_Error(option + " expects a number, got '" + text + "'");
        return false;
    }
    out = v;
    return true;
}

bool Parse_Int(const std::string& option, const std::string& text, long min, long max,
               long& out)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < min || v > max) {
        Usage_Error(option + " expects an integer from " + std::to_string(min) + " to " +
                    std::to_string(max) + ", got '" + text + "'");
        return false;
    }
    out = v;
    return true;
}

bool Parse_Seed(const std::string& option, const std::string& text, unsigned int& out)
{
    long seed = 0;
    if (!Parse_Int(option, text, 0, 4294967295L, seed))
        return false;
    out = static_cast<unsigned int>(seed);
    return true;
}

bool Parse_Size(const std::string& option, const std::string& text, int& width, int& height,
                long least)
{
    // Splits at the first x: "800x600" gives 800 and 600, while "8x6x4" fails because "6x4" is no
    // integer.
    auto x = text.find_first_of("xX");
    long w = 0, h = 0;
    if (x == std::string::npos) {
        Usage_Error(option + " expects WIDTHxHEIGHT, got '" + text + "'");
        return false;
    }
    if (!Parse_Int(option + " width", text.substr(0, x), least, 16384, w) ||
        !Parse_Int(option + " height", text.substr(x + 1), least, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Where the next option or file name is: past a "--" that ends the options.
std::size_t Arg_Cursor::Next_Index() const
{
    // Only the first "--" is skipped; a second one is a file name.
    const bool ends = m_Operands && !m_Options_Ended && m_Index < m_Args.size() &&
                      m_Args[m_Index] == "--";
    return ends ? m_Index + 1 : m_Index;
}

const std::string& Arg_Cursor::Take()
{
    // For the arguments "--", "--json" this is index 1, so "--json" is returned and the options
    // count as ended. Done must be false before the call.
    const std::size_t next = Next_Index();
    m_Options_Ended = m_Options_Ended || next != m_Index;
    m_Index = next + 1;
    return m_Args[next];
}

bool Arg_Cursor::Is_Operand(const std::string& arg) const
{
    // An empty argument is an operand as well, and the size test keeps arg[0] from being looked at
    // for it.
    return m_Options_Ended || arg.size() < 2 || arg[0] != '-';
}

std::optional<std::string> Arg_Cursor::Next_Value(const std::string& option)
{
    // A value is taken as it is, even "--".
    if (m_Index >= m_Args.size()) {
        Usage_Error(option + " needs a value");
        return std::nullopt;
    }
    return m_Args[m_Index++];
}

bool Parse_Difficulty_Name(const std::string& text, ZarvicImage::QVEnumDifficulty& out)
{
    using ZarvicImage::QVEnumDifficulty;
    static const std::pair<const char*, QVEnumDifficulty> names[] = {
        {"easy", QVEnumDifficulty::Easy},
        {"medium", QVEnumDifficulty::Medium},
        {"hard", QVEnumDifficulty::Hard}};
    for (const auto& [name, value] : names)
        if (text == name) {
            out = value;
            return true;
        }
    Usage_Error("--difficulty expects easy, medium or hard, got '" + text + "'");
    return false;
}

} // namespace ZarvicCli
