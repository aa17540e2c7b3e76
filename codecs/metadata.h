#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codecs/save_options.h"

// The descriptive data a photograph carries besides its pixels, kept as the
// files store it so that a writer can pass it on unchanged where it may.
namespace qm::codecs {

struct Metadata {
    std::vector<std::uint8_t> exif;  // TIFF-structured EXIF block, without the "Exif\0\0" prefix
    std::string xmp;                 // XMP packet
    std::vector<std::uint8_t> iptc;  // IPTC-IIM records
    double dpiX = 0, dpiY = 0;       // resolution in dots per inch; 0 when the file states none

    bool empty() const { return exif.empty() && xmp.empty() && iptc.empty() && dpiX <= 0 && dpiY <= 0; }
    friend bool operator==(const Metadata&, const Metadata&) = default;
};

// EXIF, XMP and IPTC of a picture file's bytes, read with Exiv2. A file
// without them, of a kind Exiv2 does not know, or with damaged metadata,
// gives what could be read (possibly nothing); the picture is never refused
// for its metadata.
Metadata readMetadata(std::span<const std::uint8_t> file);

// Takes the resolution from the EXIF when none is known yet.
void resolutionFromExif(Metadata& metadata);

// The EXIF orientation (1 to 8) the metadata states; 1 when none or invalid.
int exifOrientation(const Metadata& metadata);

// The metadata as a written picture of `width` x `height` sRGB pixels that
// are stored upright should carry: orientation 1, the pixel dimensions of
// the new picture, no embedded thumbnail (it would show the old picture),
// colour space sRGB, GPS position removed for WithoutLocation, and nothing
// at all for Nothing.
Metadata preparedForWriting(const Metadata& metadata, int width, int height, MetadataFilter filter);

// The TIFF-structured EXIF in an HEIF/AVIF/JPEG XL "Exif" item or box,
// which starts with the offset of the TIFF header (and some writers put
// "Exif\0\0" there too). Empty when it holds no TIFF header.
std::vector<std::uint8_t> exifFromItem(std::span<const std::uint8_t> item);

// The "Exif\0\0" APP1 / eXIf / "EXIF" chunk payloads some containers want.
std::vector<std::uint8_t> exifWithHeader(const Metadata& metadata);

// Puts `metadata` into an encoded JPEG, PNG or TIFF file with Exiv2 (and
// the file's own resolution fields). Throws qm::Error when it cannot.
std::vector<std::uint8_t> embedWithExiv2(std::vector<std::uint8_t> encoded, const Metadata& metadata);

}  // namespace qm::codecs
