/*
 * Writes PNG and JPEG files into a temporary directory with writeImage and reads them back with
 * readImage. PNG must round-trip exactly at several compression levels, with and without alpha.
 * Baseline and progressive JPEG must stay within a channel tolerance, and minimumSide must pick a
 * reduced decode size. A progressive file with over a thousand repeated scans, and truncated or
 * header-only files, must throw Error. Every input is produced by the tests themselves from
 * patternImage.
 */
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "codecs/registry.h"
#include "core/error.h"

namespace qm::codecs {
namespace {

using testing::TempDir;

// Pictures of one band and of several (rows of 60 000 bytes make bands of
// a few dozen rows, deflated side by side and joined), with noise so that
// every row filter gets chosen somewhere.
TEST(Png, RoundTripIsExactWithAndWithoutAlpha) {
    TempDir dir;
    // At 20000 pixels wide an RGB row is 60 000 bytes, which is what gives the several-band case.
    for (const auto& [width, height] : {std::pair{33, 17}, std::pair{20000, 150}}) {
        Image plain = testing::patternImage(width, height);
        // A fixed linear congruential sequence keeps the noise the same on every run. The shift by
        // 29 keeps its top three bits, so 0 to 7 is XORed into green on every third row.
        std::uint32_t noise = 1;
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; ++x) plain.at(x, y).g ^= std::uint8_t((noise = noise * 1664525u + 1013904223u) >> 29);
        Image withAlpha = plain;
        withAlpha.ensureAlpha();
        // The uint8_t cast wraps: x = 40 gives 280, stored as 24.
        for (int x = 0; x < width; ++x) withAlpha.alphaRow(5)[x] = std::uint8_t(x * 7);
        ReadHints keep;
        keep.keepAlpha = true;
        // These are the default level, no compression and the highest level; if the default equals
        // 0 or 9, that level simply runs twice.
        for (int level : {SaveOptions{}.pngCompression, 0, 9}) {
            SCOPED_TRACE(std::to_string(width) + " wide, level " + std::to_string(level));
            SaveOptions options;
            options.pngCompression = level;
            writeImage(plain, dir / "plain.png", options);
            writeImage(withAlpha, dir / "alpha.png", options);
            EXPECT_EQ(readImage(dir / "plain.png"), plain);
            // The alpha file is read with keepAlpha because the comparison includes the alpha
            // channel.
            EXPECT_EQ(readImage(dir / "alpha.png", keep), withAlpha);
        }
    }
}

TEST(Jpeg, RoundTripStaysCloseBaselineAndProgressive) {
    TempDir dir;
    const Image image = testing::patternImage(64, 48);
    SaveOptions progressive;
    progressive.jpegProgressive = true;
    progressive.jpegQuality = 95;
    SaveOptions rough;
    rough.jpegQuality = 10;
    // Default options are expected to give a baseline file; the progressive one is checked for its
    // marker below.
    writeImage(image, dir / "baseline.jpg");
    writeImage(image, dir / "progressive.jpeg", progressive);
    writeImage(image, dir / "rough.jpg", rough);
    for (const char* name : {"baseline.jpg", "progressive.jpeg"}) {
        const Image back = readImage(dir / name);
        ASSERT_EQ(back.width(), 64);
        ASSERT_EQ(back.height(), 48);
        // Lossy decoding may move each channel by up to 12.
        EXPECT_LE(testing::maxChannelDifference(back, image), 12) << name;
    }
    // Quality 10 must give a smaller file than the default quality.
    EXPECT_LT(std::filesystem::file_size(dir / "rough.jpg"), std::filesystem::file_size(dir / "baseline.jpg"));
    const auto bytes = testing::readBytes(dir / "progressive.jpeg");
    // 0xFF 0xC2 starts a progressive frame header, so finding it proves progressive mode was used.
    const std::uint8_t sof2[] = {0xFF, 0xC2};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), sof2, sof2 + 2), bytes.end());
}

TEST(Jpeg, MinimumSideDecodesAReducedPicture) {
    TempDir dir;
    writeImage(testing::patternImage(800, 600), dir / "big.jpg");
    const struct {
        int minimumSide, width, height;
    } cases[] = {{0, 800, 600}, {100, 100, 75}, {150, 200, 150}, {300, 400, 300}, {500, 800, 600}};
    for (const auto& c : cases) {
        ReadHints hints;
        hints.minimumSide = c.minimumSide;
        const Image image = readImage(dir / "big.jpg", hints);
        EXPECT_EQ(image.width(), c.width) << c.minimumSide;
        EXPECT_EQ(image.height(), c.height) << c.minimumSide;
    }
}

// A progressive file whose first scan is repeated over a thousand times:
// small, but each scan costs a pass over the whole picture.
TEST(Jpeg, EndlessScansAreRefused) {
    TempDir dir;
    SaveOptions progressive;
    progressive.jpegProgressive = true;
    writeImage(testing::patternImage(64, 64), dir / "progressive.jpg", progressive);
    auto bytes = testing::readBytes(dir / "progressive.jpg");
    const std::uint8_t sos[] = {0xFF, 0xDA};
    const auto firstScan = std::search(bytes.begin(), bytes.end(), sos, sos + 2);
    // The bytes from the first scan marker up to the second form the repeated unit, including any
    // tables between the two scans.
    const auto secondScan = std::search(firstScan + 2, bytes.end(), sos, sos + 2);
    // Its tables may sit between the two scans: the repeats keep them.
    const std::vector<std::uint8_t> scan(firstScan, secondScan);
    // Drops the trailing end marker; the scans go after it and a new end marker is appended.
    bytes.resize(bytes.size() - 2);
    for (int i = 0; i < 1100; ++i) bytes.insert(bytes.end(), scan.begin(), scan.end());
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    testing::writeBytes(dir / "many-scans.jpg", bytes);
    try {
        readImage(dir / "many-scans.jpg");
        ADD_FAILURE() << "decoded";
    } catch (const Error& e) {
        // The refusal must name the cause, not just fail somewhere.
        EXPECT_NE(std::string(e.what()).find("too many scans"), std::string::npos) << e.what();
    }
}

TEST(PngJpeg, TruncatedAndDamagedFilesAreRefused) {
    TempDir dir;
    writeImage(testing::patternImage(40, 30), dir / "whole.png");
    writeImage(testing::patternImage(40, 30), dir / "whole.jpg");
    for (const char* name : {"whole.png", "whole.jpg"}) {
        auto bytes = testing::readBytes(dir / name);
        const std::string extension = std::filesystem::path(name).extension().string();
        auto truncated = bytes;
        truncated.resize(bytes.size() / 2);
        testing::writeBytes(dir / ("truncated" + extension), truncated);
        auto headOnly = bytes;
        // Twenty bytes keep little more than the signature and the start of the header.
        headOnly.resize(20);
        testing::writeBytes(dir / ("head-only" + extension), headOnly);
        for (const std::string& broken : {"truncated" + extension, "head-only" + extension})
            EXPECT_THROW(readImage(dir / broken), Error) << broken;
    }
}

}  // namespace
}  // namespace qm::codecs
