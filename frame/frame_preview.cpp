// The Frame page's preview: the frame Apply would build, on a reduced copy
// of the picture.
#include <exception>

#include "codecs/header_size.h"
#include "frame/frame_builder.h"
#include "frame/frame_page.h"
#include "frame/frame_pattern_file.h"

namespace qm {

std::optional<Image> FramePage::previewOn(const ReducedCopy& reduced) {
    const auto choice = patternChoice();
    if (!choice || choice->path.empty()) return std::nullopt;
    const std::filesystem::path file(choice->path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // A pattern Apply would refuse is not decoded for a preview either.
    if (const auto size = codecs::pictureSizeFromHeader(file); size && size->width * size->height > kMaxPatternPixels)
        return std::nullopt;
    try {
        const auto pattern = previewPattern_.read(file);
        if (pattern->empty()) return std::nullopt;
        return buildFramePreview(reduced.picture, reduced.scale, *pattern, frameOptions());
    } catch (const std::exception&) {
        return std::nullopt;  // Apply says what is wrong with the file
    }
}

}  // namespace qm
