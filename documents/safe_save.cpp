/*
 * Saves an image after first checking that a writer exists for the target's extension.
 * requireWriter throws before anything is written. saveImageFile then hands the image to
 * codecs::writeImage, with a backup name only when one is requested, and prefixes any Error it
 * gets.
 */
#include "documents/safe_save.h"

#include <string>

#include "codecs/registry.h"
#include "core/error.h"
#include "documents/save_name.h"

namespace qm {

void requireWriter(const std::filesystem::path& target) {
    // A missing format and a format without an encoder are refused alike. The message separates a
    // name with no extension from an extension that cannot be written.
    const codecs::Format* format = codecs::formatForPath(target);
    if (format && format->encode) return;
    const std::string extension = target.extension().string();
    throw Error("Could not save " + target.string() + ": " +
                (extension.empty() ? std::string("the name has no extension to choose a format by")
                                   : "pictures cannot be written as \"" + extension + "\" files") +
                ".\nNothing was written; choose another kind of file.");
}

void saveImageFile(const Image& image, const std::filesystem::path& target, const codecs::SaveOptions& options,
                   KeepBackup backup, const codecs::Metadata& metadata) {
    requireWriter(target);
    try {
        codecs::writeImage(image, target, options,
                           backup == KeepBackup::IfNoneExists ? codecs::BackupName(backupPath) : codecs::BackupName(),
                           metadata);
    } catch (const Error& error) {
        // Every failure reaching the caller starts with "Could not save ".
        throw Error(std::string("Could not save ") + error.what());
    }
}

}  // namespace qm
