#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qm::codecs {

struct PictureSize {
    std::int64_t width = 0, height = 0;
};

// The size a picture file declares in its header, read without decoding
// anything (a few bytes; for JPEG, the markers up to the frame header). Knows
// PNG, JPEG, GIF and BMP by their content; none for any other file, or one
// whose header is cut short.
std::optional<PictureSize> pictureSizeFromHeader(const std::filesystem::path& path);

}  // namespace qm::codecs
