// Photographs as phones, cameras and browsers store them: orientation, the
// formats beside JPEG, files of several frames, and bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "codec_test_support.h"
#include "codecs/formats.h"
#include "codecs/registry.h"
#include "core/error.h"

namespace qm::codecs {
namespace {

using testing::kTestData;
const std::filesystem::path kPhotos = kTestData / "photos";

double meanDifference(const Image& a, const Image& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return total / (3.0 * double(a.pixelCount()));
}

// Each fixture stores the same upright scene (four coloured quarters) the
// way its kind of file says it must be turned or mirrored; every one must
// come out upright. Lossy ones are compared on average.
TEST(PhotoFormats, EveryFileComesOutUpright) {
    const Image scene = readImage(kPhotos / "scene.png");
    const char* files[] = {"orientation-1.jpg", "orientation-2.jpg",  "orientation-3.jpg",  "orientation-4.jpg",
                           "orientation-5.jpg", "orientation-6.jpg",  "orientation-7.jpg",  "orientation-8.jpg",
                           "orientation-6.png", "orientation-6.tif",  "orientation-6.webp", "orientation-irot.avif",
                           "camera.jpg",        "scene.heic",         "scene.avif",         "scene.webp",
                           "scene.jxl"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const Image read = readImage(kPhotos / file);
        ASSERT_EQ(read.width(), scene.width());
        ASSERT_EQ(read.height(), scene.height());
        EXPECT_LT(meanDifference(read, scene), 4.0);
    }
}

TEST(PhotoFormats, ScaledThumbnailIsUprightToo) {
    ReadHints thumbnail;
    thumbnail.minimumSide = 8;
    const Image small = readImage(kPhotos / "orientation-6.jpg", thumbnail);
    EXPECT_GT(small.width(), small.height());
    EXPECT_LT(small.width(), 32);
}

TEST(PhotoFormats, SeveralFramesOrPagesGiveTheFirstAndTheirNumber) {
    const Image scene = readImage(kPhotos / "scene.png");
    const std::pair<const char*, int> cases[] = {
        {"three-frames.gif", 3}, {"three-frames.webp", 3}, {"two-pages.tif", 2}, {"scene.webp", 1}, {"scene.avif", 1}};
    for (const auto& [file, frames] : cases) {
        SCOPED_TRACE(file);
        const Picture picture = readPicture(kPhotos / file);
        EXPECT_EQ(picture.frameCount, frames);
        EXPECT_LT(meanDifference(picture.image, scene), 4.0);
    }
}

// The file's content decides when the extension lies, for the new formats too.
TEST(PhotoFormats, ContentIsRecognisedWhateverTheExtension) {
    testing::TempDir dir;
    for (const char* file : {"scene.heic", "scene.avif", "scene.webp", "scene.jxl"}) {
        SCOPED_TRACE(file);
        const auto copy = dir / (std::string(file) + ".jpg");
        std::filesystem::copy_file(kPhotos / file, copy);
        EXPECT_EQ(readImage(copy).width(), 32);
    }
}

// Cut short or overwritten in the middle, each new kind of file is refused
// with a message, never a crash or an empty picture.
TEST(PhotoFormats, DamagedFilesAreRefusedWithAReason) {
    const std::pair<const char*, Format (*)()> cases[] = {
        {"scene.heic", heifFormat}, {"scene.avif", avifFormat}, {"scene.webp", webpFormat}, {"scene.jxl", jxlFormat}};
    for (const auto& [file, factory] : cases) {
        SCOPED_TRACE(file);
        const Format format = factory();
        const std::vector<std::uint8_t> whole = testing::readBytes(kPhotos / file);
        std::vector<std::uint8_t> truncated(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2));
        std::vector<std::uint8_t> scribbled = whole;
        for (std::size_t i = whole.size() / 3; i < whole.size(); i += 7) scribbled[i] ^= 0x5A;
        for (const auto& bytes : {truncated, scribbled}) {
            try {
                const Image image = format.decode(bytes, {});
                EXPECT_FALSE(image.empty());  // a decoder may repair what it can
            } catch (const Error& error) {
                EXPECT_FALSE(std::string(error.what()).empty());
            }
        }
        EXPECT_THROW(format.decode(std::span(whole).first(16), {}), Error);
    }
}

TEST(PhotoFormats, WebpAndAvifWrittenAndReadBack) {
    testing::TempDir dir;
    const Image picture = testing::patternImage(48, 32);
    struct Case {
        const char* name;
        SaveOptions options;
        double worst;
    };
    SaveOptions lossless, lossy, avif, avifBest;
    lossless.webpLossless = true;
    lossy.webpQuality = 90;
    avif.avifQuality = 60, avif.avifSpeed = 10;
    avifBest.avifQuality = 100, avifBest.avifSpeed = 10;
    const Case cases[] = {{"lossless.webp", lossless, 0.0},
                          {"lossy.webp", lossy, 4.0},
                          {"quick.avif", avif, 6.0},
                          {"best.avif", avifBest, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeImage(picture, dir / c.name, c.options);
        const Image back = readImage(dir / c.name);
        ASSERT_EQ(back.width(), 48);
        ASSERT_EQ(back.height(), 32);
        EXPECT_LE(meanDifference(back, picture), c.worst);
    }
    // Transparency survives both.
    Image cutOut = picture;
    cutOut.ensureAlpha(255);
    cutOut.alphaRow(0)[0] = 0;
    ReadHints keep;
    keep.keepAlpha = true;
    for (const char* name : {"alpha.webp", "alpha.avif"}) {
        writeImage(cutOut, dir / name, lossless);
        const Image back = readImage(dir / name, keep);
        ASSERT_TRUE(back.hasAlpha()) << name;
        EXPECT_EQ(back.alphaRow(0)[0], 0) << name;
        EXPECT_EQ(back.alphaRow(5)[5], 255) << name;
    }
}

// The luma sampling factors of a baseline JPEG's frame header, as "HxV".
std::string lumaSampling(const std::vector<std::uint8_t>& jpeg) {
    for (std::size_t i = 2; i + 12 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2))
            return std::to_string(jpeg[i + 11] >> 4) + "x" + std::to_string(jpeg[i + 11] & 15);
    return "";
}

// High qualities keep the colour at full resolution unless told otherwise:
// a quality-96 photograph does not come back 4:2:0.
TEST(PhotoFormats, JpegChromaSubsamplingFollowsTheQuality) {
    const struct {
        int quality;
        ChromaSubsampling subsampling;
        const char* luma;
    } cases[] = {{96, ChromaSubsampling::Automatic, "1x1"}, {90, ChromaSubsampling::Automatic, "1x1"},
                 {89, ChromaSubsampling::Automatic, "2x2"}, {96, ChromaSubsampling::Half422, "2x1"},
                 {96, ChromaSubsampling::Quarter420, "2x2"}, {50, ChromaSubsampling::Full444, "1x1"}};
    for (const auto& c : cases) {
        SaveOptions options;
        options.jpegQuality = c.quality, options.jpegSubsampling = c.subsampling;
        EXPECT_EQ(lumaSampling(encodeToBytes(jpegFormat(), testing::patternImage(32, 32), options)), c.luma)
            << c.quality << " " << int(c.subsampling);
    }
}

TEST(PhotoFormats, WebpRefusesPicturesBeyondItsSize) {
    testing::TempDir dir;
    EXPECT_THROW(writeImage(Image(16384, 1, Rgb{}), dir / "wide.webp"), Error);
    EXPECT_FALSE(std::filesystem::exists(dir / "wide.webp"));
}

}  // namespace
}  // namespace qm::codecs
