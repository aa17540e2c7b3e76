/*
 * Checks how a frame pattern file is loaded, what message comes back for each failure, and how the
 * header probe reads a picture's size. Each test writes scratch files into a per-process temporary
 * folder. It then calls loadFramePattern with a user-file or collection origin, and checks either
 * the returned pattern or that the message names the file. The origins differ for a file that is
 * gone: a user file is reported, while a collection entry stops without a message.
 */
#include "frame/frame_pattern_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "codecs/header_size.h"
#include "codecs/registry.h"

namespace fs = std::filesystem;
using qm::PatternOrigin;

namespace {

// One folder per process id, so separate test processes do not share files. Each test removes its
// files and then the folder.
fs::path scratch(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("qm-pattern-file-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder / name;
}

TEST(FramePatternFile, MissingUserFileIsReportedExactly) {
    // The path goes into the message unchanged, the empty one included.
    for (const std::string& path : {std::string(), std::string("/no/such/oak.png")}) {
        const auto load = qm::loadFramePattern(path, PatternOrigin::UserFile);
        EXPECT_FALSE(load.pattern);
        EXPECT_EQ(load.message, "The file: " + path + "\n\rdoes not exist.");
    }
    // A folder is not a pattern file either.
    EXPECT_EQ(qm::loadFramePattern(fs::temp_directory_path().string(), PatternOrigin::UserFile).message,
              qm::missingPatternMessage(fs::temp_directory_path().string()));
}

TEST(FramePatternFile, CollectionEntryThatVanishedStopsSilently) {
    const auto load = qm::loadFramePattern("/no/such/oak.png", PatternOrigin::Collection);
    EXPECT_FALSE(load.pattern);
    // A collection entry that vanished after listing returns neither a pattern nor a message, so
    // the caller stops without telling the user.
    EXPECT_TRUE(load.message.empty());
}

TEST(FramePatternFile, UndecodableFileIsNamedFromEitherSource) {
    const fs::path file = scratch("text-with-png-extension.png");
    std::ofstream(file) << "this is not a picture";
    for (PatternOrigin origin : {PatternOrigin::Collection, PatternOrigin::UserFile}) {
        const auto load = qm::loadFramePattern(file.string(), origin);
        EXPECT_FALSE(load.pattern);
        // rfind from position 0 matches only at the start, so this checks a prefix; the decoder's
        // own reason inside the parenthesis is not compared.
        EXPECT_EQ(load.message.rfind("The file: " + file.string() + "\n\rcould not be read as a picture (", 0), 0u)
            << load.message;
    }
    fs::remove(file);
    fs::remove(file.parent_path());  // only once empty
}

TEST(FramePatternFile, ReadsAGoodPattern) {
    const fs::path file = scratch("pattern.png");
    qm::codecs::writeImage(qm::Image(30, 12, {90, 60, 30}), file);
    const auto load = qm::loadFramePattern(file.string(), PatternOrigin::UserFile);
    // ASSERT ends the test here on failure, so the size checks never dereference an empty pattern.
    ASSERT_TRUE(load.pattern);
    EXPECT_EQ(load.pattern->width(), 30);
    EXPECT_EQ(load.pattern->height(), 12);
    EXPECT_TRUE(load.message.empty());
    fs::remove(file);
    fs::remove(file.parent_path());  // only once empty
}

// Transparency in a pattern file is ignored: a transparent black pattern is
// drawn black, not flattened onto white.
TEST(FramePatternFile, TransparentPatternKeepsItsStoredColours) {
    const fs::path file = scratch("see-through.png");
    qm::Image pattern(8, 4, {0, 0, 0});
    pattern.ensureAlpha(0);
    pattern.at(3, 1) = {200, 30, 10};
    qm::codecs::writeImage(pattern, file);
    const auto load = qm::loadFramePattern(file.string(), PatternOrigin::UserFile);
    ASSERT_TRUE(load.pattern);
    // The loaded pattern has no alpha channel, and its pixels keep the colours stored in the file.
    EXPECT_FALSE(load.pattern->hasAlpha());
    EXPECT_EQ(load.pattern->at(0, 0), (qm::Rgb{0, 0, 0}));
    EXPECT_EQ(load.pattern->at(3, 1), (qm::Rgb{200, 30, 10}));
    fs::remove(file);
    fs::remove(file.parent_path());
}

// A header that declares a huge picture is refused before anything is
// decoded (the files below hold nothing after their headers).
TEST(FramePatternFile, HugePatternIsRefusedFromItsHeader) {
    // Each byte string is a picture header with nothing after it; the size its header declares is
    // listed beside it in the cases.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string("\0\0\x27\x10\0\0\x1b\x58", 8);
    const std::string jpeg = std::string("\xff\xd8\xff\xe0\0\x04" "ab\xff\xc0\0\x11\x08\x1f\x40\x23\x28", 17);
    struct Case { const char* name; std::string bytes; std::int64_t width, height; };
    const Case cases[] = {{"huge.png", png, 10000, 7000}, {"huge.jpg", jpeg, 9000, 8000}};
    for (const auto& c : cases) {
        const fs::path file = scratch(c.name);
        std::ofstream(file, std::ios::binary) << c.bytes;
        // The probe must read the declared size even though no pixel data follows.
        const auto size = qm::codecs::pictureSizeFromHeader(file);
        ASSERT_TRUE(size) << c.name;
        EXPECT_EQ(size->width, c.width) << c.name;
        EXPECT_EQ(size->height, c.height) << c.name;
        const auto load = qm::loadFramePattern(file.string(), PatternOrigin::Collection);
        EXPECT_FALSE(load.pattern);
        // 10000 x 7000 is 70 million pixels and 9000 x 8000 is 72 million, both above the
        // 64-megapixel limit. The load is refused with the size in the message, and this
        // collection entry is reported, unlike a vanished one.
        EXPECT_EQ(load.message, "The file: " + file.string() + "\n\ris too large for a frame pattern (" +
                                    std::to_string(c.width) + " x " + std::to_string(c.height) +
                                    " pixels; at most 64 megapixels).");
        fs::remove(file);
    }
    // Real files of each kind the probe knows report their size.
    for (const char* name : {"small.png", "small.jpg", "small.gif", "small.bmp"}) {
        const fs::path file = scratch(name);
        qm::codecs::writeImage(qm::Image(37, 21, {9, 9, 9}), file);
        const auto size = qm::codecs::pictureSizeFromHeader(file);
        ASSERT_TRUE(size) << name;
        EXPECT_EQ(size->width, 37) << name;
        EXPECT_EQ(size->height, 21) << name;
        fs::remove(file);
    }
    // Last cleanup of the per-process scratch folder, after this test's own files are gone.
    fs::remove(fs::temp_directory_path() / ("qm-pattern-file-" + std::to_string(::getpid())));
}

}  // namespace
