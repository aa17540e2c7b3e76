#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm {

// What the command line asks of the program: a document to open, or help or
// the version. It configures nothing: every run starts from the same
// defaults whatever it opens.
struct LaunchArguments {
    enum class Action { Run, ShowHelp, ShowVersion };
    Action action = Action::Run;
    std::optional<std::string> file;  // opened as Open opens it
};

// A command line the program does not accept; the message names what.
class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments (without the program name): nothing, one FILE,
// `-- FILE` for a name starting with '-', -h/--help or --version (which
// end the reading, as in quillmount-batch). Anything else throws LaunchError.
LaunchArguments parseLaunchArguments(const std::vector<std::string>& arguments);

std::string launchHelpText();

}  // namespace qm
