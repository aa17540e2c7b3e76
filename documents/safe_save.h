#pragma once
#include <filesystem>

#include "codecs/metadata.h"
#include "codecs/save_options.h"
#include "core/image.h"

namespace qm {

enum class KeepBackup { No, IfNoneExists };

// Writes `image` to `target` with the writer its extension selects, through
// the save pipeline the batch tool uses too (codecs/atomic_file.h): the new
// file is complete under a temporary name before the previous file is
// renamed to its backup name (when asked and no backup exists yet; an
// existing backup is never replaced) and the new file takes its place. A
// symbolic link stays: the file it points to is replaced, and the backup is
// made beside that file. On any failure the previous file stays where and
// as it was, and qm::Error says what went wrong, naming the target.
// `metadata` goes into formats that hold it, as options.metadata says.
void saveImageFile(const Image& image, const std::filesystem::path& target, const codecs::SaveOptions& options,
                   KeepBackup backup, const codecs::Metadata& metadata = {});

// Throws qm::Error naming `target` when no writer serves its extension.
void requireWriter(const std::filesystem::path& target);

}  // namespace qm
