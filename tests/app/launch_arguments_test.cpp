/*
 * Feeds parseLaunchArguments two tables of command lines. Accepted ones must give the expected
 * action and optional file name; refused ones must throw a LaunchError whose text names the
 * argument at fault.
 */
#include <gtest/gtest.h>

#include "app/launch_arguments.h"

namespace qm {
namespace {

using Action = LaunchArguments::Action;

TEST(LaunchArguments, TakesOneFileOrHelpOrVersion) {
    // The rows expect "-" to be taken as a file, "--" to end option handling so a name starting
    // with a dash is still a file, and help to win over an unknown option that follows it.
    const struct { std::vector<std::string> arguments; Action action; std::optional<std::string> file; } cases[] = {
        {{}, Action::Run, std::nullopt},
        {{"holiday.jpg"}, Action::Run, "holiday.jpg"},
        {{"-"}, Action::Run, "-"},
        {{"--", "-odd name.png"}, Action::Run, "-odd name.png"},
        {{"--help"}, Action::ShowHelp, std::nullopt},
        {{"-h", "--bogus"}, Action::ShowHelp, std::nullopt},
        {{"--version"}, Action::ShowVersion, std::nullopt},
    };
    for (const auto& c : cases) {
        const LaunchArguments launch = parseLaunchArguments(c.arguments);
        EXPECT_EQ(launch.action, c.action);
        EXPECT_EQ(launch.file, c.file);
    }
}

TEST(LaunchArguments, RefusesEverythingElseNamingIt) {
    const struct { std::vector<std::string> arguments; const char* message; } cases[] = {
        {{"--zoom=200"}, "unknown option '--zoom=200'"},
        {{"-platform", "offscreen"}, "unknown option '-platform'"},
        {{"a.jpg", "b.jpg"}, "one file at a time: 'b.jpg' is one too many"},
        {{""}, "an empty file name"},
    };
    for (const auto& c : cases) {
        // Getting past the call means nothing was thrown, so the row's message reports what was
        // wrongly accepted.
        try {
            parseLaunchArguments(c.arguments);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const LaunchError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace qm
