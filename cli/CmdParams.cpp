// zarvic params: the parameter and property objects of an application with their defaults,
// optionally after --set settings.
#include "app/JsonWriter.h"
#include "param/QVCPropertyTree.h"
#include "app/QVCPropertyWriter.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"

#include <iostream>
#include <string>
#include <vector>

namespace ZarvicCli {
namespace {

// The settings are collected while the options are read and applied together afterwards, so an
// unknown option anywhere on the line ends the run before a tree is built or anything is printed.
int Run_Params(const Args& args)
{
    bool json = false;
    std::vector<std::string> settings;
    Arg_Cursor cursor(args);
    while (!cursor.Done()) {
        const std::string option = cursor.Take();
        if (option == "--json") {
            json = true;
        } else if (option == "--set") {
            auto value = cursor.Next_Value(option);
            if (!value)
                return EXIT_USAGE;
            settings.push_back(*value);
        } else if (option.rfind("--set=", 0) == 0) {
            // The prefix "--set=" is six characters long, so "--set=a=1" yields "a=1": only the
            // first equals sign belongs to the option. A bare "--set=" passes on an empty setting.
            settings.push_back(option.substr(6));
        } else {
            return Usage_Error("params: unknown option '" + option + "'");
        }
    }

    ZarvicImage::QVCPropertyTree tree;
    std::string error;
    if (!tree.Paths().Apply(settings, error))
        return Usage_Error(error);

    if (json) {
        ZarvicImage::JsonWriter writer(std::cout);
        ZarvicImage::QVCPropertyWriter::Write_Json(writer, tree.Paths());
    } else {
        ZarvicImage::QVCPropertyWriter::Write_Text(std::cout, tree.Paths());
    }
    // A write error that the stream has recorded by now gives a failure status instead of success.
    return std::cout ? EXIT_DONE : EXIT_FAILED;
}

const Command_Registration registration{
    {"params",
     "params [--json] [--set PATH=VALUE]...   the parameter and property tree with its values",
     Run_Params}};

} // namespace
} // namespace ZarvicCli
