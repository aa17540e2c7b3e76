/*
 * Finds where a frame style's pattern pictures live and lists them as one sorted run.
 * userFramePatternFolder works out the user's own folder from the environment. framePatternFolders
 * adds that folder after the style's data folder, and only for the "user" style. listFramePatterns
 * gathers the pictures from each of those folders and sorts them together by name.
 */
#include "frame/frame_pattern_folders.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/collection.h"

namespace qm {

std::optional<std::filesystem::path> userFramePatternFolder() {
    const std::filesystem::path subFolder = std::filesystem::path("quillmount") / "frame" / "user";
    // A relative XDG_DATA_HOME is ignored rather than joined, so the lookup falls through to HOME,
    // and an empty HOME gives nothing.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && std::filesystem::path(dataHome).is_absolute())
        return dataHome / subFolder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / subFolder;
    return std::nullopt;
}

std::vector<std::filesystem::path> framePatternFolders(const std::filesystem::path& dataDir,
                                                       const FrameStyle& style) {
    std::vector<std::filesystem::path> folders{frameStyleFolder(dataDir, style)};
    if (std::string_view(style.folder) == "user") {
        if (auto own = userFramePatternFolder()) folders.push_back(std::move(*own));
    }
    return folders;
}

std::vector<std::filesystem::path> listFramePatterns(const std::filesystem::path& dataDir, const FrameStyle& style) {
    std::vector<std::filesystem::path> patterns;
    for (const auto& folder : framePatternFolders(dataDir, style)) {
        const auto found = listCollection(folder);
        patterns.insert(patterns.end(), found.begin(), found.end());
    }
    // stable_sort keeps files of equal name in folder order, so the data folder's copy stays ahead
    // of the user's own.
    std::stable_sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) {
        return naturalLess(a.filename().string(), b.filename().string());
    });
    return patterns;
}

}  // namespace qm
