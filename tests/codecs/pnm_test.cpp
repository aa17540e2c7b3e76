/*
 * Tests the PNM reader on a text fixture with a maximum of 1000 and on small headers built from
 * strings: comments, bitmaps, 16-bit and scaled 8-bit samples, and headers that must be refused.
 * It then tests the writer. The file kind must follow the extension and the pnmAscii option, and
 * the read-back must equal the colour, its luma or a threshold of that luma, depending on the
 * kind. A last check requires text output to break its lines within 70 characters.
 */
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "codecs/formats.h"
#include "codecs/registry.h"
#include "core/error.h"

namespace qm::codecs {
namespace {

using namespace std::literals;

using Bytes = std::vector<std::uint8_t>;

// Copies by length, so string_view literals made with sv keep embedded zero bytes such as \x00 in
// the binary cases.
Bytes text(std::string_view s) { return {s.begin(), s.end()}; }

// Integer weights per thousand, with 500 added to round to nearest: white gives (1000 * 255 + 500)
// / 1000 = 255.
std::uint8_t luma(Rgb c) { return std::uint8_t((299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000); }

// The fixture stores 0, 500 and 1000 (and a value above the maximum).
TEST(Pnm, AsciiWithMaximumValue1000IsScaledToEightBits) {
    const Image image = readImage(testing::kTestData / "ascii-maxval-1000.ppm");
    ASSERT_EQ(image.width(), 2);
    ASSERT_EQ(image.height(), 2);
    // The middle channel requires 500 of 1000 to map to 128, since 500 * 255 / 1000 = 127.5 rounds
    // up.
    EXPECT_EQ(image.at(0, 0), (Rgb{0, 128, 255}));
    EXPECT_EQ(image.at(1, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(image.at(0, 1), (Rgb{1, 254, 128}));
    EXPECT_EQ(image.at(1, 1), (Rgb{255, 255, 255}));
}

TEST(Pnm, HeadersWithCommentsAnywhereAndSixteenBitSamples) {
    const struct {
        const char* what;
        Bytes file;
        Rgb first;
    } cases[] = {
        {"comments between every field", text("P2#c\n# more\n1#w\n1 # h\n#\n255\n77\n"), {77, 77, 77}},
        {"text bitmap without separators", text("P1\n2 1\n01"), {255, 255, 255}},
        {"16-bit binary, big-endian", text("P5 1 1 65535\n\x80\x00"sv), {128, 128, 128}},
        {"binary bitmap, 1 is black", text("P4 1 1\n\x80"), {0, 0, 0}},
        // (7 * 255 + 7) / 15 = 119; 20 is above the maximum and counts as 15.
        {"8-bit binary colour, maximum 15", text("P6 1 1 15\n\x07\x14\x00"sv), {119, 255, 0}},
        {"8-bit binary colour, full range", text("P6 1 1 255\n\x07\x14\x00"sv), {7, 20, 0}},
        {"8-bit binary grey, maximum 15", text("P5 1 1 15\n\x07"sv), {119, 119, 119}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first pixel is compared, which is all the one-pixel cases hold.
        EXPECT_EQ(pnmFormat().decode(c.file, {}).at(0, 0), c.first);
    }
}

TEST(Pnm, DamagedHeadersAreRefused) {
    // The cases are an unknown kind, zero width, maximum 0, a maximum above 65535, a negative
    // width, a non-digit sample, a bitmap digit other than 0 or 1, and a width too large for 32
    // bits.
    for (const char* bad : {"P7 1 1 255\n", "P6 0 1 255\n", "P6 1 1 0\n", "P6 1 1 70000\n", "P6 -1 1 255\n",
                            "P3 1 1 255\n1 2 x\n", "P1 1 1\n2", "P6 99999999999 1 255\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(pnmFormat().decode(text(bad), {}), Error);
    }
}

// The writer follows the extension: colour, grey (luma) or black and white
// (threshold at the middle), each binary or as text.
TEST(Pnm, WriterPicksTheKindFromTheExtension) {
    testing::TempDir dir;
    const Image original = testing::patternImage(9, 4);
    for (bool ascii : {false, true})
        for (const char* name : {"a.ppm", "a.pxm", "a.pgm", "a.pbm"}) {
            SCOPED_TRACE(::testing::Message() << name << " ascii " << ascii);
            SaveOptions options;
            options.pnmAscii = ascii;
            writeImage(original, dir / name, options);
            const Bytes file = testing::readBytes(dir / name);
            // .pgm maps to kind 2, .pbm to 1, and both .ppm and .pxm to colour kind 3; binary
            // files use kind + 3, that is P4 to P6.
            const char kind = std::string(name) == "a.pgm" ? '2' : std::string(name) == "a.pbm" ? '1' : '3';
            EXPECT_EQ(file[1], ascii ? kind : char(kind + 3));
            const Image back = readImage(dir / name);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 9; ++x) {
                    const Rgb c = original.at(x, y);
                    const std::uint8_t l = luma(c), bw = l < 128 ? 0 : 255;
                    // Grey kinds must read back as luma, bitmaps as that luma thresholded at 128,
                    // and colour exactly.
                    const Rgb expected = file[1] == '2' || file[1] == '5'   ? Rgb{l, l, l}
                                         : file[1] == '1' || file[1] == '4' ? Rgb{bw, bw, bw}
                                                                            : c;
                    ASSERT_EQ(back.at(x, y), expected) << x << "," << y;
                }
        }
}

TEST(Pnm, TextLinesStayWithinSeventyCharacters) {
    SaveOptions options;
    options.pnmAscii = true;
    // White gives the longest samples, "255", so a single 100-pixel row on one line would pass 70
    // characters.
    const Bytes file = encodeToBytes(pnmFormat(), Image(100, 2, {255, 255, 255}), options);
    std::size_t column = 0;
    for (std::uint8_t c : file) {
        // The column counts characters since the last newline.
        column = c == '\n' ? 0 : column + 1;
        ASSERT_LE(column, 70u);
    }
}

}  // namespace
}  // namespace qm::codecs
