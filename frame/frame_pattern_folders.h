#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "frame/frame_styles.h"

namespace qm {

// The user's own frame patterns, kept out of the installed data folder:
// $XDG_DATA_HOME/quillmount/frame/user, or ~/.local/share/quillmount/frame/user
// when XDG_DATA_HOME is unset or not an absolute path. Nothing when neither
// it nor HOME says where that is.
std::optional<std::filesystem::path> userFramePatternFolder();

// The folders a style's patterns come from: its folder in the data folder,
// and for "User defined" the user's own folder after it.
std::vector<std::filesystem::path> framePatternFolders(const std::filesystem::path& dataDir,
                                                       const FrameStyle& style);

// The patterns of a style in the strip's order: every folder's pictures
// (by listCollection's rule) sorted together by name, as if in one folder.
// Two files of the same name are both listed, the data folder's first.
std::vector<std::filesystem::path> listFramePatterns(const std::filesystem::path& dataDir, const FrameStyle& style);

}  // namespace qm
