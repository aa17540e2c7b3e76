/*
 * Reads and writes WebP through libwebp. Decoding first demuxes the RIFF container for the canvas
 * size, the frame count and, when the caller asks for notes, the ICC, Exif and XMP chunks. An
 * animation then yields its first frame placed on a transparent canvas. A still picture is decoded
 * whole: straight into the image when it has no alpha, through an RGBA buffer otherwise. Encoding
 * hands the pixels to libwebp's simple lossy or lossless encoders, and embedWebpMetadata rebuilds
 * a finished file with a mux to add the Exif and XMP chunks.
 */
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>
#include <string>

#include "codecs/byte_sink.h"
#include "codecs/formats.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

// Checks the RIFF tag in bytes 0–3 and the form type in bytes 8–11; bytes 4–7 hold the RIFF size
// and are not checked. std::equal compares four characters only, so the literals' closing zero
// plays no part.
bool sniffWebp(std::span<const std::uint8_t> head) {
    return head.size() >= 12 && std::equal(head.begin(), head.begin() + 4, "RIFF") &&
           std::equal(head.begin() + 8, head.begin() + 12, "WEBP");
}

// Lets unique_ptr free the demuxer with libwebp's own delete function.
struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

std::vector<std::uint8_t> chunk(WebPDemuxer* demux, const char* fourcc) {
    WebPChunkIterator it;
    // Index 1 takes the first chunk with this tag, and a missing chunk gives an empty vector. The
    // bytes are copied so the result outlives the iterator, which is released right after.
    if (!WebPDemuxGetChunk(demux, fourcc, 1, &it)) return {};
    std::vector<std::uint8_t> bytes(it.chunk.bytes, it.chunk.bytes + it.chunk.size);
    WebPDemuxReleaseChunkIterator(&it);
    return bytes;
}

void noteChunks(WebPDemuxer* demux, PictureNotes& notes) {
    notes.icc = chunk(demux, "ICCP");
    std::vector<std::uint8_t> exif = chunk(demux, "EXIF");
    // Some writers keep the JPEG-style "Exif\0\0" in front of the TIFF data.
    if (exif.size() >= 6 && std::equal(exif.begin(), exif.begin() + 6, "Exif\0\0")) exif.erase(exif.begin(), exif.begin() + 6);
    notes.metadata.exif = std::move(exif);
    const std::vector<std::uint8_t> xmp = chunk(demux, "XMP ");
    // XMP is text, so its bytes are copied into the string unchanged.
    notes.metadata.xmp.assign(xmp.begin(), xmp.end());
}

// Expects rows of width*4 bytes with no padding, the layout WebPDecodeRGBA returns.
Image fromRgba(const std::uint8_t* rgba, int width, int height, bool withAlpha) {
    Image image(width, height);
    if (withAlpha) image.ensureAlpha();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba + std::size_t(y) * width * 4;
        Rgb* out = image.row(y);
        for (int x = 0; x < width; ++x, in += 4) {
            out[x] = {in[0], in[1], in[2]};
            if (withAlpha) image.alphaRow(y)[x] = in[3];
        }
    }
    return image;
}

// The first frame as the animation shows it: drawn at its place on an
// empty canvas (nothing is under it to blend with or dispose of). Only the
// frame itself is decoded apart, so a small file that claims a huge canvas
// costs no more than the picture.
Image firstAnimationFrame(WebPDemuxer* demux, int width, int height) {
    WebPIterator frame;
    // Frame numbers start at 1.
    if (!WebPDemuxGetFrame(demux, 1, &frame)) throw Error("damaged WebP animation");
    int frameWidth = 0, frameHeight = 0;
    std::unique_ptr<std::uint8_t, void (*)(void*)> rgba(
        WebPDecodeRGBA(frame.fragment.bytes, frame.fragment.size, &frameWidth, &frameHeight), WebPFree);
    // The offsets are read before the iterator is released.
    const int left = frame.x_offset, top = frame.y_offset;
    WebPDemuxReleaseIterator(&frame);
    if (!rgba) throw Error("damaged WebP animation frame");
    // Keeps the copy below inside the canvas. For example, a frame at left 60 with width 50 on a
    // 100-wide canvas is refused, since 110 > 100.
    if (left + frameWidth > width || top + frameHeight > height) throw Error("WebP frame outside its canvas");
    // Pixels the frame does not cover keep this white and the alpha value passed to ensureAlpha.
    Image image(width, height, {255, 255, 255});
    image.ensureAlpha(0);
    for (int y = 0; y < frameHeight; ++y) {
        const std::uint8_t* in = rgba.get() + std::size_t(y) * frameWidth * 4;
        Rgb* out = image.row(top + y) + left;
        std::uint8_t* alpha = image.alphaRow(top + y) + left;
        for (int x = 0; x < frameWidth; ++x, in += 4) out[x] = {in[0], in[1], in[2]}, alpha[x] = in[3];
    }
    return image;
}

Image decodeWebp(std::span<const std::uint8_t> data, const ReadHints& hints) {
    // Only data with the WebP signature reaches the demuxer, so other files get a clear message.
    if (!sniffWebp(data)) throw Error("not a WebP file");
    const WebPData input{data.data(), data.size()};
    std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&input));
    if (!demux) throw Error("damaged or truncated WebP data");
    const std::uint32_t width = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH);
    const std::uint32_t height = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT);
    const std::uint32_t frames = WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT);
    checkSize(width, height, "WebP header");
    if (frames == 0) throw Error("WebP file without a picture");
    // Notes are filled before the animated branch, so animations also report their chunks and
    // their full frame count.
    if (hints.notes) {
        noteChunks(demux.get(), *hints.notes);
        hints.notes->frameCount = int(frames);
    }
    const bool animated = (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) != 0;
    if (animated) return firstAnimationFrame(demux.get(), int(width), int(height));

    WebPBitstreamFeatures features;
    // Reads the bitstream header to learn whether alpha is present, which picks one of the two
    // decoding paths below.
    if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK)
        throw Error("damaged WebP header");
    checkSize(features.width, features.height, "WebP picture");
    if (!features.has_alpha) {
        Image image(features.width, features.height);
        // Decodes straight into image.data() as packed rows of width*3 bytes. WebPDecodeRGBInto
        // fails rather than write past `bytes`.
        const std::size_t bytes = std::size_t(image.width()) * 3 * std::size_t(image.height());
        if (!WebPDecodeRGBInto(data.data(), data.size(), reinterpret_cast<std::uint8_t*>(image.data()), bytes,
                               image.width() * 3))
            throw Error("damaged WebP picture data");
        return image;
    }
    int decodedWidth = 0, decodedHeight = 0;
    std::unique_ptr<std::uint8_t, void (*)(void*)> rgba(
        WebPDecodeRGBA(data.data(), data.size(), &decodedWidth, &decodedHeight), WebPFree);
    if (!rgba) throw Error("damaged WebP picture data");
    // Uses the size the decoder returned, not the one from the features.
    return fromRgba(rgba.get(), decodedWidth, decodedHeight, true);
}

constexpr int kMaxWebpSide = WEBP_MAX_DIMENSION;

void encodeWebp(const Image& image, const SaveOptions& options, ByteSink& sink) {
    // WEBP_MAX_DIMENSION is libwebp's own limit; checking it here gives a readable message before
    // the encoder would fail.
    if (image.width() > kMaxWebpSide || image.height() > kMaxWebpSide)
        throw Error("WebP pictures can be at most " + std::to_string(kMaxWebpSide) + " pixels wide and high");
    const bool withAlpha = image.hasAlpha();
    std::vector<std::uint8_t> rgba;
    // Interleaves the separate alpha plane with the colours, because the RGBA encoders take four
    // bytes a pixel.
    if (withAlpha) {
        rgba.resize(std::size_t(image.width()) * image.height() * 4);
        std::uint8_t* out = rgba.data();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x, out += 4) {
                const Rgb p = image.row(y)[x];
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = image.alphaRow(y)[x];
            }
    }
    // Without alpha, the image's own packed rows are passed with no copy.
    const auto* pixels = withAlpha ? rgba.data() : reinterpret_cast<const std::uint8_t*>(image.data());
    const int stride = image.width() * (withAlpha ? 4 : 3);
    // Out-of-range values are clamped: 150 becomes 100 and −5 becomes 0. The lossless calls do not
    // take this value.
    const float quality = float(std::clamp(options.webpQuality, 0, 100));
    std::uint8_t* output = nullptr;
    std::size_t size = 0;
    if (options.webpLossless)
        size = withAlpha ? WebPEncodeLosslessRGBA(pixels, image.width(), image.height(), stride, &output)
                         : WebPEncodeLosslessRGB(pixels, image.width(), image.height(), stride, &output);
    else
        size = withAlpha ? WebPEncodeRGBA(pixels, image.width(), image.height(), stride, quality, &output)
                         : WebPEncodeRGB(pixels, image.width(), image.height(), stride, quality, &output);
    // The buffer is owned before the check, so it is freed on the error path too.
    std::unique_ptr<std::uint8_t, void (*)(void*)> owned(output, WebPFree);
    // A size of 0 is how libwebp's simple encoders report failure.
    if (size == 0 || !output) throw Error("cannot encode WebP");
    sink.write(output, size);
}

struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

std::vector<std::uint8_t> embedWebpMetadata(std::vector<std::uint8_t> file, const Metadata& metadata) {
    // Without metadata, the file is returned untouched and the mux round trip is skipped.
    if (metadata.exif.empty() && metadata.xmp.empty()) return file;
    const WebPData input{file.data(), file.size()};
    // Flag 0 lets the mux refer to `file` without copying it; `file` lives until this function
    // returns.
    std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxCreate(&input, 0));
    if (!mux) throw Error("cannot store the metadata in the WebP file");
    const WebPData exif{metadata.exif.data(), metadata.exif.size()};
    const WebPData xmp{reinterpret_cast<const std::uint8_t*>(metadata.xmp.data()), metadata.xmp.size()};
    // The final argument 1 makes the mux keep its own copy of each chunk.
    if ((exif.size && WebPMuxSetChunk(mux.get(), "EXIF", &exif, 1) != WEBP_MUX_OK) ||
        (xmp.size && WebPMuxSetChunk(mux.get(), "XMP ", &xmp, 1) != WEBP_MUX_OK))
        throw Error("cannot store the metadata in the WebP file");
    WebPData assembled{nullptr, 0};
    if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) throw Error("cannot store the metadata in the WebP file");
    std::vector<std::uint8_t> result(assembled.bytes, assembled.bytes + assembled.size);
    // The assembled bytes were allocated by libwebp, so they are copied into the result and then
    // freed with WebPDataClear.
    WebPDataClear(&assembled);
    return result;
}

}  // namespace

Format webpFormat() {
    Format f;
    f.name = "WebP";
    f.extensions = {"webp"};
    f.sniff = sniffWebp;
    f.decode = decodeWebp;
    f.encode = encodeWebp;
    f.embed = embedWebpMetadata;
    f.writesAlpha = true;
    return f;
}

}  // namespace qm::codecs
