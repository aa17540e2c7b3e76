// What a camera wrote about a photograph survives being opened and written
// again, in every format that holds it, and only what is asked to go goes.
#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>

#include "codec_test_support.h"
#include "codecs/registry.h"

namespace qm::codecs {
namespace {

const std::filesystem::path kCamera = testing::kTestData / "photos" / "camera.jpg";

// The written file as another program sees it, through Exiv2.
struct Seen {
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;

    explicit Seen(const Metadata& metadata) {
        if (!metadata.exif.empty()) Exiv2::ExifParser::decode(exif, metadata.exif.data(), std::uint32_t(metadata.exif.size()));
        if (!metadata.xmp.empty()) Exiv2::XmpParser::decode(xmp, metadata.xmp);
        if (!metadata.iptc.empty()) Exiv2::IptcParser::decode(iptc, metadata.iptc.data(), std::uint32_t(metadata.iptc.size()));
    }
    std::string exifValue(const char* key) const {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? std::string() : it->toString();
    }
    std::string xmpValue(const char* key) const {
        const auto it = xmp.findKey(Exiv2::XmpKey(key));
        return it == xmp.end() ? std::string() : it->toString();
    }
    bool hasGps() const {
        for (const auto& datum : exif)
            if (datum.groupName() == "GPSInfo") return true;
        return false;
    }
};

TEST(Metadata, CameraFileIsReadWithEverything) {
    const Picture picture = readPicture(kCamera);
    const Seen seen(picture.metadata);
    EXPECT_EQ(seen.exifValue("Exif.Image.Make"), "Quillcam");
    EXPECT_EQ(seen.exifValue("Exif.Image.Orientation"), "6");
    EXPECT_TRUE(seen.hasGps());
    EXPECT_NE(seen.xmpValue("Xmp.dc.title").find("Tower at noon"), std::string::npos);
    EXPECT_FALSE(picture.metadata.iptc.empty());
    EXPECT_DOUBLE_EQ(picture.metadata.dpiX, 300);
}

// Written to each format that holds metadata and read back: the facts
// remain, the picture is stored upright and says so, its size is the new
// one, the old thumbnail is gone; --strip-location drops the position and
// --strip everything.
TEST(Metadata, CarriedIntoEveryFormatThatHoldsIt) {
    const Picture camera = readPicture(kCamera);
    testing::TempDir dir;
    for (const char* extension : {"jpg", "png", "tif", "webp", "avif"}) {
        for (const MetadataFilter filter : {MetadataFilter::Keep, MetadataFilter::WithoutLocation, MetadataFilter::Nothing}) {
            SCOPED_TRACE(std::string(extension) + " filter " + std::to_string(int(filter)));
            SaveOptions options;
            options.metadata = filter;
            options.avifSpeed = 10;
            const auto path = dir / ("out." + std::string(extension));
            writeImage(camera.image, path, options, {}, camera.metadata);
            const Picture back = readPicture(path);
            EXPECT_EQ(back.image.width(), 32);  // upright as written, not turned a second time
            const Seen seen(back.metadata);
            if (filter == MetadataFilter::Nothing) {
                EXPECT_EQ(seen.exifValue("Exif.Image.Make"), "");
                EXPECT_TRUE(seen.xmp.empty());
                continue;
            }
            EXPECT_EQ(seen.exifValue("Exif.Image.Make"), "Quillcam");
            EXPECT_EQ(seen.exifValue("Exif.Photo.DateTimeOriginal"), "2026:07:14 10:30:00");
            EXPECT_EQ(seen.exifValue("Exif.Image.Orientation"), "1");
            EXPECT_EQ(seen.exifValue("Exif.Photo.PixelXDimension"), "32");
            EXPECT_EQ(seen.exifValue("Exif.Photo.PixelYDimension"), "24");
            EXPECT_EQ(seen.exifValue("Exif.Thumbnail.JPEGInterchangeFormat"), "");
            EXPECT_NE(seen.xmpValue("Xmp.dc.title").find("Tower at noon"), std::string::npos);
            EXPECT_EQ(seen.hasGps(), filter == MetadataFilter::Keep);
            EXPECT_NEAR(back.metadata.dpiX, 300, 0.5);
        }
    }
}

// A picture made in the program has nothing to carry; its file gets none.
TEST(Metadata, NewPictureWritesNone) {
    testing::TempDir dir;
    writeImage(testing::patternImage(8, 8), dir / "new.jpg");
    EXPECT_TRUE(readPicture(dir / "new.jpg").metadata.exif.empty());
}

}  // namespace
}  // namespace qm::codecs
