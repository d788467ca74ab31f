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

} // namespace ZarvicCli
