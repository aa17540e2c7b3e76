/*
 * Decodes JPEG XL files, bare code streams or containers, through libjxl into an 8-bit RGB or RGBA
 * Image; this format offers no encoder. The whole file goes to the decoder at once, and the event
 * loop in decodeJxl answers the basic info, colour encoding, output buffer request and full image,
 * returning at the first full frame. When the caller passes notes, EXIF and XMP come from the
 * container's boxes via noteBoxes and the ICC profile from libjxl.
 */
#include <jxl/decode.h>

#include <algorithm>
#include <memory>
#include <string>

#include "codecs/formats.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

bool sniffJxl(std::span<const std::uint8_t> head) {
    // Any other verdict, including too few bytes to tell, counts as not JPEG XL.
    const JxlSignature signature = JxlSignatureCheck(head.data(), head.size());
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER;
}

struct DecoderDeleter {
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};

std::uint64_t bigEndian(const std::uint8_t* p, int bytes) {
    // Reads `bytes` bytes, most significant first: {0, 0, 1, 2} gives 258.
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

// EXIF and XMP from the container's top-level "Exif" and "xml " boxes
// (brotli-compressed ones are left alone).
void noteBoxes(std::span<const std::uint8_t> data, Metadata& metadata) {
    std::size_t at = 0;
    // Each box starts with a 4-byte size and a 4-byte type; the walk stops at the first box
    // shorter than its own header or running past the data.
    while (data.size() - at >= 8) {
        std::uint64_t size = bigEndian(&data[at], 4);
        const std::string type(reinterpret_cast<const char*>(&data[at + 4]), 4);
        std::size_t header = 8;
        // A size of 1 means a 64-bit size follows the type, making the header 16 bytes; 0 means
        // the box runs to the end of the data.
        if (size == 1) {
            if (data.size() - at < 16) return;
            size = bigEndian(&data[at + 8], 8), header = 16;
        } else if (size == 0) {
            size = data.size() - at;
        }
        if (size < header || size > data.size() - at) return;
        const std::span<const std::uint8_t> payload = data.subspan(at + header, std::size_t(size) - header);
        // Only the first box of each kind is kept.
        if (type == "Exif" && metadata.exif.empty()) metadata.exif = exifFromItem(payload);
        if (type == "xml " && metadata.xmp.empty()) metadata.xmp.assign(payload.begin(), payload.end());
        // The size is at least the header, so each step advances by at least 8 bytes and the walk
        // always ends.
        at += std::size_t(size);
    }
}

// The first frame, upright (libjxl applies the orientation), in the colour
// space the file describes; its ICC profile goes to the notes.
Image decodeJxl(std::span<const std::uint8_t> data, const ReadHints& hints) {
    if (!sniffJxl(data)) throw Error("not a JPEG XL file");
    std::unique_ptr<JxlDecoder, DecoderDeleter> decoder(JxlDecoderCreate(nullptr));
    if (!decoder) throw Error("not enough memory to read the JPEG XL file");
    JxlDecoder* jxl = decoder.get();
    if (JxlDecoderSubscribeEvents(jxl, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(jxl, data.data(), data.size()) != JXL_DEC_SUCCESS)
        throw Error("cannot start the JPEG XL decoder");
    // The whole file is already given, so closing input makes JXL_DEC_NEED_MORE_INPUT mean
    // truncated data.
    JxlDecoderCloseInput(jxl);
    if (hints.notes) {
        // The notes record that the pixels come out already upright.
        hints.notes->upright = true;
        noteBoxes(data, hints.notes->metadata);
    }
    JxlBasicInfo info{};
    // Starts as 3 interleaved 8-bit channels; the basic info switches to 4 when the file has
    // alpha.
    JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    for (;;) {
        switch (JxlDecoderProcessInput(jxl)) {
            case JXL_DEC_ERROR: throw Error("damaged JPEG XL data");
            case JXL_DEC_NEED_MORE_INPUT: throw Error("truncated JPEG XL data");
            case JXL_DEC_BASIC_INFO: {
                if (JxlDecoderGetBasicInfo(jxl, &info) != JXL_DEC_SUCCESS) throw Error("damaged JPEG XL header");
                checkSize(info.xsize, info.ysize, "JPEG XL header");
                // Orientations from transpose onward turn the picture a quarter, so the output
                // swaps the stored sides: 400 x 300 stored comes out 300 x 400.
                const bool sideways = info.orientation >= JXL_ORIENT_TRANSPOSE;
                width = int(sideways ? info.ysize : info.xsize), height = int(sideways ? info.xsize : info.ysize);
                format.num_channels = info.alpha_bits ? 4 : 3;
                break;
            }
            case JXL_DEC_COLOR_ENCODING: {
                std::size_t size = 0;
                // The profile is the one of the target data, the pixels handed out; it is fetched
                // only when notes are wanted, and a failed fetch leaves the notes without one.
                if (hints.notes &&
                    JxlDecoderGetICCProfileSize(jxl, &format, JXL_COLOR_PROFILE_TARGET_DATA, &size) ==
                        JXL_DEC_SUCCESS &&
                    size > 0) {
                    std::vector<std::uint8_t> icc(size);
                    if (JxlDecoderGetColorAsICCProfile(jxl, &format, JXL_COLOR_PROFILE_TARGET_DATA, icc.data(), size) ==
                        JXL_DEC_SUCCESS)
                        hints.notes->icc = std::move(icc);
                }
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                std::size_t size = 0;
                // The buffer must match the width x height x channels layout the copy below walks,
                // 300 x 400 x 4 = 480000 bytes for example; any other size is refused.
                if (JxlDecoderImageOutBufferSize(jxl, &format, &size) != JXL_DEC_SUCCESS ||
                    size != std::size_t(width) * height * format.num_channels)
                    throw Error("damaged JPEG XL header");
                pixels.resize(size);
                if (JxlDecoderSetImageOutBuffer(jxl, &format, pixels.data(), size) != JXL_DEC_SUCCESS)
                    throw Error("damaged JPEG XL header");
                break;
            }
            case JXL_DEC_FULL_IMAGE: {
                // A full image before any output buffer was set has no pixels to copy.
                if (pixels.empty()) throw Error("damaged JPEG XL data");
                const bool alpha = format.num_channels == 4;
                Image image(width, height);
                if (alpha) image.ensureAlpha();
                const std::uint8_t* in = pixels.data();
                for (int y = 0; y < height; ++y) {
                    Rgb* out = image.row(y);
                    for (int x = 0; x < width; ++x, in += format.num_channels) {
                        out[x] = {in[0], in[1], in[2]};
                        if (alpha) image.alphaRow(y)[x] = in[3];
                    }
                }
                return image;
            }
            // Success before any full image means the file ended without a frame.
            case JXL_DEC_SUCCESS: throw Error("JPEG XL file without a picture");
            // Any other status just lets the loop ask libjxl again.
            default: break;
        }
    }
}

}  // namespace

Format jxlFormat() {
    Format f;
    f.name = "JPEG XL";
    f.extensions = {"jxl"};
    f.sniff = sniffJxl;
    f.decode = decodeJxl;
    return f;
}

}  // namespace qm::codecs
