/*
 * Reads the command line into one action and at most one file, and supplies the usage text.
 */
#include "app/launch_arguments.h"

namespace qm {

LaunchArguments parseLaunchArguments(const std::vector<std::string>& arguments) {
    LaunchArguments launch;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A lone "-" is too short to be an option and is taken as a file name; after "--", every
        // argument is a file name.
        if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "-h" || argument == "--help") {
                // Help and version return at once, dropping any file read so far and ignoring
                // later arguments.
                return {LaunchArguments::Action::ShowHelp, {}};
            } else if (argument == "--version") {
                return {LaunchArguments::Action::ShowVersion, {}};
            } else {
                throw LaunchError("unknown option '" + argument + "'");
            }
            continue;
        }
        // Example: "a.png b.png" fails on b.png, while "-- -x.png" opens "-x.png".
        if (launch.file) throw LaunchError("one file at a time: '" + argument + "' is one too many");
        // An empty argument fails the size test above, so it arrives here.
        if (argument.empty()) throw LaunchError("an empty file name");
        launch.file = argument;
    }
    return launch;
}

std::string launchHelpText() {
    return "usage: quillmount [FILE]\n"
           "Dresses up photographs with picture frames, shaped masks, borders and shadows.\n"
           "  FILE         a picture to open, as File > Open opens it\n"
           "  -h, --help   show this text\n"
           "  --version    show the version\n"
           "quillmount-batch does the same work on many files from the command line.\n";
}

}  // namespace qm
