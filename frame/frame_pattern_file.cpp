#include "frame/frame_pattern_file.h"

#include <exception>
#include <filesystem>

#include "codecs/header_size.h"
#include "codecs/registry.h"
#include "core/error.h"

namespace qm {

std::string missingPatternMessage(const std::string& path) {
    return fileMessage(path, "does not exist.");
}

PatternLoad loadFramePattern(const std::string& path, PatternOrigin origin) {
    const std::filesystem::path file(path);
    std::error_code ec;
    // A name that is there but neither a plain file nor a folder (a FIFO, a
    // device, a link loop) is not "missing": the reader below says what it is.
    const bool named = !path.empty() && std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found &&
                       !ec && !std::filesystem::is_directory(file, ec);
    if (!named || (origin == PatternOrigin::Collection && !std::filesystem::is_regular_file(file, ec))) {
        if (origin == PatternOrigin::Collection) return {};
        return {std::nullopt, missingPatternMessage(path)};
    }
    if (const auto size = codecs::pictureSizeFromHeader(file); size && size->width * size->height > kMaxPatternPixels) {
        return {std::nullopt, fileMessage(path, "is too large for a frame pattern (" + std::to_string(size->width) +
                                                    " x " + std::to_string(size->height) + " pixels; at most " +
                                                    std::to_string(kMaxPatternPixels / 1'000'000) + " megapixels).")};
    }
    std::string reason;
    try {
        Image pattern = codecs::readImage(file, {.keepAlpha = true});
        pattern.dropAlpha();
        if (!pattern.empty()) return {std::move(pattern), {}};
        reason = "the picture is empty";
    } catch (const Error& e) {
        reason = e.reason();  // the message names the file on its first line
    } catch (const std::exception& e) {
        reason = e.what();
    }
    return {std::nullopt, fileMessage(path, "could not be read as a picture (" + reason + ").")};
}

}  // namespace qm
