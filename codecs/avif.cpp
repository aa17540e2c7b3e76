/*
 * Reads and writes AVIF through libavif. Decoding checks the ftyp box and parses the header, so it
 * can check the size and fill the caller's notes before any pixels are decoded. It then converts
 * the first frame to 8-bit RGB with a separate alpha plane and applies the container's turn and
 * mirror, so the picture comes out upright. Encoding converts to YUV with sRGB colour tags,
 * attaches Exif and XMP, and encodes at one fixed quantizer derived from the quality option.
 * avifFormat bundles these functions into a Format record.
 */
#include <avif/avif.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "codecs/colour_profile.h"
#include "codecs/byte_sink.h"
#include "codecs/formats.h"
#include "core/error.h"
#include "core/transform.h"

namespace qm::codecs {

namespace {

// Needs at least 12 bytes: a box size, the type "ftyp" at bytes 4..7 and the major brand at 8..11.
// Brand "avif" marks a still picture and "avis" a sequence, and both are accepted.
bool sniffAvif(std::span<const std::uint8_t> head) {
    if (head.size() < 12 || !std::equal(head.begin() + 4, head.begin() + 8, "ftyp")) return false;
    const std::string major(reinterpret_cast<const char*>(&head[8]), 4);
    return major == "avif" || major == "avis";
}

// These deleters release each libavif object on every exit, including when check throws halfway
// through.
struct DecoderDeleter {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
struct PixelsDeleter {
    void operator()(avifRGBImage* rgb) const { avifRGBImageFreePixels(rgb); }
};

// Turns a libavif result into qm::Error. Truncation and unsupported features get messages of their
// own, and any other failure is prefixed with `what`, the step that failed.
void check(avifResult result, const char* what) {
    if (result == AVIF_RESULT_OK) return;
    if (result == AVIF_RESULT_TRUNCATED_DATA) throw Error("truncated AVIF data");
    if (result == AVIF_RESULT_NOT_IMPLEMENTED || result == AVIF_RESULT_NO_CODEC_AVAILABLE)
        throw Error(std::string("unsupported kind of AVIF picture: ") + avifResultToString(result));
    throw Error(std::string(what) + ": " + avifResultToString(result));
}

// An embedded ICC profile wins. Otherwise a profile is derived from the coded primaries and
// transfer characteristics.
void notePicture(const avifImage& picture, PictureNotes& notes) {
    if (picture.icc.size) notes.icc.assign(picture.icc.data, picture.icc.data + picture.icc.size);
    else notes.icc = codedColourProfile(picture.colorPrimaries, picture.transferCharacteristics);
    if (picture.exif.size) notes.metadata.exif = exifFromItem({picture.exif.data, picture.exif.size});
    if (picture.xmp.size) notes.metadata.xmp.assign(picture.xmp.data, picture.xmp.data + picture.xmp.size);
}

// The container's turn (counter-clockwise quarters) comes before its mirror.
Image transformed(Image image, const avifImage& picture) {
    // Angle 1 turns by 90, 2 by 180, and 3 by -90 rather than 270. The modulo keeps any larger
    // stored value within one turn.
    if (picture.transformFlags & AVIF_TRANSFORM_IROT) {
        const int quarters = picture.irot.angle % 4;
        if (quarters) image = rotate(image, 90 * (quarters == 3 ? -1 : quarters));
    }
    // Mirror mode 0 flips vertically and any other mode horizontally, in place on the picture that
    // has already been turned.
    if (picture.transformFlags & AVIF_TRANSFORM_IMIR)
        flip(image, picture.imir.mode == 0 ? FlipDirection::Vertical : FlipDirection::Horizontal);
    return image;
}

Image decodeAvif(std::span<const std::uint8_t> data, const ReadHints& hints) {
    if (!sniffAvif(data)) throw Error("not an AVIF file");
    std::unique_ptr<avifDecoder, DecoderDeleter> decoder(avifDecoderCreate());
    if (!decoder) throw Error("not enough memory to read the AVIF file");
    decoder->maxThreads = 1;
    // Limits are also enforced inside libavif. The pixel limit is the smaller of the program's and
    // libavif's default, so it fits the 32-bit field.
    decoder->imageDimensionLimit = kMaxSide;
    decoder->imageSizeLimit = std::uint32_t(std::min<std::int64_t>(kMaxPixels, AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
    // What phones and browsers write is read even where it bends the rules.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    check(avifDecoderSetIOMemory(decoder.get(), data.data(), data.size()), "damaged AVIF data");
    // Parsing reads only the header, so checkSize can reject an oversized picture before any pixel
    // memory is allocated.
    check(avifDecoderParse(decoder.get()), "damaged AVIF data");
    const avifImage& header = *decoder->image;
    checkSize(header.width, header.height, "AVIF header");
    // frameCount is at least 1. upright is set because transformed, at the end, applies the turn
    // and mirror here.
    if (hints.notes) {
        notePicture(header, *hints.notes);
        hints.notes->frameCount = std::max(1, decoder->imageCount);
        hints.notes->upright = true;
    }
    // Only the first frame is decoded, even for a sequence.
    check(avifDecoderNextImage(decoder.get()), "damaged AVIF picture data");
    const avifImage& picture = *decoder->image;
    avifRGBImage rgb;
    // The output is forced to 8 bits whatever the source depth, with four channels only when an
    // alpha plane exists.
    avifRGBImageSetDefaults(&rgb, decoder->image);
    const bool alpha = picture.alphaPlane != nullptr;
    rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    avifRGBImageAllocatePixels(&rgb);
    // The deleter frees only the pixel buffer, since rgb itself lives on the stack. It is set up
    // before the null check, so the buffer is released on any later throw.
    std::unique_ptr<avifRGBImage, PixelsDeleter> pixels(&rgb);
    if (!rgb.pixels) throw Error("not enough memory to read the AVIF file");
    check(avifImageYUVToRGB(&picture, &rgb), "damaged AVIF picture data");
    Image image(int(rgb.width), int(rgb.height));
    if (alpha) image.ensureAlpha();
    for (int y = 0; y < image.height(); ++y) {
        // Rows step by rowBytes, which may exceed width times channels. Alpha goes to the image's
        // own plane.
        const std::uint8_t* in = rgb.pixels + std::size_t(y) * rgb.rowBytes;
        Rgb* out = image.row(y);
        for (int x = 0; x < image.width(); ++x, in += alpha ? 4 : 3) {
            out[x] = {in[0], in[1], in[2]};
            if (alpha) image.alphaRow(y)[x] = in[3];
        }
    }
    return transformed(std::move(image), picture);
}

struct ImageDestroyer {
    void operator()(avifImage* image) const { avifImageDestroy(image); }
};
struct EncoderDestroyer {
    void operator()(avifEncoder* encoder) const { avifEncoderDestroy(encoder); }
};

// Quality 0..100 onto AV1's quantizer (63 worst, 0 best). Alpha is kept
// lossless: edges of a cut-out suffer from it first. From quality 90 up
// the colour keeps its full resolution, as JPEG does by default.
void encodeAvifWithMetadata(const Image& image, const SaveOptions& options, const Metadata& metadata,
                            ByteSink& sink) {
    // Quality 90 and up keeps chroma at full resolution (4:4:4); below that it is subsampled
    // 4:2:0.
    const int quality = std::clamp(options.avifQuality, 0, 100);
    const bool alpha = image.hasAlpha();
    std::unique_ptr<avifImage, ImageDestroyer> picture(avifImageCreate(
        std::uint32_t(image.width()), std::uint32_t(image.height()), 8,
        quality >= 90 ? AVIF_PIXEL_FORMAT_YUV444 : AVIF_PIXEL_FORMAT_YUV420));
    if (!picture) throw Error("not enough memory to write the AVIF file");
    // avifImageRGBToYUV reads the matrix and range from the picture, so these tags must be set
    // before the conversion below.
    picture->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
    picture->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    picture->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    picture->yuvRange = AVIF_RANGE_FULL;
    std::vector<std::uint8_t> rgba;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, picture.get());
    rgb.depth = 8;
    // Image keeps alpha in a separate plane, so RGB and alpha are interleaved into a temporary
    // RGBA buffer. Without alpha, the image's packed RGB rows are handed over directly with no
    // copy.
    if (alpha) {
        rgba.resize(std::size_t(image.width()) * image.height() * 4);
        std::uint8_t* out = rgba.data();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x, out += 4) {
                const Rgb p = image.row(y)[x];
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = image.alphaRow(y)[x];
            }
        rgb.format = AVIF_RGB_FORMAT_RGBA;
        rgb.pixels = rgba.data();
        rgb.rowBytes = std::uint32_t(image.width()) * 4;
    } else {
        rgb.format = AVIF_RGB_FORMAT_RGB;
        rgb.pixels = const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(image.data()));
        rgb.rowBytes = std::uint32_t(image.width()) * 3;
    }
    check(avifImageRGBToYUV(picture.get(), &rgb), "cannot encode AVIF");
    // Metadata is attached after the YUV conversion, and empty blocks are not written.
    if (!metadata.exif.empty()) avifImageSetMetadataExif(picture.get(), metadata.exif.data(), metadata.exif.size());
    if (!metadata.xmp.empty())
        avifImageSetMetadataXMP(picture.get(), reinterpret_cast<const std::uint8_t*>(metadata.xmp.data()),
                                metadata.xmp.size());

    std::unique_ptr<avifEncoder, EncoderDestroyer> encoder(avifEncoderCreate());
    if (!encoder) throw Error("not enough memory to write the AVIF file");
    // hardware_concurrency may report 0, so at least one thread is requested.
    encoder->maxThreads = int(std::max(1u, std::thread::hardware_concurrency()));
    encoder->speed = std::clamp(options.avifSpeed, AVIF_SPEED_SLOWEST, AVIF_SPEED_FASTEST);
    // Example: quality 50 gives (100-50)*63/100 = 31 by integer division, quality 90 gives 6, and
    // quality 100 gives 0.
    const int quantizer = (100 - quality) * AVIF_QUANTIZER_WORST_QUALITY / 100;
    // Equal minimum and maximum pin the quantizer, so each quality maps to a single level.
    encoder->minQuantizer = encoder->maxQuantizer = quantizer;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    avifRWData output = AVIF_DATA_EMPTY;
    // Frees the encoded buffer on every exit, including when avifEncoderWrite fails.
    std::unique_ptr<avifRWData, void (*)(avifRWData*)> written(&output, avifRWDataFree);
    check(avifEncoderWrite(encoder.get(), picture.get(), &output), "cannot encode AVIF");
    // The whole file is built in memory and reaches the sink in one write.
    sink.write(output.data, output.size);
}

// Writes no Exif or XMP.
void encodeAvif(const Image& image, const SaveOptions& options, ByteSink& sink) {
    encodeAvifWithMetadata(image, options, {}, sink);
}

}  // namespace

// writesAlpha is set because the encoder keeps the alpha plane losslessly.
Format avifFormat() {
    Format f;
    f.name = "AVIF";
    f.extensions = {"avif"};
    f.sniff = sniffAvif;
    f.decode = decodeAvif;
    f.encode = encodeAvif;
    f.encodeWithMetadata = encodeAvifWithMetadata;
    f.writesAlpha = true;
    return f;
}

}  // namespace qm::codecs
