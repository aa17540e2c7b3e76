/*
 * Checks where the user's own frame patterns are looked for, and which folders each frame style
 * searches, by setting HOME and XDG_DATA_HOME for the span of each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "frame/frame_pattern_folders.h"

namespace qm {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string, since the pointer getenv returns may not stay valid
    // once setenv changes the variable. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts back the saved value, or unsets the variable if it had none before.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FramePatternFolders, TheUsersFolderFollowsTheXdgDataHome) {
    // Only an absolute, non-empty XDG_DATA_HOME is used. Otherwise the folder falls back to
    // .local/share under HOME, and with neither variable set there is no folder.
    const struct { const char* dataHome; const char* home; std::optional<std::filesystem::path> folder; } cases[] = {
        {"/data/me", "/home/me", "/data/me/quillmount/frame/user"},
        {nullptr, "/home/me", "/home/me/.local/share/quillmount/frame/user"},
        {"", "/home/me", "/home/me/.local/share/quillmount/frame/user"},
        {"relative/path", "/home/me", "/home/me/.local/share/quillmount/frame/user"},  // not absolute: ignored
        {nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // Both variables are restored when each loop round ends, in reverse order of declaration.
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome), home("HOME", c.home);
        EXPECT_EQ(userFramePatternFolder(), c.folder);
    }
    const ScopedEnv dataHome("XDG_DATA_HOME", "/data/me");
    // findFrameStyle's result is dereferenced directly, so only known style names may be passed.
    const auto byStyle = [](const char* name) { return framePatternFolders("/opt/qm/data", *findFrameStyle(name)); };
    EXPECT_EQ(byStyle("wood"), (std::vector<std::filesystem::path>{"/opt/qm/data/frame/wood"}));
    // The user style searches the shipped user folder first and then the user's own one.
    EXPECT_EQ(byStyle("user"), (std::vector<std::filesystem::path>{"/opt/qm/data/frame/user",
                                                                    "/data/me/quillmount/frame/user"}));
}

}  // namespace
}  // namespace qm
