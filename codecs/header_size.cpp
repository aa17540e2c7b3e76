/*
 * Reads the width and height a picture file declares, from at most 26 leading bytes. For JPEG it
 * continues marker by marker up to the first frame header. The byte-order helpers turn 1 to 4
 * bytes into unsigned values for the PNG, JPEG, GIF and BMP header layouts.
 */
#include "codecs/header_size.h"

#include "codecs/mapped_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

namespace qm::codecs {

namespace {

// Bytes {0x01, 0x02} give 0x0102 = 258 here and 0x0201 = 513 in littleEndian.
std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

std::uint32_t littleEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// Walks the JPEG markers from just after SOI to the first frame header.
std::optional<PictureSize> jpegSize(std::ifstream& in) {
    in.seekg(2);
    // The segment cap ends the walk on a file made of endless small segments.
    for (int segments = 0; segments < 10000; ++segments) {
        std::uint8_t marker[4];
        if (!in.read(reinterpret_cast<char*>(marker), 2) || marker[0] != 0xFF) return std::nullopt;
        while (marker[1] == 0xFF)  // fill bytes
            if (!in.read(reinterpret_cast<char*>(marker + 1), 1)) return std::nullopt;
        const std::uint8_t code = marker[1];
        // SOI, TEM and RST0 to RST7 stand alone without a length field.
        if (code == 0xD8 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
        if (!in.read(reinterpret_cast<char*>(marker + 2), 2)) return std::nullopt;
        const std::uint32_t length = bigEndian(marker + 2, 2);
        // The length includes its own two bytes, so anything under 2 is malformed.
        if (length < 2) return std::nullopt;
        // The codes from C0 to CF are frame headers except C4, C8 and CC.
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) {
            std::uint8_t header[5];
            if (!in.read(reinterpret_cast<char*>(header), 5)) return std::nullopt;
            // The frame header is the precision byte, then height, then width, each 2 bytes
            // big-endian.
            return PictureSize{bigEndian(header + 3, 2), bigEndian(header + 1, 2)};
        }
        // The two length bytes are already read; a seek past the end makes the next read fail,
        // which gives nullopt.
        in.seekg(std::streamoff(length) - 2, std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> pictureSizeFromHeader(const std::filesystem::path& path) {
    // Opening a FIFO would wait for a writer: only regular files are read.
    if (!whyNotReadable(path).empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::array<std::uint8_t, 26> head{};
    // A short file still goes on when at least 4 bytes arrived; the bytes not read stay zero.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) && in.gcount() < 4) return std::nullopt;
    const auto got = std::size_t(in.gcount());
    // The failbit is cleared so that jpegSize can still seek and read.
    in.clear();
    const std::uint8_t* h = head.data();
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 24 && std::equal(std::begin(kPng), std::end(kPng), h))
        return PictureSize{bigEndian(h + 16, 4), bigEndian(h + 20, 4)};
    if (h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return jpegSize(in);
    if (got >= 10 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F')
        return PictureSize{littleEndian(h + 6, 2), littleEndian(h + 8, 2)};
    if (got >= 26 && h[0] == 'B' && h[1] == 'M') {
        // A 12-byte DIB header is the core form with 16-bit sizes; other headers hold 32-bit
        // sizes, where a negative height marks a top-down picture, so its absolute value is taken.
        if (littleEndian(h + 14, 4) == 12) return PictureSize{littleEndian(h + 18, 2), littleEndian(h + 20, 2)};
        const auto signedHeight = std::int32_t(littleEndian(h + 22, 4));
        return PictureSize{std::int32_t(littleEndian(h + 18, 4)), std::llabs(std::int64_t(signedHeight))};
    }
    return std::nullopt;
}

}  // namespace qm::codecs
