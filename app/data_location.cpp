/*
 * Picks the data folder by checking two candidate directories in turn.
 */
#include "app/data_location.h"

namespace qm {

std::filesystem::path findDataDir(const std::filesystem::path& executableDir) {
    // With the error code, a failed check counts as "not a folder" instead of throwing.
    std::error_code ec;
    const auto beside = executableDir / "data";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    const auto installed = (executableDir / QUILLMOUNT_DATA_FROM_BINDIR).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return beside;
}

}  // namespace qm
