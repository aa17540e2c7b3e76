#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codecs/colour_profile.h"
#include "codecs/formats.h"
#include "codecs/orientation.h"
#include "codecs/pixel_convert.h"
#include "codecs/tiff_memory.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

bool sniffTiff(std::span<const std::uint8_t> head) {
    if (head.size() < 4) return false;
    const bool intel = head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
    const bool motorola = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    return intel || motorola;
}

// libtiff's RGBA interface covers every layout (palette, 1 to 16 bits,
// YCbCr, CMYK, tiles, separate planes, old and new JPEG) in one path.
// Colour pictures with alpha come out premultiplied; grey ones do not.
// The alpha plane is made when the first pixel that is not opaque comes.
void storeRgbaRow(const std::uint32_t* in, Image& image, int y, bool premultiplied, bool keepAlpha) {
    Rgb* out = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
        const unsigned r = TIFFGetR(in[x]), g = TIFFGetG(in[x]), b = TIFFGetB(in[x]), a = TIFFGetA(in[x]);
        if (a != 255 && keepAlpha && !image.hasAlpha()) image.ensureAlpha();
        if (a == 255) {
            out[x] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
        } else if (keepAlpha) {
            auto straight = [&](unsigned c) {
                return premultiplied ? std::uint8_t(a ? std::min(255u, (c * 255 + a / 2) / a) : 0) : std::uint8_t(c);
            };
            out[x] = {straight(r), straight(g), straight(b)};
        } else if (premultiplied) {
            auto over = [&](unsigned c) { return std::uint8_t(std::min(255u, c + 255 - a)); };
            out[x] = {over(r), over(g), over(b)};
        } else {
            out[x] = {overWhite(r, a), overWhite(g, a), overWhite(b, a)};
        }
        if (image.hasAlpha()) image.alphaRow(y)[x] = std::uint8_t(a);
    }
}

// How many bytes of raw samples one stored byte can give at most, for the
// usual compressions; 0 where no useful bound is known.
double largestExpansion(std::uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE: return 1;
        case COMPRESSION_PACKBITS: return 64;       // 2 bytes give a run of 128
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE: return 1100;      // deflate stops near 1032:1
        case COMPRESSION_LZW: return 3000;          // 12-bit codes of up to 4096 samples
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG: return 1100;        // at least 2 bits per 8 x 8 block
        default: return 0;
    }
}

// Refuses a directory whose strips or tiles cannot hold the picture it
// claims, before the picture is allocated: a few hundred bytes claiming
// 22 000 x 22 000 pixels.
void checkDataCanHoldPicture(TIFF* tiff, std::uint32_t width, std::uint32_t height, std::size_t fileSize) {
    std::uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const bool tiled = TIFFIsTiled(tiff);
    const std::uint32_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::uint64_t* counts = nullptr;
    if (!TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) || !counts)
        throw Error("damaged TIFF file: no table of strip or tile sizes");
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < pieces; ++i) stored += counts[i];
    stored = std::min<std::uint64_t>(stored, fileSize);
    const double raw = double(width) * height * samples * bits / 8;
    const bool fax = compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4 ||
                     compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW;
    // Fax coding spends at least a bit on every row.
    const bool tooLittle = fax ? double(stored) * 8 < height
                               : largestExpansion(compression) > 0 && double(stored) * largestExpansion(compression) < raw;
    if (tooLittle)
        throw Error("damaged TIFF file: " + std::to_string(stored) + " bytes of data cannot hold the " +
                    std::to_string(width) + " x " + std::to_string(height) + " pixels its header claims");
}

// Plain 8-bit CMYK in strips, which goes through a colour profile; other
// CMYK layouts take libtiff's own ink formula.
bool isPlainCmyk(TIFF* tiff, std::uint16_t photometric) {
    std::uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG, inkSet = INKSET_CMYK;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
    return photometric == PHOTOMETRIC_SEPARATED && bits == 8 && samples == 4 && planar == PLANARCONFIG_CONTIG &&
           inkSet == INKSET_CMYK && !TIFFIsTiled(tiff);
}

Image readCmyk(TiffHandle& handle, int width, int height, std::span<const std::uint8_t> icc) {
    TIFF* tiff = handle.get();
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    if (lineBytes < tmsize_t(width) * 4) throw Error("damaged TIFF data");
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
    const CmykToSrgb toSrgb(icc, false);
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), std::uint32_t(y), 0) < 0 || !handle.error("").empty())
            throw Error(handle.explain("damaged TIFF data"));
        toSrgb.convert(line.data(), image.row(y), width);
    }
    return image;
}

std::vector<std::uint8_t> iccProfile(TIFF* tiff) {
    std::uint32_t length = 0;
    const std::uint8_t* profile = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) || !profile) return {};
    return {profile, profile + length};
}

// Rows are decoded a band at a time into a small buffer, so nothing the
// size of the picture is allocated but the picture itself, which fills as
// the data comes. They come as stored, not turned.
Image readRgba(TiffHandle& handle, std::uint32_t width, std::uint32_t height, std::uint16_t orientation,
               bool premultiplied, bool keepAlpha) {
    TIFF* tiff = handle.get();
    char why[1024] = "";
    TIFFRGBAImage reader;
    if (!TIFFRGBAImageBegin(&reader, tiff, 1, why)) throw Error(handle.explain(std::string("damaged TIFF file: ") + why));
    struct EndReader {
        TIFFRGBAImage* reader;
        ~EndReader() { TIFFRGBAImageEnd(reader); }
    } end{&reader};
    // Asked for in the file's own orientation, libtiff turns nothing, even
    // within a band; the caller turns the whole picture for all eight
    // values (libtiff itself only mirrors).
    reader.req_orientation = orientation;
    // A band of whole strips or tiles, so each is decoded once.
    std::uint32_t band = 0;
    if (TIFFIsTiled(tiff)) TIFFGetField(tiff, TIFFTAG_TILELENGTH, &band);
    else TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &band);
    const std::uint32_t rowsInBuffer = std::max<std::uint32_t>(1, std::uint32_t((std::uint64_t(16) << 20) / 4 / width));
    band = std::clamp<std::uint32_t>(band ? band * std::max<std::uint32_t>(1, rowsInBuffer / band) : rowsInBuffer, 1,
                                     std::max(height, 1u));
    std::vector<std::uint32_t> raster(std::size_t(width) * band);
    Image image{int(width), int(height)};
    for (std::uint32_t top = 0; top < height; top += band) {
        const std::uint32_t rows = std::min(band, height - top);
        reader.row_offset = int(top);
        reader.col_offset = 0;
        if (!TIFFRGBAImageGet(&reader, raster.data(), width, rows) || !handle.error("").empty())
            throw Error(handle.explain("damaged TIFF data"));
        for (std::uint32_t y = 0; y < rows; ++y)
            storeRgbaRow(raster.data() + std::size_t(y) * width, image, int(top + y), premultiplied, keepAlpha);
    }
    return image;
}

Image decodeTiff(std::span<const std::uint8_t> data, const ReadHints& hints) {
    if (!sniffTiff(data)) throw Error("not a TIFF file");
    TiffHandle handle = TiffHandle::openForReading(data);
    TIFF* tiff = handle.get();
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    checkSize(width, height, "TIFF directory");
    char why[1024] = "";
    if (!TIFFRGBAImageOK(tiff, why)) throw Error(std::string("unsupported kind of TIFF: ") + why);
    checkDataCanHoldPicture(tiff, width, height, data.size());
    std::uint16_t photometric = PHOTOMETRIC_RGB, orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT) orientation = ORIENTATION_TOPLEFT;
    const std::vector<std::uint8_t> icc = iccProfile(tiff);
    Image image;
    if (isPlainCmyk(tiff, photometric)) {
        image = readCmyk(handle, int(width), int(height), icc);
    } else {
        const bool premultiplied = photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE;
        image = readRgba(handle, width, height, orientation, premultiplied, hints.keepAlpha);
        if (hints.notes && photometric != PHOTOMETRIC_SEPARATED) hints.notes->icc = icc;
    }
    if (hints.notes) {
        hints.notes->upright = true;
        hints.notes->frameCount = std::max(1, int(TIFFNumberOfDirectories(tiff)));
    }
    return upright(std::move(image), orientation);
}

bool isBlackAndWhite(const Image& image) {
    for (int y = 0; y < image.height(); ++y) {
        const Rgb* row = image.row(y);
        for (int x = 0; x < image.width(); ++x)
            if (!(row[x] == Rgb{0, 0, 0}) && !(row[x] == Rgb{255, 255, 255})) return false;
    }
    return true;
}

std::uint16_t libtiffCompression(TiffCompression compression) {
    switch (compression) {
        case TiffCompression::None: return COMPRESSION_NONE;
        case TiffCompression::Lzw: return COMPRESSION_LZW;
        case TiffCompression::Deflate: return COMPRESSION_ADOBE_DEFLATE;
        case TiffCompression::PackBits: return COMPRESSION_PACKBITS;
        case TiffCompression::Jpeg: return COMPRESSION_JPEG;
        case TiffCompression::FaxG3: return COMPRESSION_CCITTFAX3;
        case TiffCompression::FaxG4: return COMPRESSION_CCITTFAX4;
    }
    return COMPRESSION_LZW;
}

void writeBilevel(TIFF* tiff, const Image& image, std::uint16_t compression) {
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    if (compression == COMPRESSION_CCITTFAX3) TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, 0);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, image.height());
    std::vector<std::uint8_t> bits((std::size_t(image.width()) + 7) / 8);
    for (int y = 0; y < image.height(); ++y) {
        std::fill(bits.begin(), bits.end(), 0);
        const Rgb* row = image.row(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x].r == 0) bits[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
        if (TIFFWriteScanline(tiff, bits.data(), std::uint32_t(y), 0) < 0) throw Error("cannot encode TIFF");
    }
}

void writeColour(TIFF* tiff, const Image& image, std::uint16_t compression, const SaveOptions& options) {
    const bool withAlpha = image.hasAlpha();
    const int channels = withAlpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    if (withAlpha) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::uint32_t rowsPerStrip = TIFFDefaultStripSize(tiff, 0);
    if (compression == COMPRESSION_JPEG) {
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, std::clamp(options.jpegQuality, 1, 100));
        // YCbCr is what makes TIFF JPEG small; it has no room for alpha.
        if (!withAlpha) {
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        } else {
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        }
        rowsPerStrip = (rowsPerStrip + 15) / 16 * 16;
    } else {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        if (compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE)
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    }
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    std::vector<std::uint8_t> line(std::size_t(image.width()) * channels);
    for (int y = 0; y < image.height(); ++y) {
        const Rgb* row = image.row(y);
        std::uint8_t* p = line.data();
        for (int x = 0; x < image.width(); ++x) {
            *p++ = row[x].r, *p++ = row[x].g, *p++ = row[x].b;
            if (withAlpha) *p++ = image.alphaRow(y)[x];
        }
        if (TIFFWriteScanline(tiff, line.data(), std::uint32_t(y), 0) < 0) throw Error("cannot encode TIFF");
    }
}

// Fax compression only exists for black and white. A picture that is
// already black and white is stored at one bit per pixel; any other picture
// would lose its colours, so it is written with lossless LZW instead.
void encodeTiffWithResolution(const Image& image, const SaveOptions& options, const Metadata& resolution,
                              ByteSink& sink) {
    std::uint16_t compression = libtiffCompression(options.tiffCompression);
    const bool fax = compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
    const Image* source = &image;
    Image flattened;
    if (fax && image.hasAlpha()) {
        flattened = image;
        flattenOntoWhite(flattened);
        source = &flattened;
    }
    const bool bilevel = fax && isBlackAndWhite(*source);
    if (fax && !bilevel) {
        compression = COMPRESSION_LZW;
        source = &image;
    }
    TiffHandle handle = TiffHandle::openForWriting(sink);
    TIFF* tiff = handle.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(image.height()));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Quillmount");
    if (resolution.dpiX > 0 && resolution.dpiY > 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(resolution.dpiX));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(resolution.dpiY));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    try {
        if (bilevel) writeBilevel(tiff, *source, compression);
        else writeColour(tiff, *source, compression, options);
        if (!TIFFWriteDirectory(tiff)) throw Error(handle.explain("cannot encode TIFF"));
        const std::string failure = handle.error("");
        handle.close();
        if (!failure.empty()) throw Error(handle.explain("cannot encode TIFF"));
    } catch (const Error&) {
        handle.rethrowSinkFailure();
        throw;
    }
    handle.rethrowSinkFailure();
}

void encodeTiff(const Image& image, const SaveOptions& options, ByteSink& sink) {
    encodeTiffWithResolution(image, options, {}, sink);
}

// The resolution is part of the TIFF's own directory, which Exiv2 leaves
// as the writer made it; the rest of the metadata goes in through Exiv2.
void encodeTiffWithMetadata(const Image& image, const SaveOptions& options, const Metadata& metadata,
                            ByteSink& sink) {
    MemorySink whole;
    encodeTiffWithResolution(image, options, metadata, whole);
    sink.write(embedWithExiv2(std::move(whole.bytes()), metadata));
}

}  // namespace

Format tiffFormat() {
    Format f;
    f.name = "TIFF";
    f.extensions = {"tif", "tiff"};
    f.sniff = sniffTiff;
    f.decode = decodeTiff;
    f.encode = encodeTiff;
    f.encodeWithMetadata = encodeTiffWithMetadata;
    f.writesAlpha = true;
    return f;
}

}  // namespace qm::codecs
