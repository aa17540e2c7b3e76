/*
 * Decodes PNG files from memory with libpng and registers the format, whose encoder is writePng
 * and whose metadata embedding inserts chunks by hand. Decoding first checks the header's size,
 * then lets libpng expand every colour type to 8- or 16-bit samples and read all rows, interlaced
 * ones included. Afterwards alpha is either kept as a plane or composited over white, as ReadHints
 * asks. libpng errors arrive through onPngError, which records the first message and longjmps back
 * to the setjmp in decodePng, where the message becomes an Error. Colour space and resolution are
 * noted only when the hints carry a notes object.
 */
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <memory>
#include <string>

#include "codecs/colour_profile.h"
#include "codecs/formats.h"
#include "codecs/memory_io.h"
#include "codecs/png_write.h"
#include "codecs/pixel_convert.h"
#include "core/error.h"

namespace qm::codecs {

namespace {

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Matches the fixed eight-byte signature; shorter input is not PNG.
bool sniffPng(std::span<const std::uint8_t> head) {
    return head.size() >= 8 && std::equal(kSignature, kSignature + 8, head.begin());
}

// libpng reports through longjmp; the message is kept for the Error thrown
// once control is back in C++.
struct PngErrorState {
    std::string message;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    // Only the first message is kept; a null message gets a generic reason.
    if (state && state->message.empty()) state->message = message ? message : "damaged PNG data";
    // Control jumps to the setjmp in decodePng and does not come back here.
    png_longjmp(png, 1);
}

// Warnings are ignored and reading goes on.
void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // A short read ends decoding through png_error, that is, through onPngError.
    if (source->read(out, count) != count) png_error(png, "truncated PNG data");
}


std::string reasonFrom(const PngErrorState& state) {
    return state.message.empty() ? std::string("damaged PNG data") : state.message;
}

// Samples after libpng's expansion: 8 or 16 bits, 1 to 4 channels. Sixteen
// bits are kept until the end so transparency is composited at full
// precision, then rounded to the nearest 8-bit value.
void storeRow(const png_byte* in, int channels, bool sixteen, int width, Rgb* out, std::uint8_t* alpha) {
    // Sixteen-bit samples are stored big-endian in the row.
    auto sample = [&](int i) -> unsigned {
        return sixteen ? unsigned(in[2 * i] << 8 | in[2 * i + 1]) : in[i];
    };
    auto to8 = [&](unsigned v) -> std::uint8_t { return sixteen ? scaleTo8(v, 65535) : std::uint8_t(v); };
    for (int x = 0; x < width; ++x) {
        const int base = x * channels;
        const bool colour = channels >= 3;
        // Grey rows (one or two channels) repeat the one sample as red, green and blue; with two
        // or four channels, alpha is the last sample.
        const unsigned r = sample(base), g = colour ? sample(base + 1) : r, b = colour ? sample(base + 2) : r;
        out[x] = {to8(r), to8(g), to8(b)};
        if (alpha) alpha[x] = to8(sample(base + channels - 1));
    }
}

void storeRow16OverWhite(const png_byte* in, int channels, int width, Rgb* out) {
    auto sample = [&](int i) -> unsigned { return unsigned(in[2 * i] << 8 | in[2 * i + 1]); };
    for (int x = 0; x < width; ++x) {
        const int base = x * channels;
        const bool colour = channels >= 3;
        const unsigned a = sample(base + channels - 1);
        auto over = [&](unsigned c) {
            // Uses the overWhite formula on the 0..65535 scale, so a = 0 gives 65535 (white)
            // whatever c is. Only then is the result rounded to 8 bits.
            const std::uint64_t mixed = (std::uint64_t(c) * a + 65535ull * (65535u - a) + 32767u) / 65535u;
            return scaleTo8(unsigned(mixed), 65535);
        };
        const unsigned r = sample(base), g = colour ? sample(base + 1) : r, b = colour ? sample(base + 2) : r;
        out[x] = {over(r), over(g), over(b)};
    }
}

std::uint32_t bigEndian32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// A gamma (and primaries) chunk near enough to sRGB's that the picture is
// meant as sRGB: most writers store 1/2.2 for it.
bool nearlySrgb(double gamma, const Primaries& p) {
    const Primaries& s = kSrgbPrimaries;
    const double worst = std::max({std::abs(p.redX - s.redX), std::abs(p.redY - s.redY), std::abs(p.greenX - s.greenX),
                                   std::abs(p.greenY - s.greenY), std::abs(p.blueX - s.blueX),
                                   std::abs(p.blueY - s.blueY), std::abs(p.whiteX - s.whiteX),
                                   std::abs(p.whiteY - s.whiteY)});
    // `gamma` is the display exponent, one over the file's value, so 0.45455 becomes about 2.2,
    // and zero means no gamma chunk. Without cHRM the primaries are sRGB's own, so their
    // difference is 0.
    return worst < 0.01 && (gamma == 0 || std::abs(gamma - 2.2) < 0.1);
}

// The colour space the file states: its ICC profile, or one built from its
// gamma and primaries when it has no sRGB chunk; nothing for plain sRGB.
void noteColourAndDensity(png_structp png, png_infop info, PictureNotes& notes) {
    png_charp name = nullptr;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    int compression = 0;
    // An embedded profile wins. An sRGB chunk means plain sRGB and leaves notes.icc untouched.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && profile && length) {
        notes.icc.assign(profile, profile + length);
    } else if (!png_get_valid(png, info, PNG_INFO_sRGB)) {
        double fileGamma = 0;
        const bool hasGamma = png_get_gAMA(png, info, &fileGamma) && fileGamma > 0;
        Primaries primaries = kSrgbPrimaries;
        const bool hasPrimaries =
            png_get_cHRM(png, info, &primaries.whiteX, &primaries.whiteY, &primaries.redX, &primaries.redY,
                         &primaries.greenX, &primaries.greenY, &primaries.blueX, &primaries.blueY) != 0;
        const double gamma = hasGamma ? 1.0 / fileGamma : 0;
        // A profile is built only when a gamma or primaries chunk exists and departs from sRGB.
        if ((hasGamma || hasPrimaries) && !nearlySrgb(gamma, primaries))
            notes.icc = rgbProfile(primaries, TransferCurve::Srgb, gamma);
    }
    png_uint_32 resolutionX = 0, resolutionY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resolutionX, &resolutionY, &unit) && unit == PNG_RESOLUTION_METER &&
        resolutionX > 0 && resolutionY > 0) {
        // pHYs counts pixels per metre: 2835 times 0.0254 is about 72 dots per inch. Unknown units
        // are ignored.
        notes.metadata.dpiX = resolutionX * 0.0254, notes.metadata.dpiY = resolutionY * 0.0254;
    }
}

Image decodePng(std::span<const std::uint8_t> data, const ReadHints& hints) {
    if (!sniffPng(data)) throw Error("not a PNG file");
    // The header chunk comes first; its size is checked before libpng reads
    // further or anything is allocated.
    if (data.size() >= 24 && std::equal(data.begin() + 12, data.begin() + 16, "IHDR"))
        checkSize(bigEndian32(&data[16]), bigEndian32(&data[20]), "PNG header");
    PngErrorState state;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (!png) throw Error("not enough memory to read the PNG file");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw Error("not enough memory to read the PNG file");
    }
    MemoryReader source{data};
    Image image;
    std::unique_ptr<png_byte[]> pixels;
    std::unique_ptr<png_bytep[]> rows;
    // setjmp returns non-zero when onPngError longjmps here; the libpng structures are freed and
    // the recorded reason is thrown.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw Error(reasonFrom(state));
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    if (hints.notes) noteColourAndDensity(png, info, *hints.notes);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    png_set_expand(png);  // palette, low-bit grey and tRNS to 8-bit samples (+ alpha)
    // The stored samples are the picture; a gamma chunk is not applied,
    // so opening and saving a file keeps its values.
    png_set_interlace_handling(png);
    // Brings channels, bit depth and row size up to date with the expansion and interlace
    // handling; the values read below depend on it.
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const bool sixteen = png_get_bit_depth(png, info) == 16;
    // After expansion, two channels are grey with alpha and four are RGBA.
    const bool hasAlpha = channels == 2 || channels == 4;
    const std::size_t rowBytes = png_get_rowbytes(png, info);

    image = Image(int(width), int(height));
    if (hasAlpha && hints.keepAlpha) image.ensureAlpha();
    // Eight-bit RGB rows already have the layout of the picture's Rgb rows, so libpng writes into
    // them directly and the scratch buffer is empty.
    const bool straightIntoImage = channels == 3 && !sixteen;
    pixels.reset(new png_byte[straightIntoImage ? 0 : rowBytes * height]);
    rows.reset(new png_bytep[height]);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = straightIntoImage ? reinterpret_cast<png_bytep>(image.row(int(y))) : pixels.get() + y * rowBytes;
    // With interlace handling on, png_read_image fills whole rows from every pass.
    png_read_image(png, rows.get());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    if (straightIntoImage) return image;
    for (png_uint_32 y = 0; y < height; ++y) {
        Rgb* out = image.row(int(y));
        // Without keepAlpha, alpha is composited over white: at full precision for 16-bit samples,
        // otherwise per 8-bit sample, where c 0 with a 128 gives (255*127 + 127) / 255 = 127.
        if (hasAlpha && !hints.keepAlpha && sixteen) {
            storeRow16OverWhite(rows[y], channels, int(width), out);
        } else if (hasAlpha && !hints.keepAlpha) {
            storeRow(rows[y], channels, false, int(width), out, nullptr);
            for (png_uint_32 x = 0; x < width; ++x) {
                const unsigned a = rows[y][x * channels + channels - 1];
                out[x] = {overWhite(out[x].r, a), overWhite(out[x].g, a), overWhite(out[x].b, a)};
            }
        } else {
            // The remaining cases either keep alpha as a plane or have no alpha; 16-bit samples
            // are rounded and grey is repeated into all three colours.
            storeRow(rows[y], channels, sixteen, int(width), out, image.hasAlpha() ? image.alphaRow(int(y)) : nullptr);
        }
    }
    return image;
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

// A chunk is the payload length, the type, the payload and a CRC-32 over type and payload, numbers
// big-endian; a 13-byte payload gives 25 bytes.
std::vector<std::uint8_t> chunk(const char (&type)[5], std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out;
    out.reserve(payload.size() + 12);
    appendBigEndian32(out, std::uint32_t(payload.size()));
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(type[i]));
    out.insert(out.end(), payload.begin(), payload.end());
    appendBigEndian32(out, std::uint32_t(crc32(0, out.data() + 4, uInt(payload.size() + 4))));
    return out;
}

// EXIF goes into an eXIf chunk, which viewers read (rather than the text
// chunk Exiv2 would use); the resolution into pHYs; XMP and IPTC through
// Exiv2. The new chunks follow the header chunk.
std::vector<std::uint8_t> embedPngMetadata(std::vector<std::uint8_t> file, const Metadata& metadata) {
    Metadata rest = metadata;
    // EXIF is removed before Exiv2 runs, so it is written only once, in the eXIf chunk added
    // below.
    rest.exif.clear();
    file = embedWithExiv2(std::move(file), rest);
    std::vector<std::uint8_t> added;
    if (metadata.dpiX > 0 && metadata.dpiY > 0) {
        std::vector<std::uint8_t> phys;
        // pHYs stores pixels per metre: 72 dpi becomes 72 / 0.0254 = 2834.6, rounded to 2835.
        appendBigEndian32(phys, std::uint32_t(std::lround(metadata.dpiX / 0.0254)));
        appendBigEndian32(phys, std::uint32_t(std::lround(metadata.dpiY / 0.0254)));
        phys.push_back(PNG_RESOLUTION_METER);
        const std::vector<std::uint8_t> bytes = chunk("pHYs", phys);
        added.insert(added.end(), bytes.begin(), bytes.end());
    }
    if (!metadata.exif.empty()) {
        const std::vector<std::uint8_t> bytes = chunk("eXIf", metadata.exif);
        added.insert(added.end(), bytes.begin(), bytes.end());
    }
    // The signature (8 bytes), the IHDR length and type (8), its 13 data bytes and its CRC (4) add
    // up to 33, so the new chunks go right after IHDR.
    constexpr std::size_t kAfterHeader = 8 + 8 + 13 + 4;
    if (file.size() < kAfterHeader || !std::equal(file.begin() + 12, file.begin() + 16, "IHDR"))
        throw Error("cannot store the metadata: unexpected PNG layout");
    file.insert(file.begin() + kAfterHeader, added.begin(), added.end());
    return file;
}

}  // namespace

// Registers PNG, with writesAlpha set since writePng stores an alpha plane as RGBA.
Format pngFormat() {
    Format f;
    f.name = "PNG";
    f.extensions = {"png"};
    f.sniff = sniffPng;
    f.decode = decodePng;
    f.encode = writePng;
    f.embed = embedPngMetadata;
    f.writesAlpha = true;
    return f;
}

}  // namespace qm::codecs
