/*
 * Builds ICO, CUR and WBMP files byte by byte and checks what the readers make of them. iconBitmap
 * produces the data of one icon entry, and iconFile puts a six-byte header and one sixteen-byte
 * directory entry per picture in front of those entries. The icon tests check four things: the
 * largest entry wins, its AND mask becomes alpha, a PNG entry decodes like a PNG file, and an
 * empty or inconsistent directory throws Error. The WBMP test covers type 0 with one-byte and
 * multi-byte sizes.
 */
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "codecs/formats.h"
#include "core/error.h"

namespace qm::codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes little-endian into bytes that already exist, so at + 3 must lie inside b; nothing is
// appended.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// A 24-bit icon bitmap of one colour whose AND mask clears the top-left pixel.
Bytes iconBitmap(int side, Rgb colour) {
    // Each 24-bit row is padded to a multiple of four bytes: side 3 gives 9 bytes, rounded to (9 +
    // 3) / 4 * 4 = 12.
    const std::size_t stride = (std::size_t(side) * 3 + 3) / 4 * 4;
    // The layout is a 40-byte header, then the colour rows, then one four-byte row per mask line.
    // A 1-bit mask row fits in four bytes only while side is at most 32.
    Bytes b(40 + stride * side + 4 * side, 0);
    put32(b, 0, 40);
    put32(b, 4, std::uint32_t(side));
    put32(b, 8, std::uint32_t(2 * side));  // colour rows and mask rows
    // The header gives one plane and 24 bits per pixel.
    b[12] = 1, b[14] = 24;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &b[40 + y * stride + 3 * x];
            // Pixels are stored blue first.
            p[0] = colour.b, p[1] = colour.g, p[2] = colour.r;
        }
    // Setting the leftmost mask bit marks that pixel transparent, so pixel (0, 0) of the decoded
    // image gets alpha 0.
    b[40 + stride * side + 4 * (side - 1)] = 0x80;  // bottom-up: last mask row is the top
    return b;
}

Bytes iconFile(std::uint16_t kind, const std::vector<std::pair<int, Bytes>>& entries) {
    // Bytes 2 and 4 hold the kind (the tests pass 1 for icons and 2 for cursors) and the entry
    // count. The count is written as a single byte, so more than 255 entries would wrap.
    Bytes file = {0, 0, std::uint8_t(kind), 0, std::uint8_t(entries.size()), 0};
    // Picture data begins right after the header and the whole directory: for 3 entries, at 6 + 48
    // = 54.
    std::size_t offset = 6 + 16 * entries.size();
    for (const auto& [side, data] : entries) {
        Bytes e(16, 0);
        e[0] = e[1] = std::uint8_t(side);
        e[4] = 1, e[6] = 24;
        put32(e, 8, std::uint32_t(data.size()));
        put32(e, 12, std::uint32_t(offset));
        file.insert(file.end(), e.begin(), e.end());
        offset += data.size();
    }
    // Data is appended in directory order, which keeps every recorded offset true.
    for (const auto& entry : entries) file.insert(file.end(), entry.second.begin(), entry.second.end());
    return file;
}

TEST(Icon, ReadsTheLargestEntryWithItsMaskAsTransparency) {
    for (auto [format, kind] : {std::pair{icoFormat(), 1}, std::pair{curFormat(), 2}}) {
        SCOPED_TRACE(format.name);
        // The 4-pixel entry sits in the middle of the list, so the reader must choose by size
        // rather than by position.
        const Bytes file = iconFile(std::uint16_t(kind), {{2, iconBitmap(2, {1, 2, 3})}, {4, iconBitmap(4, {9, 8, 7})},
                                                          {3, iconBitmap(3, {4, 5, 6})}});
        ASSERT_TRUE(format.sniff(file));
        const Image image = format.decode(file, {.keepAlpha = true});
        ASSERT_EQ(image.width(), 4);
        EXPECT_EQ(image.at(3, 3), (Rgb{9, 8, 7}));
        ASSERT_TRUE(image.hasAlpha());
        // Only the top-left pixel had its mask bit set, so its neighbour stays opaque.
        EXPECT_EQ(image.alphaRow(0)[0], 0);
        EXPECT_EQ(image.alphaRow(0)[1], 255);
    }
}

TEST(Icon, PngEntriesGoThroughThePngReader) {
    const Image picture = testing::patternImage(5, 4);
    const Bytes png = encodeToBytes(pngFormat(), picture, {});
    // The directory's size and offset point at raw PNG bytes, and the result must equal the
    // picture exactly.
    EXPECT_EQ(icoFormat().decode(iconFile(1, {{5, png}}), {}), picture);
}

TEST(Icon, EmptyOrDamagedDirectoriesAreRefused) {
    Bytes offsetPastEnd = iconFile(1, {{2, iconBitmap(2, {1, 2, 3})}});
    // The first directory entry starts at 6, and its data offset is at +12 within it; 5000 lies
    // far past the file's end.
    put32(offsetPastEnd, 6 + 12, 5000);
    // The three cases are a directory with zero entries, one claiming 3 entries but cut after a
    // single byte, and a valid file whose offset points past the end.
    for (const Bytes& bad : {Bytes{0, 0, 1, 0, 0, 0}, Bytes{0, 0, 1, 0, 3, 0, 16}, offsetPastEnd}) {
        EXPECT_THROW(icoFormat().decode(bad, {}), Error);
    }
}

// 3 x 2 (1 is white), then a width of 130 written in two bytes.
TEST(Wbmp, ReadsTypeZeroWithMultiByteSizes) {
    // Rows are padded to whole bytes: 0b101 gives white, black, white on row 0, and 0b010 gives
    // black, white, black on row 1.
    const Image small = wbmpFormat().decode(Bytes{0, 0, 3, 2, 0b10100000, 0b01000000}, {});
    ASSERT_EQ(small.width(), 3);
    EXPECT_EQ(small.at(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(small.at(1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(small.at(1, 1), (Rgb{255, 255, 255}));
    // 0x81 has its continuation bit set, so the width is (1 << 7) + 2 = 130. The height is 1, and
    // 130 bits need the 17 padded bytes added next.
    Bytes wide = {0, 0, 0x81, 0x02, 1};
    wide.resize(wide.size() + 17, 0xFF);
    EXPECT_EQ(wbmpFormat().decode(wide, {}).width(), 130);
    EXPECT_THROW(wbmpFormat().decode(Bytes{1, 0, 1, 1, 0}, {}), Error);  // type 1
    // Same header, but only one of the 17 row bytes is present.
    EXPECT_THROW(wbmpFormat().decode(Bytes{0, 0, 0x81, 0x02, 1, 0}, {}), Error);  // truncated
}

}  // namespace
}  // namespace qm::codecs
