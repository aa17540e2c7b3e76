// The Mask page's preview: the build Apply would run, on a reduced copy of
// the picture, with the texture or background file shrunk alike.
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/resample.h"
#include "mask/mask_builder.h"
#include "mask/mask_page.h"

namespace qm {

namespace {

bool isFile(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<Image> MaskPage::previewOn(const ReducedCopy& reduced) {
    const auto maskFile = selectedMaskFile();
    if (!maskFile || !isFile(*maskFile)) return std::nullopt;
    const MaskOptions options = maskOptions();
    std::shared_ptr<const Image> mask;
    try {
        mask = previewMask_.read(*maskFile);
    } catch (const std::exception&) {
        return std::nullopt;  // Apply says what is wrong with the file
    }
    if (mask->empty()) return std::nullopt;

    // A tile that is missing or unreadable leaves the mask as the
    // background, as in Apply, which also says why.
    std::optional<std::filesystem::path> tileFile;
    if (options.background == MaskBackground::Texture && options.texture) tileFile = *options.texture;
    if (options.background == MaskBackground::File) tileFile = std::filesystem::path(options.backgroundFile);
    std::optional<Image> tile;
    if (tileFile && isFile(*tileFile)) {
        try {
            const auto full = previewTile_.read(*tileFile);
            if (!full->empty()) {
                const int width = std::max(1, int(std::lround(full->width() * reduced.scale)));
                const int height = std::max(1, int(std::lround(full->height() * reduced.scale)));
                tile = resample(*full, width, height, ResampleFilter::Triangle);
            }
        } catch (const std::exception&) {
        }
    }
    return composeMask(reduced.picture, *mask, options, tile ? &*tile : nullptr);
}

}  // namespace qm
