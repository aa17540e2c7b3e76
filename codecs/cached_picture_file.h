#pragma once
#include <filesystem>
#include <memory>

#include "core/image.h"

namespace qm::codecs {

// The last picture file read, kept decoded for as long as the file stays
// the same (path, size and modification time), so that a preview rebuilt on
// every change of an option decodes its pattern, mask or tile only once.
// Pictures are opaque, their stored colours kept (transparency dropped,
// not flattened).
class CachedPictureFile {
public:
    // Throws qm::Error as readImage does.
    std::shared_ptr<const Image> read(const std::filesystem::path& path);

private:
    std::filesystem::path path_;
    std::uintmax_t size_ = 0;
    std::filesystem::file_time_type modified_{};
    std::shared_ptr<const Image> picture_;
};

}  // namespace qm::codecs
