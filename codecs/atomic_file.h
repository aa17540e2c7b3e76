#pragma once
#include <filesystem>
#include <functional>

#include "codecs/byte_sink.h"

// The one way files are saved, by the window and the batch tool alike: the
// new content goes to a temporary file beside the target and replaces it
// only when complete, so a failure (full disk, a killed process, a writer
// that refuses the picture) never leaves a damaged file in place of a good
// one.
namespace qm::codecs {

// The name under which the previous file is kept, for a given file.
using BackupName = std::function<std::filesystem::path(const std::filesystem::path& file)>;

// Runs `produce` on a sink writing the temporary file, then moves it into
// place. A symbolic link is followed: the file it points to is replaced and
// the link stays. A replaced file keeps its permissions, and its owner and
// group where the saver may set them. When `backup` is given and no file
// of its name exists yet, the previous file is renamed to it first (an
// existing backup is never replaced). Throws qm::Error "<path>: <reason>";
// the previous file is then as it was.
void writeFileAtomically(const std::filesystem::path& path, const std::function<void(ByteSink&)>& produce,
                         const BackupName& backup = {});

// Renames `from` to `to` unless something named `to` exists. Returns false
// when it exists; throws qm::Error on any other failure.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace qm::codecs
