#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// A picture file mapped into memory for reading: readers decode straight
// from the page cache into the picture's rows, with no copy of the file.
namespace qm::codecs {

class MappedFile {
public:
    // Opens and maps `path`. Whatever is not a regular file (a FIFO, a
    // device, a socket, a folder) is refused before anything could block
    // on it. Throws qm::Error with the reason alone; callers name the file.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// The reason, in this program's words, why `path` cannot be read as a
// picture file, or an empty string when it is a regular file that can be
// opened. Never blocks: FIFOs and devices are told apart by their type
// before they are opened.
std::string whyNotReadable(const std::filesystem::path& path);

}  // namespace qm::codecs
