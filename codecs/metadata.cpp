/*
 * Reads EXIF, XMP and IPTC out of picture files with Exiv2, derives resolution and orientation
 * from them, cleans them for a picture about to be written and embeds them into encoded bytes.
 * EXIF travels between functions as bytes starting at a TIFF header, which decodeExif and
 * encodeExif turn into Exiv2 tag lists and back. Each public function that uses Exiv2 takes
 * exiv2Lock first and holds it to the end. Exiv2 exceptions are caught: reading and cleaning fall
 * back to less metadata, while embedWithExiv2 turns them into Error.
 */
#include "codecs/metadata.h"

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/error.h"

namespace qm::codecs {

namespace {

// Exiv2's XMP toolkit keeps global state and its logging is global; every
// use goes through this lock, which also quiets its warnings about odd
// files (the picture is read regardless).
std::unique_lock<std::mutex> exiv2Lock() {
    static std::mutex mutex;
    static std::once_flag initialised;
    // Muting the log and starting the XMP parser happen once, on the first call, before any lock
    // is handed out; the lock lasts as long as the caller keeps the returned object.
    std::call_once(initialised, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
    return std::unique_lock<std::mutex>(mutex);
}

// Tags of a TIFF file's own layout and colour that describe the old file,
// not the picture; a TIFF source brings them along in its EXIF.
constexpr const char* kOldFileTags[] = {
    "Exif.Image.NewSubfileType", "Exif.Image.SubfileType", "Exif.Image.ImageWidth", "Exif.Image.ImageLength",
    "Exif.Image.BitsPerSample", "Exif.Image.Compression", "Exif.Image.PhotometricInterpretation",
    "Exif.Image.FillOrder", "Exif.Image.StripOffsets", "Exif.Image.SamplesPerPixel", "Exif.Image.RowsPerStrip",
    "Exif.Image.StripByteCounts", "Exif.Image.PlanarConfiguration", "Exif.Image.Predictor",
    "Exif.Image.TileWidth", "Exif.Image.TileLength", "Exif.Image.TileOffsets", "Exif.Image.TileByteCounts",
    "Exif.Image.SubIFDs", "Exif.Image.ExtraSamples", "Exif.Image.SampleFormat", "Exif.Image.YCbCrSubSampling",
    "Exif.Image.InterColorProfile", "Exif.Image.JPEGTables", "Exif.Image.ImageResources",
    "Exif.Image.XMLPacket", "Exif.Image.IPTCNAA", "Exif.Image.InkSet",
};

void eraseKey(Exiv2::ExifData& data, const char* key) {
    auto found = data.findKey(Exiv2::ExifKey(key));
    // Only the first entry with the key is erased.
    if (found != data.end()) data.erase(found);
}

template <typename Data, typename Wanted>
void eraseIf(Data& data, Wanted wanted) {
    // erase returns the element after the erased one, so the iterator moves on only when nothing
    // was erased.
    for (auto it = data.begin(); it != data.end();) it = wanted(*it) ? data.erase(it) : std::next(it);
}

Exiv2::ExifData decodeExif(const std::vector<std::uint8_t>& exif) {
    Exiv2::ExifData data;
    // Empty bytes give empty data without calling the parser.
    if (!exif.empty()) Exiv2::ExifParser::decode(data, exif.data(), std::uint32_t(exif.size()));
    return data;
}

std::vector<std::uint8_t> encodeExif(const Exiv2::ExifData& data, Exiv2::ByteOrder order) {
    if (data.empty()) return {};
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, data);
    return {blob.begin(), blob.end()};
}

Exiv2::ByteOrder exifByteOrder(const std::vector<std::uint8_t>& exif) {
    // A leading 'M' means big-endian; anything else, even data too short to hold a header, is read
    // as little-endian.
    return exif.size() >= 2 && exif[0] == 'M' ? Exiv2::bigEndian : Exiv2::littleEndian;
}

double dotsPerInch(const Exiv2::ExifData& exif, const char* key) {
    const auto value = exif.findKey(Exiv2::ExifKey(key));
    if (value == exif.end() || value->count() < 1) return 0;
    const Exiv2::Rational r = value->toRational(0);
    // A missing tag, a zero denominator or a non-positive value gives 0, meaning unknown.
    if (r.second == 0 || r.first <= 0) return 0;
    double dpi = double(r.first) / r.second;
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    // A unit of 3 turns per-centimetre values into per inch: 118.11 per cm gives 300 dpi.
    if (unit != exif.end() && unit->count() > 0 && unit->toLong(0) == 3) dpi *= 2.54;
    return dpi;
}

void setResolution(Exiv2::ExifData& exif, double dpiX, double dpiY) {
    // Stored in hundredths: 72.5 dpi becomes 7250/100.
    auto rational = [](double dpi) { return Exiv2::Rational(int(std::lround(dpi * 100)), 100); };
    if (dpiX <= 0 || dpiY <= 0) return;
    // A resolution the EXIF already has is kept; nothing is overwritten.
    if (exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution")) != exif.end()) return;
    exif["Exif.Image.XResolution"] = rational(dpiX);
    exif["Exif.Image.YResolution"] = rational(dpiY);
    // Unit 2 is what dotsPerInch reads back unconverted, matching values given per inch.
    exif["Exif.Image.ResolutionUnit"] = std::uint16_t(2);
}

bool isLocation(const Exiv2::Xmpdatum& datum) {
    const std::string key = datum.key();
    // GPS properties and IPTC extension locations, created or shown, count as location.
    return key.starts_with("Xmp.exif.GPS") || key.starts_with("Xmp.iptcExt.LocationCreated") ||
           key.starts_with("Xmp.iptcExt.LocationShown");
}

}  // namespace

Metadata readMetadata(std::span<const std::uint8_t> file) {
    Metadata metadata;
    if (file.empty()) return metadata;
    const auto lock = exiv2Lock();
    try {
        // Only the kinds whose metadata Exiv2 reads as stored; for others
        // (video containers among them) it makes up its own.
        const int type = Exiv2::ImageFactory::getType(file.data(), long(file.size()));
        if (type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::png && type != Exiv2::ImageType::tiff &&
            type != Exiv2::ImageType::psd && type != Exiv2::ImageType::webp)
            return metadata;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data(), long(file.size()));
        if (!image.get()) return metadata;
        image->readMetadata();
        if (!image->exifData().empty()) {
            const Exiv2::ExifData& exif = image->exifData();
            // EXIF is encoded afresh in the file's own byte order, so the stored bytes start with
            // a TIFF header whatever the container held.
            metadata.exif = encodeExif(exif, image->byteOrder() == Exiv2::bigEndian ? Exiv2::bigEndian
                                                                                    : Exiv2::littleEndian);
        }
        if (!image->xmpPacket().empty()) metadata.xmp = image->xmpPacket();
        if (!image->iptcData().empty()) {
            // IPTC is encoded afresh as its IIM bytes.
            const Exiv2::DataBuf iim = Exiv2::IptcParser::encode(image->iptcData());
            metadata.iptc.assign(iim.pData_, iim.pData_ + iim.size_);
        }
    } catch (const std::exception&) {
        // Unknown kind of file or damaged metadata: whatever was read stays.
    }
    return metadata;
}

void resolutionFromExif(Metadata& metadata) {
    // A resolution already known, or no EXIF to read it from, leaves the metadata as it is.
    if ((metadata.dpiX > 0 && metadata.dpiY > 0) || metadata.exif.empty()) return;
    const auto lock = exiv2Lock();
    try {
        const Exiv2::ExifData exif = decodeExif(metadata.exif);
        metadata.dpiX = dotsPerInch(exif, "Exif.Image.XResolution");
        metadata.dpiY = dotsPerInch(exif, "Exif.Image.YResolution");
    } catch (const std::exception&) {
        // Damaged EXIF leaves the resolution unknown rather than half read.
        metadata.dpiX = metadata.dpiY = 0;
    }
}

int exifOrientation(const Metadata& metadata) {
    if (metadata.exif.empty() && metadata.xmp.empty()) return 1;
    const auto lock = exiv2Lock();
    long orientation = 1;
    try {
        const Exiv2::ExifData exif = decodeExif(metadata.exif);
        const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        // The EXIF tag wins; XMP is consulted only when EXIF has no orientation, and a decode
        // result of 0 means it parsed.
        if (tag != exif.end() && tag->count() > 0) {
            orientation = tag->toLong(0);
        } else if (!metadata.xmp.empty()) {
            Exiv2::XmpData xmp;
            if (Exiv2::XmpParser::decode(xmp, metadata.xmp) == 0) {
                const auto entry = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
                if (entry != xmp.end()) orientation = entry->toLong(0);
            }
        }
    } catch (const std::exception&) {
        return 1;
    }
    // Values outside 1..8, such as 0 or 9, fall back to 1, upright.
    return orientation >= 1 && orientation <= 8 ? int(orientation) : 1;
}

Metadata preparedForWriting(const Metadata& metadata, int width, int height, MetadataFilter filter) {
    // The Nothing filter, or no metadata at all, gives empty metadata so nothing is written.
    if (filter == MetadataFilter::Nothing || metadata.empty()) return {};
    const auto lock = exiv2Lock();
    Metadata out;
    out.dpiX = metadata.dpiX, out.dpiY = metadata.dpiY;
    // Resolution and IPTC pass through unchanged whatever the filter.
    out.iptc = metadata.iptc;
    try {
        Exiv2::ExifData exif = decodeExif(metadata.exif);
        if (!exif.empty()) {
            // The thumbnail and old-file tags go; with WithoutLocation so does every GPSInfo entry
            // and the tag pointing to them.
            Exiv2::ExifThumb(exif).erase();
            for (const char* key : kOldFileTags) eraseKey(exif, key);
            if (filter == MetadataFilter::WithoutLocation)
                eraseIf(exif, [](const Exiv2::Exifdatum& d) { return d.groupName() == "GPSInfo"; }),
                    eraseKey(exif, "Exif.Image.GPSTag");
            // The written pixels are declared upright and width x height in size, replacing what
            // the source said.
            exif["Exif.Image.Orientation"] = std::uint16_t(1);
            exif["Exif.Photo.PixelXDimension"] = std::uint32_t(width);
            exif["Exif.Photo.PixelYDimension"] = std::uint32_t(height);
            exif["Exif.Photo.ColorSpace"] = std::uint16_t(1);
            // The interoperability index is rewritten only where present, never added.
            if (exif.findKey(Exiv2::ExifKey("Exif.Iop.InteroperabilityIndex")) != exif.end())
                exif["Exif.Iop.InteroperabilityIndex"] = "R98";
            setResolution(exif, metadata.dpiX, metadata.dpiY);
            // The byte order follows the source's EXIF.
            out.exif = encodeExif(exif, exifByteOrder(metadata.exif));
        } else if (metadata.dpiX > 0 && metadata.dpiY > 0) {
            setResolution(exif, metadata.dpiX, metadata.dpiY);
            out.exif = encodeExif(exif, Exiv2::littleEndian);
        }
    } catch (const std::exception&) {
        out.exif.clear();  // damaged EXIF is not passed on
    }
    // XMP has its own try, so damaged XMP does not cost the EXIF already prepared.
    try {
        Exiv2::XmpData xmp;
        if (!metadata.xmp.empty() && Exiv2::XmpParser::decode(xmp, metadata.xmp) == 0 && !xmp.empty()) {
            if (filter == MetadataFilter::WithoutLocation) eraseIf(xmp, isLocation);
            // The embedded ICC profile, stored sides and thumbnails are removed with the location.
            eraseIf(xmp, [](const Exiv2::Xmpdatum& d) {
                const std::string key = d.key();
                return key == "Xmp.photoshop.ICCProfile" || key == "Xmp.tiff.ImageWidth" ||
                       key == "Xmp.tiff.ImageLength" || key.starts_with("Xmp.xmp.Thumbnails");
            });
            // Orientation, pixel size and colour space are updated only where the XMP already has
            // them; none is added.
            if (xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")) != xmp.end()) xmp["Xmp.tiff.Orientation"] = "1";
            if (xmp.findKey(Exiv2::XmpKey("Xmp.exif.PixelXDimension")) != xmp.end()) {
                xmp["Xmp.exif.PixelXDimension"] = std::to_string(width);
                xmp["Xmp.exif.PixelYDimension"] = std::to_string(height);
            }
            if (xmp.findKey(Exiv2::XmpKey("Xmp.exif.ColorSpace")) != xmp.end()) xmp["Xmp.exif.ColorSpace"] = "1";
            Exiv2::XmpParser::encode(out.xmp, xmp, Exiv2::XmpParser::useCompactFormat);
        }
    } catch (const std::exception&) {
        out.xmp.clear();
    }
    return out;  // IPTC names places but holds no position: it stays with WithoutLocation

}

std::vector<std::uint8_t> exifFromItem(std::span<const std::uint8_t> item) {
    const auto isTiffHeader = [&](std::size_t at) {
        // A TIFF header is 'II' with 42 stored little-endian after it, or 'MM' with 42 stored
        // big-endian.
        return at + 4 <= item.size() && ((item[at] == 'I' && item[at + 1] == 'I' && item[at + 2] == 42) ||
                                         (item[at] == 'M' && item[at + 1] == 'M' && item[at + 3] == 42));
    };
    std::size_t start = item.size();
    if (item.size() >= 4) {
        // First the leading four bytes are read as a big-endian offset to a header after them:
        // {0,0,0,6,'E','x','i','f',0,0,'I','I',42,0,...} points past the six-byte prefix to
        // position 10.
        const std::uint64_t offset = std::uint64_t(item[0]) << 24 | item[1] << 16 | item[2] << 8 | item[3];
        if (offset <= item.size() - 4 && isTiffHeader(4 + std::size_t(offset))) start = 4 + std::size_t(offset);
    }
    if (start == item.size()) {
        // Otherwise the header is looked for at 0, 6 or 10; finding none leaves start at the end,
        // so the result is empty.
        for (std::size_t at : {std::size_t(0), std::size_t(6), std::size_t(10)})
            if (isTiffHeader(at)) {
                start = at;
                break;
            }
    }
    return {item.begin() + std::ptrdiff_t(start), item.end()};
}

std::vector<std::uint8_t> exifWithHeader(const Metadata& metadata) {
    if (metadata.exif.empty()) return {};
    // Prefixes 'Exif' and two zero bytes, the six-byte prefix after which exifFromItem finds the
    // TIFF header at position 6.
    std::vector<std::uint8_t> bytes = {'E', 'x', 'i', 'f', 0, 0};
    bytes.insert(bytes.end(), metadata.exif.begin(), metadata.exif.end());
    return bytes;
}

std::vector<std::uint8_t> embedWithExiv2(std::vector<std::uint8_t> encoded, const Metadata& metadata) {
    // With nothing to embed the bytes go back as encoded.
    if (metadata.exif.empty() && metadata.xmp.empty() && metadata.iptc.empty()) return encoded;
    const auto lock = exiv2Lock();
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(encoded.data(), long(encoded.size()));
        image->readMetadata();
        // Only the kinds present in `metadata` replace what the encoded file holds; XMP or IPTC
        // that fails to decode is skipped.
        if (!metadata.exif.empty()) image->setExifData(decodeExif(metadata.exif));
        if (!metadata.xmp.empty()) {
            Exiv2::XmpData xmp;
            if (Exiv2::XmpParser::decode(xmp, metadata.xmp) == 0) image->setXmpData(xmp);
        }
        if (!metadata.iptc.empty()) {
            Exiv2::IptcData iptc;
            if (Exiv2::IptcParser::decode(iptc, metadata.iptc.data(), std::uint32_t(metadata.iptc.size())) == 0)
                image->setIptcData(iptc);
        }
        // writeMetadata rewrites the file in memory; the whole result is then read back from its
        // start.
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf written = io.read(long(io.size()));
        return {written.pData_, written.pData_ + written.size_};
    } catch (const std::exception& error) {
        // Any Exiv2 failure becomes an Error naming its cause.
        throw Error(std::string("cannot store the metadata: ") + error.what());
    }
}

}  // namespace qm::codecs
