/*
 * Keeps the bytes of an in-memory sink in a growable vector with a write position that seek can
 * move anywhere.
 */
#include "codecs/byte_sink.h"

#include <cstring>

namespace qm::codecs {

// Overwrites bytes already present and grows the vector when a write runs past its end. The empty
// check keeps memcpy away from an empty span.
void MemorySink::write(std::span<const std::uint8_t> bytes) {
    if (position_ + bytes.size() > bytes_.size()) bytes_.resize(position_ + bytes.size());
    if (!bytes.empty()) std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
    position_ += bytes.size();
}

void MemorySink::seek(std::uint64_t offset) {
    // Seeking past the end zero-fills the gap. Seeking back never shrinks the buffer.
    if (offset > bytes_.size()) bytes_.resize(std::size_t(offset));
    position_ = std::size_t(offset);
}

}  // namespace qm::codecs
