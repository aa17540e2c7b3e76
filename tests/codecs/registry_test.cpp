/*
 * Tests the codec registry: choosing a format from an extension or path, reading by file content,
 * read errors that begin with the path and give a reason, a size limit checked from the header
 * alone, and writes that leave no stray or half-written file. readError turns a failed read into
 * its message text so tests can search it for a reason. pngHeaderOnly builds a PNG that declares a
 * size but has no pixel data. Each test that touches files works inside its own TempDir.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include "codec_test_support.h"
#include "codecs/formats.h"
#include "codecs/registry.h"
#include "core/error.h"

namespace qm::codecs {
namespace {

using testing::TempDir;

// Only Error is caught, so any other exception fails the test. A read that succeeds returns "no
// error", and the later search for a reason then fails and prints that text.
std::string readError(const std::filesystem::path& path) {
    try {
        readImage(path);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(Registry, ExtensionSelectsFormatWithoutRegardToCase) {
    // The cases cover a leading dot, upper and mixed case, and several extensions that share one
    // format.
    const struct {
        const char* extension;
        const char* format;
    } cases[] = {{"png", "PNG"}, {".JPG", "JPEG"}, {"Jpe", "JPEG"}, {"TIFF", "TIFF"}, {"g3n", "Fax"},
                 {"j2c", "JPEG 2000 code stream"}, {"jp2", "JPEG 2000"}, {"wmf", "Windows metafile"}};
    for (const auto& c : cases) {
        const Format* format = formatForExtension(c.extension);
        ASSERT_NE(format, nullptr) << c.extension;
        EXPECT_EQ(format->name, c.format) << c.extension;
    }
    // Unknown and empty extensions give null instead of throwing.
    EXPECT_EQ(formatForExtension("xyz"), nullptr);
    EXPECT_EQ(formatForExtension(""), nullptr);
    EXPECT_EQ(formatForPath("/photos/beach.JPEG")->name, "JPEG");
    // A path with no extension gives null.
    EXPECT_EQ(formatForPath("/photos/README"), nullptr);
}

TEST(Registry, EveryExtensionOfTheOpenListIsKnown) {
    for (const char* extension : {"tif", "tiff", "fax", "g3n", "g3f", "gif", "jpg", "jpeg", "jpe", "pcx", "bmp",
                                  "dib", "rle", "ico", "cur", "png", "wmf", "emf", "tga", "targa", "vda", "icb",
                                  "vst", "pix", "pxm", "ppm", "pgm", "pbm", "jp2", "j2k", "jpc", "j2c", "wbmp",
                                  "dcx"})
        EXPECT_NE(formatForExtension(extension), nullptr) << extension;
}

TEST(Registry, ReadsByContentWhenTheExtensionLies) {
    // The file holds PNG bytes under a .jpg name, so this decodes only if the reader goes by the
    // bytes and not the name.
    const Image image = readImage(testing::kTestData / "png-with-jpeg-extension.jpg");
    ASSERT_EQ(image.width(), 4);
    ASSERT_EQ(image.height(), 3);
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(image.at(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(image.at(3, 2), (Rgb{0, 0, 255}));
}

// Whatever is not a regular file is refused before it is opened: a FIFO
// would otherwise block the reader until a writer comes, for ever.
TEST(Registry, ReadErrorsNameTheFileAndTheReason) {
    TempDir dir;
    testing::writeBytes(dir / "empty.png", {});
    testing::writeBytes(dir / "garbage.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    testing::writeBytes(dir / "notes.xyz", {'h', 'e', 'l', 'l', 'o'});
    // ASSERT stops the test if the pipe cannot be made, since the pipe case would then test
    // nothing.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    // Each link points at the other, so resolving either one never ends.
    std::filesystem::create_symlink("loop-b.png", dir / "loop-a.png");
    std::filesystem::create_symlink("loop-a.png", dir / "loop-b.png");
    // The reason expected through this link is "device", so the check looks at what the link
    // points to, not at the link.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.jpg");
    std::filesystem::create_directory(dir / "folder.png");
    const struct {
        std::string name, reason;
    } cases[] = {{"missing.png", "the file does not exist"},
                 {"empty.png", "empty"},
                 {"garbage.png", "not a PNG file"},
                 {"notes.xyz", "not a picture"},
                 {"pipe.png", "is not a regular file but a named pipe"},
                 {"zero.jpg", "is not a regular file but a device"},
                 {"loop-a.png", "symbolic links form a loop"},
                 {"folder.png", "is a folder"}};
    for (const auto& c : cases) {
        const std::string message = readError(dir / c.name);
        // rfind with start 0 matches only at the beginning, so the message must start with the
        // full path and ": ".
        EXPECT_EQ(message.rfind((dir / c.name).string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

// A valid PNG signature and header chunk announcing `width` x `height`,
// without any pixel data behind it.
std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The eight signature bytes are followed by the big-endian length 13 of the IHDR data.
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
    std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
    // Each value is written big-endian; for example 70000 = 0x00011170 gives the bytes 00 01 11
    // 70.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(std::uint8_t(v >> shift));
    // Bit depth 8, colour type 2 (RGB), and compression, filter and interlace methods 0.
    chunk.insert(chunk.end(), {8, 2, 0, 0, 0});
    // The CRC covers the chunk type and data but not the length, as PNG requires.
    const uLong crc = crc32(0, chunk.data(), uInt(chunk.size()));
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(crc >> shift));
    return bytes;
}

// wide.png declares only 70000 pixels and is still refused, so one side alone can exceed the
// limit; huge.png declares 900 million pixels.
TEST(Registry, RefusesPicturesBeyondThePixelLimitFromTheHeader) {
    TempDir dir;
    testing::writeBytes(dir / "huge.png", pngHeaderOnly(30000, 30000));
    testing::writeBytes(dir / "wide.png", pngHeaderOnly(70000, 1));
    EXPECT_NE(readError(dir / "huge.png").find("too large"), std::string::npos) << readError(dir / "huge.png");
    EXPECT_NE(readError(dir / "wide.png").find("too large"), std::string::npos);
}

TEST(Registry, WriteWithoutWriterLeavesNothing) {
    TempDir dir;
    const Image image = testing::patternImage(3, 3);
    // These are an unknown extension, no extension at all, and a format that can be read but not
    // written.
    for (const char* name : {"picture.xyz", "picture", "drawing.wmf"}) {
        EXPECT_THROW(writeImage(image, dir / name), Error) << name;
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    }
    // An empty folder shows that no temporary file was left behind either.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(canWrite("drawing.wmf"));
    // WMF is readable but not writable, and both checks ignore case.
    EXPECT_TRUE(canRead("drawing.WMF"));
    EXPECT_TRUE(canWrite("photo.JPG"));
}

TEST(Registry, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const auto target = dir / "keep.png";
    writeImage(testing::patternImage(5, 4), target);
    const auto before = testing::readBytes(target);
    // Writing an empty Image throws, and the bytes written before must stay unchanged.
    EXPECT_THROW(writeImage(Image(), target), Error);
    EXPECT_EQ(testing::readBytes(target), before);
    // A missing parent folder is an error; it is not created.
    EXPECT_THROW(writeImage(testing::patternImage(2, 2), dir / "no-such-folder" / "x.png"), Error);
}

TEST(Registry, WriteReplacesAtomicallyWithoutLeftovers) {
    TempDir dir;
    const auto target = dir / "photo.png";
    writeImage(testing::patternImage(5, 4), target);
    writeImage(testing::patternImage(7, 2), target);
    EXPECT_EQ(readImage(target), testing::patternImage(7, 2));
    // Exactly one entry means the replacement left no temporary file beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(Registry, AlphaIsFlattenedOntoWhiteOnReadAndByWritersWithoutAlpha) {
    TempDir dir;
    Image image(2, 1, {0, 0, 0});
    image.ensureAlpha();
    // Alpha 0 flattens to pure white. Alpha 128 puts black over white, giving 255 * (255 - 128) /
    // 255 = 127 in each channel.
    image.alphaRow(0)[0] = 0;
    image.alphaRow(0)[1] = 128;
    writeImage(image, dir / "alpha.png");
    const Image flat = readImage(dir / "alpha.png");
    EXPECT_FALSE(flat.hasAlpha());
    EXPECT_EQ(flat.at(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(flat.at(1, 0), (Rgb{127, 127, 127}));
    ReadHints keep;
    keep.keepAlpha = true;
    // PNG keeps alpha, so with keepAlpha the original comes back exactly.
    EXPECT_EQ(readImage(dir / "alpha.png", keep), image);

    // JPEG has no alpha, so the transparent black pixel is flattened onto white when written. The
    // bound 250 leaves room for lossy coding.
    writeImage(image, dir / "alpha.jpg");
    EXPECT_GE(readImage(dir / "alpha.jpg").at(0, 0).r, 250);
}

TEST(Registry, MetafilesAreRefusedWithAReason) {
    TempDir dir;
    // The extension is recognised as readable, yet reading is refused with a message that names
    // metafiles.
    testing::writeBytes(dir / "drawing.wmf", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0});
    EXPECT_NE(readError(dir / "drawing.wmf").find("metafile"), std::string::npos);
}

}  // namespace
}  // namespace qm::codecs
