/*
 * Holds one decoded picture and reuses it while the path, size and modification time all match.
 */
#include "codecs/cached_picture_file.h"

#include "codecs/registry.h"

namespace qm::codecs {

std::shared_ptr<const Image> CachedPictureFile::read(const std::filesystem::path& path) {
    std::error_code sizeError, timeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    const auto modified = std::filesystem::last_write_time(path, timeError);
    // When the size or time cannot be read, the file is decoded again, and path_ is cleared so the
    // next call cannot match either.
    const bool known = !sizeError && !timeError;
    if (picture_ && known && path == path_ && size == size_ && modified == modified_) return picture_;
    Image picture = readImage(path, {.keepAlpha = true});
    picture.dropAlpha();
    // Callers share ownership, so a picture they hold stays valid after the cache replaces it.
    picture_ = std::make_shared<const Image>(std::move(picture));
    path_ = known ? path : std::filesystem::path();
    size_ = size;
    modified_ = modified;
    return picture_;
}

}  // namespace qm::codecs
