#pragma once
// Working rules for everyone changing this code: CONTRIBUTING.md (original work only, lean
// honest tests, commit only your own paths).

#include <string>
#include <vector>

namespace ZarvicCli {

// Exit statuses of the zarvic command.
enum Exit_Code { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

using Args = std::vector<std::string>;

// One subcommand. Each command file registers itself with a static Command_Registration,
// so adding a command never touches the dispatcher.
struct Command {
    std::string name;
    std::string synopsis; // one usage line, shown by --help
    int (*run)(const Args& args);
};

const std::vector<Command>& Commands();

struct Command_Registration {
    explicit Command_Registration(Command command);
};

// Prints "zarvic: <message>" on stderr and returns EXIT_USAGE.
int Usage_Error(const std::string& message);

// While one is alive, Usage_Error keeps the first message here instead of printing it: for a
// caller that reports the reason its own way (a row of a batch in its result line).
class Usage_Capture {
public:
    Usage_Capture();
    ~Usage_Capture();
    Usage_Capture(const Usage_Capture&) = delete;
    Usage_Capture& operator=(const Usage_Capture&) = delete;
    const std::string& Message() const { return m_Message; }

private:
    friend int Usage_Error(const std::string& message);
    Usage_Capture* m_Outer;
    std::string m_Message;
};

} // namespace ZarvicCli
