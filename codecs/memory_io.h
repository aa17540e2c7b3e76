#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

// A byte source in memory for the C libraries' callback I/O.
namespace qm::codecs {

struct MemoryReader {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;

    std::size_t remaining() const { return data.size() - position; }
    // Copies up to `count` bytes; returns how many there were.
    std::size_t read(void* out, std::size_t count) {
        const std::size_t n = std::min(count, remaining());
        if (n) std::memcpy(out, data.data() + position, n);
        position += n;
        return n;
    }
    bool seek(std::uint64_t offset) {
        if (offset > data.size()) return false;
        position = std::size_t(offset);
        return true;
    }
};

}  // namespace qm::codecs
